#include "management/receivableamounts.h"

#include "management/financecodes.h"
#include "platform/decimaltext.h"
#include "platform/formats.h"
#include "platform/numberwords.h"

namespace tallyhost::management::amounts {

double wholeRupiah(double amount)
{
    return decimaltext::wholeNumeral(amount, decimaltext::Rounding::HalfToEven).toDouble();
}

QString inFigures(double amount)
{
    return formats::number(amount, QStringLiteral("##,##0.00"));
}

QString inWords(double amount)
{
    return numberwords::framed(numberwords::amountInRupiahWords(wholeRupiah(amount)));
}

void setGuarantorAmounts(doc::PrintCall &call, double sum, StampDuty stampDuty)
{
    const double duty = stampDuty == StampDuty::Charged ? codes::stampDuty(sum) : 0;
    const double total = wholeRupiah(sum + duty);
    call.setParam(QStringLiteral("Jumlah"), sum);
    if (stampDuty == StampDuty::Charged)
        call.setParam(QStringLiteral("Materai"), duty);
    call.setParam(QStringLiteral("GrandTotal"), total);
    call.setParam(QStringLiteral("Angka"), inFigures(total));
    call.setParam(QStringLiteral("Terbilang"), inWords(total));
}

void setTotalInWords(doc::PrintCall &call, const QString &column)
{
    call.setParam(QStringLiteral("Terbilang"), inWords(call.sum(column)));
}

} // namespace tallyhost::management::amounts
