#include "printing/druglabel.h"

#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/apperror.h"
#include "platform/diaglog.h"
#include "platform/formats.h"
#include "platform/printer.h"
#include "printing/dispatchquery.h"

#include <QDateTime>
#include <limits>

namespace tallyhost::printing::druglabel {

namespace {

constexpr int kOverflow = 6;
const QString kJobTitle = QStringLiteral("EtiketObat");

// Every dispensed line of the prescription with its product and patient; a line whose visit,
// registration, patient or product is missing has no label. The lines' keys keep the labels in the
// order they were dispensed, the same on every print.
constexpr auto kLabelSql = R"sql(
    select sr.noresep,
           sr.tglresep,
           pp.aturanpakai,
           pp.keteranganpakai2,
           upper(pr.namaproduk) as namaproduk,
           upper(ps.namapasien) as namapasien,
           ps.tgllahir,
           pr.keterangan
    from strukresep_t sr
    inner join pelayananpasien_t pp on pp.strukresepfk = sr.norec
    inner join produk_m pr on pr.id = pp.produkfk
    inner join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    inner join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    inner join pasien_m ps on ps.id = pd.nocmfk
    where sr.norec = ?
    order by pp.norec
)sql";

QByteArray value(const RowSet &rows, int row, const char *column)
{
    const QVariant v = rows.at(row, rows.columnIndex(QString::fromLatin1(column)));
    return v.isNull() ? QByteArray() : doc::zplValue(v.toString());
}

QByteArray date(const RowSet &rows, int row, const char *column)
{
    return doc::zplValue(labelDate(rows.at(row, rows.columnIndex(QString::fromLatin1(column)))));
}

// The printer whose device name is the setting exactly; else the default printer, for this print
// only (a choice never outlives the print).
QString labelPrinter(const QString &documentName)
{
    const QString configured = SavetoFile::ReadIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), printerKey());
    if (configured.isEmpty())
        return currentPrinter(printerKey());
    if (installedPrinters().contains(configured, Qt::CaseSensitive))
        return configured;
    const QString fallback = defaultPrinter();
    const QString why = QStringLiteral("printer \"%1\" of key \"%2\" is not installed").arg(configured, printerKey());
    if (fallback.isEmpty())
        diaglog::failure(QStringLiteral("printer"), documentName, why + QStringLiteral(" and there is no default printer"));
    else
        diaglog::note(QStringLiteral("printer %1: warning: %2; printing on the default printer \"%3\"").arg(documentName, why, fallback));
    return fallback;
}

} // namespace

QString printerKey()
{
    return QStringLiteral("CetakLabelEtiket");
}

std::optional<qint16> copyCount(const QString &text)
{
    QString compact;
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            compact += c;
    const double rounded = dispatch::roundHalfEven(dispatch::leadingNumber(compact));
    if (!(rounded >= std::numeric_limits<qint16>::min() && rounded <= std::numeric_limits<qint16>::max()))
        return std::nullopt;
    return qint16(rounded);
}

RowSet labelRows(const QString &prescriptionKey)
{
    return Koneksi::ReadRs(QString::fromUtf8(kLabelSql), {prescriptionKey});
}

QString labelDate(const QVariant &value)
{
    if (value.isNull())
        return QString();
    const QDate day = value.toDate();
    if (!day.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(formats::shortMonthName(day.month()).toUpper())
        .arg(day.year(), 4, 10, QLatin1Char('0'));
}

QByteArray labelJob(const RowSet &rows, int row)
{
    // The values are sent as UTF-8 (an accented name, a drug's note): the label says so before its
    // first field, or the printer's own code page would print each such letter as two wrong ones.
    const QByteArray lines[] = {
        "^XA",
        "^CI28",
        "^FO20,20^IME:TVMQ.GRF^FS",
        "^FO5,80^GB550,1,1^FS",
        "^CFA,20",
        "^FO10,90^FDNo Resep :" + value(rows, row, "noresep") + " Tgl Resep :" + date(rows, row, "tglresep") + "^FS",
        "^CFA,21",
        "^FO70,120^FB400,3,0,C,0^FD" + value(rows, row, "namapasien") + "/" + date(rows, row, "tgllahir") + "^FS",
        "^CFA,23",
        "^FO70,160^FB400,3,0,C,0^FD" + value(rows, row, "aturanpakai") + "/" + value(rows, row, "keteranganpakai2") + "^FS",
        "^CFA,20",
        "^FO10,230^FB250,3,0,C,0^FD" + value(rows, row, "namaproduk") + "^FS",
        "^CFA,21",
        "^FO290,230^FB250,3,0,C,0^FD" + value(rows, row, "keterangan") + "^FS",
        "^XZ",
    };
    QByteArray job;
    for (const QByteArray &line : lines)
        job += line + "\r\n";
    return job;
}

void printLabels(const QString &prescriptionKey, qint16 copies, const QString &documentName)
{
    const RowSet rows = labelRows(prescriptionKey);
    const QString printer = labelPrinter(documentName);
    if (rows.isEmpty() || copies < 1)
        return;
    if (printer.isEmpty())
        throw AppError(AppError::InvalidArgument,
                       QStringLiteral("no printer takes the drug labels: key \"%1\" names none and there is no default printer").arg(printerKey()));
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QByteArray job = labelJob(rows, row);
        for (int copy = 0; copy < copies; ++copy) {
            QString error;
            if (!activePrinter().printRaw(job, printer, kJobTitle, &error))
                throw AppError(AppError::InvalidArgument, error);
        }
    }
}

doc::Document document(const QString &function, const QString &windowName, doc::Selector selector)
{
    return {.function = function,
            .args = {"norec", "copies"},
            .selectors = {std::move(selector)},
            .window = {.name = windowName, .printerKey = printerKey(), .defaultPrinterFallback = true},
            .output = doc::Output::Direct, // a label has no preview: it always goes to the printer
            .kind = doc::Kind::Custom,
            .custom = [](doc::PrintCall &call) {
                const std::optional<qint16> copies = copyCount(call.arg(QStringLiteral("copies")));
                if (!copies)
                    throw AppError(kOverflow, QStringLiteral("the copy count is out of range"));
                printLabels(call.arg(QStringLiteral("norec")), *copies, call.document().function);
            }};
}

} // namespace tallyhost::printing::druglabel
