#include "printing/druglabel.h"

#include "platform/apperror.h"
#include "platform/formats.h"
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

// The copy count must fit before anything is read.
const doc::Check kCopiesFit{{QStringLiteral("copies")}, [](const doc::PrintCall &call) {
                                if (!copyCount(call.arg(QStringLiteral("copies"))))
                                    throw AppError(kOverflow, QStringLiteral("the copy count is out of range"));
                            }};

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

doc::Document labels(const QString &function, const QString &prescriptionArgument)
{
    return {.function = function,
            .window = {.printerKey = printerKey(), .defaultPrinterFallback = true},
            .output = doc::Output::Direct, // a label has no preview: it always goes to the printer
            .kind = doc::Kind::RawJob,
            .query = {QString::fromUtf8(kLabelSql), {prescriptionArgument}},
            .rawRows = {.job = &labelJob, .title = kJobTitle}};
}

doc::Document document(const QString &function, const QString &windowName, doc::Selector selector)
{
    doc::Document d = labels(function, QStringLiteral("norec"));
    d.args = {"norec", "copies"};
    d.checks = {kCopiesFit};
    d.selectors = {std::move(selector)};
    d.window.name = windowName;
    d.rawRows.copies = [](const doc::PrintCall &call) { return int(*copyCount(call.arg(QStringLiteral("copies")))); };
    return d;
}

} // namespace tallyhost::printing::druglabel
