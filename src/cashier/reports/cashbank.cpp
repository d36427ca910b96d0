/*
 * Builds the cash office's printed documents from rows already stored under an id that comes in
 * with the request. Each function returns a Prepared that holds the statement for the document's
 * rows, and the book and the minutes add parameters for the design. The minutes also read the
 * database here, because their bank side is printed as single figures and not as rows.
 */
#include "cashier/reports/cashierreports.h"

#include "core/koneksi.h"
#include "printing/documenttexts.h"

namespace tallyhost::cashier::reports {

namespace {

using namespace printing::periodreport::builder;

// The web side's rows of one cash-bank book, one set of minutes or one attachment, as it wrote them.
constexpr auto kCashBookSql = "select * from tempbukukasumum_t where idbukukasumum = ? order by id";
// Serves two reads that differ only in the second value, "kas" for the document's rows and "bank"
// for the figures. The id is bound first and the kind second.
constexpr auto kMinutesSql = R"sql(
select idtempberita, jenis, penerimaan, pengeluaran, jumlah, saldoawal, saldoakhir
from temp_ba_kasbank_t
where idtempberita = ? and jenis = ?
order by id)sql";
constexpr auto kAttachmentSql = "select * from temp_lampiranba_kasbank_t where idtemplampiran = ? order by id";

} // namespace

Prepared cashBankBook(const Args &a)
{
    Prepared p;
    p.data = Statement(QString::fromUtf8(kCashBookSql), {arg(a, QStringLiteral("cashBookId"))});
    addPeriodAndPrintedBy(p, a, period::kAsReceived);
    p.parameters.insert(QStringLiteral("Title"), arg(a, QStringLiteral("reportTitle")));
    return p;
}

Prepared handoverMinutes(const Args &a)
{
    const QString minutes = arg(a, QStringLiteral("minutesId"));
    Prepared p;
    p.data = Statement(QString::fromUtf8(kMinutesSql), {minutes, QStringLiteral("kas")});
    p.parameters.insert(QStringLiteral("MinutesText1"), arg(a, QStringLiteral("minutesText1")));
    p.parameters.insert(QStringLiteral("MinutesText2"), arg(a, QStringLiteral("minutesText2")));
    p.parameters.insert(QStringLiteral("MinutesText3"), arg(a, QStringLiteral("minutesText3")));
    // The bank figures are the first bank row's, 0 without one.
    const RowSet bank = Koneksi::ReadRs(QString::fromUtf8(kMinutesSql), {minutes, QStringLiteral("bank")});
    // Pairs a design parameter with its column. A column named here must also stand in the select
    // list of kMinutesSql.
    const std::pair<const char *, const char *> figures[] = {{"BankReceipts", "penerimaan"},  {"BankPayments", "pengeluaran"},
                                                             {"BankClosing", "saldoakhir"},   {"BankOpening", "saldoawal"},
                                                             {"BankAmount", "jumlah"}};
    for (const auto &[parameter, column] : figures) {
        // Without a bank row the default Decimal is formatted like any other amount, so the design
        // still gets all five parameters.
        const Decimal value = bank.isEmpty() ? Decimal() : printing::texts::toAmount(bank.value(QLatin1String(column)));
        p.parameters.insert(QLatin1String(parameter), printing::texts::amountInFigures(value));
    }
    return p;
}

Prepared minutesAttachment(const Args &a)
{
    Prepared p;
    p.data = Statement(QString::fromUtf8(kAttachmentSql), {arg(a, QStringLiteral("attachmentId"))});
    return p;
}

} // namespace tallyhost::cashier::reports
