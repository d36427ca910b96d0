/*
 * Describes the printed tooth chart as a document with a preview window, and starts it from the
 * editor. showChart passes the patient fields as arguments; the document's steps close an earlier
 * preview and give the report its picture. That picture is not among the arguments: it comes from
 * frmDiagramOdonto::current(), so the editor given to showChart needs to be the current one.
 */
#include "queue_dental/rawatjalan/odontoprint.h"

#include "printing/documenttexts.h"
#include "queue_dental/rawatjalan/frmdiagramodonto.h"
#include "queue_dental/rawatjalan/frmrajal.h"
#include "queue_dental/rawatjalan/odontostore.h"

#include <QDate>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::queue_dental {

namespace {

const QString kFunction = u"frmCetakOdontoGram.Form_Load"_s;
// The document's window and closeEarlierPreview share this name; with two different names the
// earlier preview would not be found.
const QString kWindow = u"frmCetakOdontoGram"_s;

// The picture goes in memory to the chart's picture object each time its section is formatted, for
// the preview and for a print from it alike.
void chartPicture(doc::PrintCall &call)
{
    const frmDiagramOdonto *editor = frmDiagramOdonto::current();
    // Without a current editor the picture is null. The handler captures it by value because it
    // runs after this function has returned, so it shows the chart as it stood when this step ran.
    const QImage picture = editor ? editor->chartPicture() : QImage();
    call.report().setFormatHandler(u"Section10"_s, [picture](report::SectionFormat &section) {
        section.setFormattedPicture(u"picOdonto"_s, picture);
    });
}

// One preview of the chart at a time: the earlier one closes before the new one is made.
void closeEarlierPreview(doc::PrintCall &)
{
    if (printing::PrintWindow *earlier = printing::windows::current(kWindow))
        earlier->close();
}

} // namespace

QString romanMonth(int month)
{
    static const char *const numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    // Month 0, which an invalid QDate reports, and other values outside 1 to 12 give an empty
    // string.
    return month >= 1 && month <= 12 ? QString::fromLatin1(numerals[month - 1]) : QString();
}

QString chartNumberLine(const QString &noCM, const QDate &today)
{
    // The first arg call fills %1 and %2 and leaves %3 for the year: number 000123 in March gives
    // 000123/RSUD/III/ followed by the year.
    return u"Nomor: %1/RSUD/%2/%3"_s.arg(noCM, romanMonth(today.month())).arg(today.year());
}

doc::Document chartDocument()
{
    return {
        .function = kFunction,
        .args = {"NoCM", "TglDaftar", "Umur", "Kelas", "JenisPasien"},
        .window = {.name = kWindow, .viewerOnly = true},
        .output = doc::Output::Preview,
        .design = u"crOdontoGram"_s,
        .query = {OdontoStore::chartQuery(), {"NoCM"}},
        .params = {{u"Nomor"_s, doc::Value([](const doc::PrintCall &call) {
                                     return QVariant(chartNumberLine(call.arg(u"NoCM"_s), QDate::currentDate()));
                                 }, {u"NoCM"_s})},
                   // The place of the place-and-date line: the hospital's city.
                   {u"Tempat"_s, doc::Value([](const doc::PrintCall &) {
                        return QVariant(printing::texts::hospitalCity(false) + QLatin1Char(','));
                    })}},
        .steps = {{.name = u"one chart preview"_s, .run = &closeEarlierPreview, .when = doc::Step::BeforeWindow},
                  {.name = u"chart picture"_s, .run = &chartPicture}},
        .withoutRows = {doc::WithoutRows::Fail, u"the patient has no stored chart"_s},
    };
}

void showChart(const frmDiagramOdonto &editor)
{
    const doc::Document *document = frmRajal::module().document(kFunction);
    // The values are positional and have to keep the order of the document's args: NoCM,
    // TglDaftar, Umur, Kelas, JenisPasien. A txtThn of 35 goes out as 35 thn.
    doc::print(*document, dispatch::CallArgs({editor.NoCM(), editor.txtTglDaftar()->text(),
                                              editor.txtThn()->text() + u" thn"_s, editor.txtKls()->text(),
                                              editor.txtJenisPasien()->text()},
                                             0));
}

} // namespace tallyhost::queue_dental
