// What a band's formulas read is the band's own: the record it stands on, the page it goes on, the
// objects as its handlers left them. A subreport inside a band reads its own record, and its parent's
// objects on the parent's record; no other band sees a handler's writes, not even the sections of a
// subreport inside the band.
#include "support.h"

#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::report;

TEST(Scope, EachObjectIsReadOnItsOwnRecordAndAsItsBandLeftIt)
{
    Report report(parseDesign(R"J({"name": "lingkup", "font": {"family": "Arial", "size": 9},
      "page": {"width": 100, "height": 200, "margins": {"left": 5, "top": 5, "right": 5, "bottom": 5}},
      "groups": [{"field": "{ado.unit}"}],
      "sections": [
        {"name": "Section1", "kind": "detail", "height": 10, "objects": [
          {"name": "Nama", "type": "field", "x": 0, "y": 0, "width": 20, "height": 5, "source": "{ado.nama}"},
          {"name": "Items", "type": "subreport", "report": "Items", "x": 25, "y": 0, "width": 70, "height": 5,
           "links": [{"parent": "{ado.no}", "sub": "{ado.nofk}"}]}]},
        {"name": "Section2", "kind": "groupFooter", "group": 1, "height": 5, "objects": [
          {"name": "Akhir", "type": "field", "x": 0, "y": 0, "width": 60, "height": 5, "source": "\"akhir \" & {@Nama}"}]}],
      "subreports": {"Items": {"sections": [
        {"name": "Items_Section1", "kind": "detail", "height": 5, "objects": [
          {"name": "Item", "type": "field", "x": 0, "y": 0, "width": 20, "height": 5, "source": "{ado.item}"},
          {"name": "Untuk", "type": "field", "x": 25, "y": 0, "width": 45, "height": 5, "source": "{@Item} & \" untuk \" & {@Nama}"}]}]}}})J",
                              QStringLiteral("lingkup.json")));
    report.setRows(RowSet({"unit", "no", "nama"}, {{"A", 1, "ani"}, {"A", 2, "budi"}, {"B", 3, "citra"}}));
    report.subreport("Items").setRows(RowSet({"nofk", "item"}, {{1, "kasa"}, {2, "infus"}, {2, "plester"}, {3, "sirup"}}));
    // The detail's handler writes its name in capitals for the detail itself: the subreport inside it
    // reads the code's binding on the detail's record, the group footer on the last record of its group.
    report.setFormatHandler("Section1", [](SectionFormat &f) { f.setText("Nama", f.columnValue("nama").toString().toUpper()); });
    const PageModel pages = report.pages();
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.pageTexts(0), (QStringList{"ANI", "kasa", "kasa untuk ani",
                                               "BUDI", "infus", "infus untuk budi", "plester", "plester untuk budi",
                                               "akhir budi",
                                               "CITRA", "sirup", "sirup untuk citra",
                                               "akhir citra"}))
        << pages.pageTexts(0).join('|').toStdString();
}

TEST(Scope, APageNumberReadInASubreportGoesWithItsBandToTheNextPage)
{
    // Five 10 mm records fill a page's 50 mm body; the page number is read inside each record's
    // subreport only.
    Report report(parseDesign(R"J({"name": "halaman", "font": {"family": "Arial", "size": 9},
      "page": {"width": 100, "height": 60, "margins": {"left": 5, "top": 5, "right": 5, "bottom": 5}},
      "sections": [
        {"name": "Section1", "kind": "detail", "height": 10, "objects": [
          {"name": "Baris", "type": "field", "x": 0, "y": 0, "width": 20, "height": 5, "source": "{ado.n}", "numberFormat": "0"},
          {"name": "Hal", "type": "subreport", "report": "Hal", "x": 25, "y": 0, "width": 60, "height": 5}]}],
      "subreports": {"Hal": {"sections": [
        {"name": "Hal_Section1", "kind": "detail", "height": 5, "objects": [
          {"name": "Nomor", "type": "field", "x": 0, "y": 0, "width": 60, "height": 5,
           "source": "\"hal \" & totext(pagenumber, 0)"}]}]}}})J",
                              QStringLiteral("halaman.json")));
    QList<QVariantList> rows;
    for (int n = 1; n <= 12; ++n)
        rows << QVariantList{n};
    report.setRows(RowSet({"n"}, rows));
    report.subreport("Hal").setRows(RowSet({"satu"}, {{1}}));
    const PageModel pages = report.pages();
    ASSERT_EQ(pages.pageCount(), 3);
    for (int p = 0; p < pages.pageCount(); ++p) {
        const QList<TextRun> numbers = pages.textsOf(p, "Nomor");
        EXPECT_EQ(numbers.size(), pages.textsOf(p, "Baris").size());
        for (const TextRun &t : numbers)
            EXPECT_EQ(t.text, QStringLiteral("hal %1").arg(p + 1)) << "on page " << p + 1;
    }
    EXPECT_EQ(pages.textsOf(1, "Baris").value(0).text, QStringLiteral("6"));
}
