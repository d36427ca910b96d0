/*
 * Prints prescription labels as raw ZPL and offers them in one module table with the simak export.
 * Both a dispatched request and a direct CetakEtiketZpl call use the label document from that
 * table. Its custom routine reads the prescription's items, picks a printer, builds one label per
 * item and sends it once per copy.
 */
#include "management/frmsimakbmn.h"

#include "core/koneksi.h"
#include "core/savetofile.h"
#include "management/simakbmn.h"
#include "platform/apperror.h"
#include "platform/printer.h"

namespace tallyhost::management {

namespace {

const QString kLabelFunction = QStringLiteral("frmSimakBmn.CetakEtiketZpl");
// Serves both as the document's printer key and as the Setting.ini key labelPrinter reads, so the
// two stay in step.
const QString kLabelKey = QStringLiteral("CetakLabelEtiket");

// The items of a prescription with its patient, the names in capitals, the dates as the label prints them.
constexpr auto kItemsSql = R"sql(
select sr.noresep,
       to_char(sr.tglresep, 'DD-MON-YYYY') as tglresep,
       pp.aturanpakai,
       pp.keteranganpakai2,
       upper(pr.namaproduk) as namaproduk,
       upper(ps.namapasien) as namapasien,
       to_char(ps.tgllahir, 'DD-MON-YYYY') as tgllahir,
       pr.keterangan
from strukresep_t sr
join pelayananpasien_t pp on pp.strukresepfk = sr.norec
join produk_m pr on pr.id = pp.produkfk
join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
join pasien_m ps on ps.id = pd.nocmfk
where sr.norec = ?
order by pp.norec)sql";

// A null column gives empty bytes, so the label keeps its fixed text and separators: a null
// keteranganpakai2 leaves "aturanpakai/" with nothing after the slash. Other text goes through
// zplValue before it is placed in a field.
QByteArray value(const RowSet &item, const char *column)
{
    const QVariant v = item.value(QString::fromUtf8(column));
    return v.isNull() ? QByteArray() : doc::zplValue(v.toString());
}

// The label printer: the one the key names when it is installed, else the default printer.
QString labelPrinter()
{
    const QString named = SavetoFile::ReadIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), kLabelKey);
    if (!named.isEmpty() && printing::isInstalled(named))
        return named;
    // Reached when the key is empty or names a printer that is not installed.
    const QString fallback = printing::currentPrinter(kLabelFunction);
    if (fallback.isEmpty())
        throw AppError(AppError::InvalidArgument, QStringLiteral("no printer for the prescription labels (key CetakLabelEtiket) and no default printer"));
    return fallback;
}

doc::Document labelDocument()
{
    return {
        .function = kLabelFunction,
        .args = {"norecResep", doc::copies("jumlahCopy")},
        .window = {.printerKey = kLabelKey},
        .kind = doc::Kind::Custom,
        .custom = [](doc::PrintCall &call) {
            // Zero or negative copies end the call before the database is read.
            const qint16 copies = call.copies();
            if (copies < 1)
                return;
            RowSet items = Koneksi::ReadRs(QString::fromUtf8(kItemsSql), {call.arg(QStringLiteral("norecResep"))});
            if (items.isEmpty())
                return;
            // Looked up once, so all labels of the call go to the same printer, and only after
            // items were found, so a prescription without items raises no missing-printer error.
            const QString printer = labelPrinter();
            for (items.moveFirst(); !items.atEnd(); items.moveNext()) {
                // The bytes are built once per item and reused for its copies: three items with
                // two copies send six labels, both copies of one item before the next.
                const QByteArray label = prescriptionLabel(items);
                for (int copy = 0; copy < copies; ++copy) {
                    QString error;
                    // A failure stops the whole run; labels already sent are not taken back.
                    if (!printing::activePrinter().printRaw(label, printer, kLabelFunction, &error))
                        throw AppError(AppError::InvalidArgument, error);
                }
            }
        },
    };
}

} // namespace

// Formats the row the set currently stands on and does not move it; the caller steps through the
// items.
QByteArray prescriptionLabel(const RowSet &item)
{
    // Order matters: ^XA and ^XZ enclose the label, and each ^CF sets the font for the fields
    // after it. ^FB wraps and centres text in a block of up to three lines. The two lower blocks
    // start at 10 and 290 and are 250 dots wide, so the first ends at 260 and leaves a 30-dot gap.
    const QList<QByteArray> lines = {
        "^XA",
        "^FO20,20^IME:TVMQ.GRF^FS",
        "^FO5,80^GB550,1,1^FS",
        "^CFA,20",
        "^FO10,90^FDNo Resep :" + value(item, "noresep") + " Tgl Resep :" + value(item, "tglresep") + "^FS",
        "^CFA,21",
        "^FO70,120^FB400,3,0,C,0^FD" + value(item, "namapasien") + "/" + value(item, "tgllahir") + "^FS",
        "^CFA,23",
        "^FO70,160^FB400,3,0,C,0^FD" + value(item, "aturanpakai") + "/" + value(item, "keteranganpakai2") + "^FS",
        "^CFA,20",
        "^FO10,230^FB250,3,0,C,0^FD" + value(item, "namaproduk") + "^FS",
        "^CFA,21",
        "^FO290,230^FB250,3,0,C,0^FD" + value(item, "keterangan") + "^FS",
        "^XZ",
    };
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

const doc::Module &frmSimakBmn::module()
{
    static const doc::Module table({.name = QStringLiteral("simakbmn"), .dispatcher = {.path = QStringLiteral("\\printvb\\simakbmn"), .pairLimit = 4}},
                                   {simak::exportDocument(), labelDocument()}, {doc::connectionCheck()});
    return table;
}

QByteArray frmSimakBmn::Fungsi(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

void frmSimakBmn::CetakEtiketZpl(const QString &prescription, qint16 copies)
{
    // The empty text holds the place of jumlahCopy in the argument list, since the count is passed
    // separately as a number. The lookup is dereferenced unchecked and relies on labelDocument
    // being registered under this same constant.
    doc::print(*module().document(kLabelFunction), dispatch::CallArgs({prescription, QString()}, copies));
}

} // namespace tallyhost::management
