#include "management/piutang/receivableamounts.h"

#include "management/financecodes.h"
#include "platform/decimaltext.h"
#include "platform/formats.h"
#include "platform/numberwords.h"

namespace tallyhost::management::amounts {

Decimal wholeRupiah(const Decimal &amount)
{
    return amount.rounded(0, decimaltext::Rounding::HalfToEven);
}

QString inFigures(const Decimal &amount)
{
    return formats::number(amount.toDouble(), QStringLiteral("##,##0.00"));
}

QString inWords(const Decimal &amount)
{
    return numberwords::framed(numberwords::amountInRupiahWords(wholeRupiah(amount).toDouble()));
}

void setGuarantorAmounts(doc::PrintCall &call, const Decimal &sum, StampDuty stampDuty)
{
    const Decimal duty = stampDuty == StampDuty::Charged ? codes::stampDuty(sum) : Decimal();
    const Decimal total = wholeRupiah(sum + duty);
    call.setParam(QStringLiteral("Jumlah"), sum.toDouble());
    if (stampDuty == StampDuty::Charged)
        call.setParam(QStringLiteral("Materai"), duty.toDouble());
    call.setParam(QStringLiteral("GrandTotal"), total.toDouble());
    call.setParam(QStringLiteral("Angka"), inFigures(total));
    call.setParam(QStringLiteral("Terbilang"), inWords(total));
}

void setTotalInWords(doc::PrintCall &call, const QString &column)
{
    call.setParam(QStringLiteral("Terbilang"), inWords(call.sum(column)));
}

} // namespace tallyhost::management::amounts
