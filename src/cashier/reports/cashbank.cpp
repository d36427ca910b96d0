#include "cashier/reports/cashierreports.h"

#include "core/koneksi.h"
#include "printing/documenttexts.h"

namespace tallyhost::cashier::reports {

namespace {

// The web side's rows of one cash-bank book, one set of minutes or one attachment, as it wrote them.
constexpr auto kCashBookSql = "select * from tempbukukasumum_t where idbukukasumum = ? order by id";
constexpr auto kMinutesSql = R"sql(
select idtempberita, jenis, penerimaan, pengeluaran, jumlah, saldoawal, saldoakhir
from temp_ba_kasbank_t
where idtempberita = ? and jenis = ?
order by id)sql";
constexpr auto kAttachmentSql = "select * from temp_lampiranba_kasbank_t where idtemplampiran = ? order by id";

} // namespace

doc::Query cashBankBook()
{
    return {QString::fromUtf8(kCashBookSql), {"cashBookId"}};
}

doc::Query handoverMinutes()
{
    return {QString::fromUtf8(kMinutesSql), {"minutesId", doc::Bind::value(QStringLiteral("kas"))}};
}

doc::Hook handoverBankFigures()
{
    return [](doc::PrintCall &call) {
        // The bank figures are the first bank row's, 0 without one.
        const RowSet bank = Koneksi::ReadRs(QString::fromUtf8(kMinutesSql), {call.arg(QStringLiteral("minutesId")), QStringLiteral("bank")});
        const std::pair<const char *, const char *> figures[] = {{"BankReceipts", "penerimaan"},  {"BankPayments", "pengeluaran"},
                                                                 {"BankClosing", "saldoakhir"},   {"BankOpening", "saldoawal"},
                                                                 {"BankAmount", "jumlah"}};
        for (const auto &[parameter, column] : figures) {
            const Decimal value = bank.isEmpty() ? Decimal() : printing::texts::toAmount(bank.value(QLatin1String(column)));
            call.setParam(QLatin1String(parameter), printing::texts::amountInFigures(value));
        }
    };
}

doc::Query minutesAttachment()
{
    return {QString::fromUtf8(kAttachmentSql), {"attachmentId"}};
}

} // namespace tallyhost::cashier::reports
