// Texts that do not print whole or print over another are found on the pages as they are drawn: a box
// that cannot grow and is too small for its text, a text that reaches into its neighbour's place. A
// text that fits, grows, touches its neighbour or holds only blanks is no fault.
#include "support.h"

#include "platform/recordingprinter.h"
#include "platform/report/layoutcheck.h"

#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::report;

namespace {

// One detail section holding the objects (one JSON object each), filled with no rows.
PageModel pagesOf(const QString &objects)
{
    Report report(parseDesign(QStringLiteral(R"({"name": "layout", "page": {"paper": "A4"}, "font": {"family": "Arial", "size": 9},
        "sections": [{"name": "Section1", "kind": "reportHeader", "height": 40, "objects": [%1]}]})")
                                  .arg(objects)
                                  .toUtf8(),
                              QStringLiteral("layout.json")));
    QString error;
    EXPECT_TRUE(report.fill(&error)) << error.toStdString();
    return report.pages();
}

QString text(const char *name, double x, double y, double width, double height, const char *value, const char *more = "")
{
    return QStringLiteral(R"({"name": "%1", "type": "text", "x": %2, "y": %3, "width": %4, "height": %5, "text": "%6"%7})")
        .arg(QLatin1String(name)).arg(x).arg(y).arg(width).arg(height).arg(QLatin1String(value), QLatin1String(more));
}

QStringList described(const QList<LayoutFault> &faults)
{
    QStringList out;
    for (const LayoutFault &f : faults)
        out << f.describe();
    return out;
}

} // namespace

TEST(LayoutCheck, FindsTextsCutOffOrPrintedOverAnotherAndNothingElse)
{
    struct Case {
        const char *name;
        QString objects;
        QStringList faults;
    };
    const Case cases[] = {
        {"a text that fits its box", text("fldPeserta", 0, 0, 60, 5, "PEKERJA PENERIMA UPAH"), {}},
        {"one line wider than its box", text("fldPeserta", 0, 0, 20, 5, "PEKERJA PENERIMA UPAH"),
         {"page 1: fldPeserta is cut off: its text does not fit its box"}},
        {"wrapped lines below a box that cannot grow", text("fldPeserta", 0, 0, 30, 5, "PEKERJA PENERIMA UPAH", R"(, "wordWrap": true)"),
         {"page 1: fldPeserta is cut off: its text does not fit its box"}},
        {"the same box that grows", text("fldPeserta", 0, 0, 30, 5, "PEKERJA PENERIMA UPAH", R"(, "wordWrap": true, "canGrow": true)"), {}},
        {"a text reaching into the next one's place",
         text("txtLabel", 0, 0, 60, 5, "Jenis Rawat") + u',' + text("fldRawat", 10, 0, 30, 5, "R. Jalan"),
         {"page 1: txtLabel prints over fldRawat"}},
        {"texts that stand side by side", text("txtLabel", 0, 0, 30, 5, "Jenis Rawat") + u',' + text("txtColon", 30, 0, 2.5, 5, ":"), {}},
        {"a box over the text, as a tick stands in its square",
         QStringLiteral(R"({"name": "boxTick", "type": "box", "x": 0, "y": 0, "width": 4, "height": 4},)") + text("txtTick", 0, 0, 4, 4.2, "V"),
         {}},
        {"blanks in a box too small for them", text("txtBlank", 0, 0, 1, 1, "          "), {}},
        {"an empty text over another", text("txtEmpty", 0, 0, 30, 5, "") + u',' + text("txtLabel", 0, 0, 30, 5, "Jenis Rawat"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(described(layoutFaults(pagesOf(c.objects).contents())), c.faults);
    }
}

TEST(LayoutCheck, ARecordingPrinterKeepsEachPagesFaultsWhenAskedOnly)
{
    const PageModel pages = pagesOf(text("fldPeserta", 0, 0, 20, 5, "PEKERJA PENERIMA UPAH"));
    printing::RecordingPrinter printer;
    printing::PrintRequest request;
    request.printerName = QStringLiteral("Kasir");
    QString error;
    ASSERT_TRUE(printer.print(pages, request, &error)) << error.toStdString();
    EXPECT_TRUE(printer.lastJob().pages.value(0).layoutFaults.isEmpty());
    printer.setCheckLayout(true);
    ASSERT_TRUE(printer.print(pages, request, &error)) << error.toStdString();
    EXPECT_EQ(printer.lastJob().pages.value(0).layoutFaults,
              QStringList{QStringLiteral("page 1: fldPeserta is cut off: its text does not fit its box")});
}
