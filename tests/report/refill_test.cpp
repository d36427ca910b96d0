// A fill is right every time: handler writes hold for their record, a page's first band knows its
// page, the page count is a number like any other, pictures and connections are what this fill
// found, and strict mode fails a fill on the names production logs and skips.
#include "support.h"

#include "platform/diaglog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::report;
using tallyhost::test::fixtureReport;
using tallyhost::test::TestDatabase;

namespace {

// The rows come with Tindakan ahead of Obat, so the page order has to come from the report's own
// sort. No two rows share a service, doctor or total, so a text found on the page points to a
// single record.
RowSet billRows()
{
    return RowSet({"noregistrasi", "namakelas", "jenisproduk", "namaproduk", "dokter", "total"},
                  {{"R1", QVariant(), "Tindakan", "Rawat luka", "dr. Ani", 150000.0},
                   {"R1", QVariant(), "Tindakan", "Konsultasi", "dr. Budi", 100000.0},
                   {"R1", QVariant(), "Tindakan", "Suntik", "dr. Citra", 20000.0},
                   {"R1", QVariant(), "Obat", "Parasetamol", "dr. Dedi", 12500.0}});
}

// The doctor printed on the line of each service, in the order of the page.
QStringList doctors(const PageModel &pages)
{
    QStringList out;
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const TextRun &t : pages.textsOf(p, "Field5"))
            out << t.text;
    return out;
}

// A short page of numbered lines: five 10 mm lines fit its 50 mm body, under no header.
std::shared_ptr<const Design> numberedLines(const QByteArray &detail, const QByteArray &more = QByteArray())
{
    // `detail` lands inside the objects array of Section1, while `more` lands after that section's
    // closing brace in the sections array. `more` must therefore open with a comma when it is
    // given, and the default empty value leaves the JSON valid.
    return parseDesign(R"({"name": "baris", "page": {"width": 100, "height": 60, "margins": {"left": 5, "top": 5, "right": 5, "bottom": 5}},
      "sections": [
        {"name": "Section1", "kind": "detail", "height": 10, "objects": [)" + detail + R"(]})" + more + R"(]})",
                       QStringLiteral("baris.json"));
}

RowSet numbers(int count)
{
    QList<QVariantList> rows;
    // The braces make a list holding the one value i; parentheses would make a list of i empty
    // values. The values start at 1, so with five lines to a page n = 6 is the first record of
    // page 2.
    for (int i = 1; i <= count; ++i)
        rows << QVariantList{i};
    return RowSet({"n"}, rows);
}

} // namespace

// A handler's write must neither reach the records after it nor survive into the next layout. The
// same expectations therefore run on three layouts of one report.
TEST(Refill, AHandlersWriteHoldsForItsRecordAndEveryLayoutAlike)
{
    auto report = fixtureReport("bill");
    report->setRows(billRows());
    report->setDataSource("Field5", "{ado.dokter}"); // the code's binding: the base of every line
    // The handler writes on one record and has no branch that puts the other lines back. If its
    // text or suppression outlived Konsultasi's line, Rawat luka and Suntik, which come later,
    // would show it.
    report->setFormatHandler("Section4", [](SectionFormat &f) {
        if (f.columnValue("namaproduk").toString() == QLatin1String("Konsultasi")) {
            f.setText("Field5", "dokter jaga");
            f.setObjectSuppressed("Field6", true);
        }
    });
    // Rows sort by group, then name: Obat (Parasetamol), then Tindakan (Konsultasi, Rawat luka, Suntik).
    auto check = [&](const char *when) {
        const PageModel pages = report->pages();
        // Four records give four doctor texts: the handler replaces one of them and suppresses a
        // different object, so the count stays the same.
        EXPECT_EQ(pages.textsOf(0, "Field5").size(), 4) << when;
        const QStringList texts = pages.pageTexts(0);
        // Only Konsultasi's line carries the handler's text and lacks its amount.
        EXPECT_EQ(texts.count("dokter jaga"), 1) << when << ": " << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains("dr. Ani")) << when;   // Rawat luka, after Konsultasi
        EXPECT_TRUE(texts.contains("dr. Citra")) << when; // Suntik
        EXPECT_TRUE(texts.contains("150,000.00")) << when;
        // 100,000.00 is Konsultasi's total alone, so its absence shows that Field6 was suppressed
        // there. The amounts before and after it show that the neighbouring lines kept theirs.
        EXPECT_FALSE(texts.contains("100,000.00")) << when;
        EXPECT_TRUE(texts.contains("20,000.00")) << when;
    };
    check("first fill");
    // The rows are not set again, so this layout starts from a report whose handler has already
    // run once. A write kept from the first run would show up here.
    ASSERT_TRUE(report->relayout());
    check("laid out again");
    // The page layout is a value: turning this copy changes nothing in the report until it is set
    // back below.
    QPageLayout landscape = report->pageLayout();
    landscape.setOrientation(QPageLayout::Landscape);
    report->setPageLayout(landscape);
    check("after page set-up");
}

// The sixth record does not fit on page 1 and moves to page 2. Whatever its band reads must then
// give 2, even if the band was first tried on the page before.
TEST(Refill, TheFirstBandOfANewPageShowsThatPagesNumber)
{
    // The page number is read in two ways on the same band: by a formula in Baris, and by the
    // handler that fills Tangan. Both have to agree with the page the band ends on.
    Report report(numberedLines(R"J({"name": "Baris", "type": "field", "x": 0, "y": 0, "width": 50, "height": 5,
        "source": "totext({ado.n}, 0) & \" hal \" & totext(pagenumber, 0)"},
       {"name": "Tangan", "type": "text", "x": 50, "y": 0, "width": 40, "height": 5})J"));
    report.setRows(numbers(12));
    report.setFormatHandler("Section1", [](SectionFormat &f) { f.setText("Tangan", QString::number(f.pageNumber())); });
    const PageModel pages = report.pages();
    // Twelve records at five to a page make 5, 5 and 2.
    ASSERT_EQ(pages.pageCount(), 3);
    for (int p = 0; p < pages.pageCount(); ++p) {
        for (const TextRun &t : pages.textsOf(p, "Baris"))
            EXPECT_TRUE(t.text.endsWith(QStringLiteral(" hal %1").arg(p + 1))) << t.text.toStdString() << " on page " << p + 1;
        for (const TextRun &t : pages.textsOf(p, "Tangan"))
            EXPECT_EQ(t.text, QString::number(p + 1)) << "a handler's page number on page " << p + 1;
    }
    // value(0) gives a default text when the list is empty, so a missing line fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(pages.textsOf(1, "Baris").value(0).text, QStringLiteral("6 hal 2"));
}

// The count is subtracted from, compared and printed, so the formulas need its real value while
// pages are being made. A mark replaced in the finished text could serve the printing but not the
// arithmetic or the suppression.
TEST(Refill, TheTotalPageCountIsANumber)
{
    // A "last page only" footer, pages still to come, and a body line that reads the count.
    Report report(numberedLines(R"({"name": "Baris", "type": "field", "x": 0, "y": 0, "width": 50, "height": 5,
        "source": "totext({ado.n}, 0) & \" dari \" & totext(totalpagecount, 0) & \" halaman\""})",
                                R"(,
        {"name": "Section2", "kind": "pageFooter", "height": 5, "objects": [
          {"name": "Sisa", "type": "field", "x": 0, "y": 0, "width": 40, "height": 5, "source": "totalpagecount - pagenumber", "numberFormat": "0"}]},
        {"name": "Section3", "kind": "pageFooter", "height": 5, "suppressIf": "pagenumber <> totalpagecount", "objects": [
          {"name": "Akhir", "type": "text", "x": 0, "y": 0, "width": 40, "height": 5, "text": "halaman terakhir"}]})"));
    report.setRows(numbers(9)); // four lines above the two footers: three pages
    // Section3 is suppressed on the first two pages, yet the break does not depend on that: 45 mm
    // or 40 mm of body both hold four 10 mm lines, so the nine records fall as 4, 4 and 1.
    const PageModel pages = report.pages();
    ASSERT_EQ(pages.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        // Three pages less the page's own number leaves 2, 1 and 0.
        EXPECT_EQ(pages.textsOf(p, "Sisa").value(0).text, QString::number(2 - p)) << p;
        // The suppression holds while the page number differs from 3, so the text stands on the
        // last page alone.
        EXPECT_EQ(pages.textsOf(p, "Akhir").size(), p == 2 ? 1 : 0) << p;
        for (const TextRun &t : pages.textsOf(p, "Baris"))
            EXPECT_TRUE(t.text.endsWith(" dari 3 halaman")) << t.text.toStdString();
    }

    // Footers alone read the count: their pages are made once and the footers again.
    Report footerOnly(numberedLines(R"({"name": "Baris", "type": "field", "x": 0, "y": 0, "width": 50, "height": 5, "source": "{ado.n}"})",
                                    R"J(,
        {"name": "Section2", "kind": "pageFooter", "height": 5, "objects": [
          {"name": "Halaman", "type": "field", "x": 0, "y": 0, "width": 80, "height": 5,
           "source": "\"Halaman \" & totext(pagenumber, 0) & \" dari \" & totext(totalpagecount, 0)"}]})J"));
    // One 5 mm footer leaves 45 mm, which is four lines a page and two pages for eight records.
    footerOnly.setRows(numbers(8));
    int formatted = 0;
    footerOnly.setFormatHandler("Section1", [&](SectionFormat &) { ++formatted; });
    const PageModel two = footerOnly.pages();
    ASSERT_EQ(two.pageCount(), 2);
    EXPECT_EQ(two.textsOf(1, "Halaman").value(0).text, QStringLiteral("Halaman 2 dari 2"));
    // One call per record: a second pass over the detail lines to learn the count would bring this
    // to 16.
    EXPECT_EQ(formatted, 8);
}

// The same path holds two different pictures in turn, so a picture remembered by its name alone
// would still be red the second time.
TEST(Refill, ADesignsPictureFollowsItsFile)
{
    QTemporaryDir dir;
    auto paint = [&](const QColor &colour, int size) {
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(dir.filePath("logo.png"), "PNG"));
    };
    QFile design(dir.filePath("crLogo.json"));
    ASSERT_TRUE(design.open(QIODevice::WriteOnly));
    design.write(R"({"sections": [{"name": "Section1", "kind": "reportHeader", "height": 20, "objects": [
      {"name": "Logo", "type": "picture", "x": 0, "y": 0, "width": 20, "height": 20, "file": "logo.png"}]}]})");
    // Closing writes out what QFile still buffers; the design is read from disk by name below.
    design.close();
    // The design is loaded again and a new report made on every call. With no picture on the page
    // the result is an invalid colour, which equals neither red nor blue.
    auto colourOf = [&] {
        Report report(loadDesignFile(dir.filePath("crLogo.json")));
        for (const PageItem &item : report.pages().page(0).items)
            if (const auto *p = std::get_if<PictureItem>(&item))
                return p->image.pixelColor(2, 2);
        return QColor();
    };
    paint(Qt::red, 8);
    EXPECT_EQ(colourOf(), QColor(Qt::red));
    // The pause keeps the two writes apart in time, so their modification times can differ; the
    // picture's size changes from 8 to 12 pixels as well.
    QThread::msleep(20);
    paint(Qt::blue, 12);
    EXPECT_EQ(colourOf(), QColor(Qt::blue));
}

TEST(Refill, ASubreportFetchedPerRecordUsesOneConnectionPerFill)
{
    TestDatabase &db = TestDatabase::instance();
    QString reason;
    ASSERT_TRUE(db.available(&reason)) << reason.toStdString();
    db.exec("create table if not exists laporan_rincian (noregistrasifk integer, namaitem text)");
    // The table may remain from an earlier run, and its old rows would add items to the expected
    // page.
    db.exec("delete from laporan_rincian");
    db.exec("insert into laporan_rincian values (1, 'Kasa'), (2, 'Infus'), (3, 'Plester'), (4, 'Sirup')");
    int leases = 0;
    // The factory counts the request and then opens a real connection, so the fill still reads the
    // database.
    setConnectionFactory([&](const QString &text, QString *error) {
        ++leases;
        return openOdbcConnection(text, error);
    });
    auto report = fixtureReport("perrecord");
    report->setRows(RowSet({"norec"}, {{1}, {2}, {3}, {4}}));
    // The placeholder takes the parent record's number, so four parents mean four different
    // queries. A connection opened for each would make the count 4.
    report->subreport("Lines").addCommand(
        {"select namaitem from laporan_rincian where noregistrasifk = ?", {2}, db.odbcConnectionText()});
    ASSERT_TRUE(report->fill(&reason)) << reason.toStdString();
    setConnectionFactory({});
    EXPECT_EQ(report->pages().pageTexts(0), (QStringList{"1", "Kasa", "2", "Infus", "3", "Plester", "4", "Sirup", "Infus"}));
    EXPECT_EQ(leases, 1) << "one login for the whole fill, not one per parent record";
}


// Every case misnames one thing and is filled in both modes, which shows that the mode alone
// decides between failing and printing.
TEST(Refill, StrictModeFailsTheFillOnWhatProductionSkips)
{
    struct Case {
        const char *what;
        std::function<void(Report &)> bind;
        const char *reason;
    };
    // Some bindings are wrong as soon as they are made, while a handler's names come to light only
    // when the fill runs it. The check is therefore on the result of the fill and not on the
    // binding. Text5 differs from TextLain in that it exists, but in another section.
    const Case cases[] = {
        {"an object the code names", [](Report &r) { r.setText("TextTidakAda", "x"); }, "TextTidakAda: the design has no object"},
        {"a section the code names", [](Report &r) { r.section("Section99").setSuppress(true); }, "Section99: the design has no section"},
        {"a subreport the code names", [](Report &r) { r.subreport("SubTidakAda").setSuppress(true); }, "SubTidakAda: the design has no subreport"},
        {"a column of the rows", [](Report &r) { r.setDataSource("Field1", "{ado.kolomtidakada}"); }, "kolomtidakada: the report's rows have no such column"},
        {"a source that does not parse", [](Report &r) { r.setDataSource("Field1", "if ("); }, "Field1: data source not understood"},
        {"a handler's object", [](Report &r) { r.setFormatHandler("Section4", [](SectionFormat &f) { f.setText("TextLain", "x"); }); },
         "TextLain: a handler of section Section4 names an object the design does not have"},
        {"a handler's object of another section", [](Report &r) { r.setFormatHandler("Section4", [](SectionFormat &f) { f.setText("Text5", "x"); }); },
         "Text5: a handler of section Section4 sets an object of section Section6"},
        {"a value the code reads", [](Report &r) { r.setFormatHandler("Section6", [](SectionFormat &f) { f.fieldValue("FieldTidakAda"); }); },
         "FieldTidakAda: the design has no object of that name"},
        {"a parameter never given", [](Report &r) { r.setDataSource("Field1", "{?ParameterTidakAda}"); },
         "ParameterTidakAda: no value was given for this parameter"},
    };
    // The lenient runs write to the log, so it is kept in a folder that goes away with the test.
    QTemporaryDir logs;
    diaglog::setFileName(logs.filePath("diag.log"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (bool strict : {false, true}) {
            test::StrictMode mode(strict);
            // A fresh report for each mode, since the binding changes the report it is given.
            auto report = fixtureReport("bill");
            report->setRows(billRows());
            c.bind(*report);
            QString reason;
            const bool filled = report->fill(&reason);
            if (strict) {
                EXPECT_FALSE(filled);
                // The reason may say more than the expected words, so it is searched for them and
                // not compared whole.
                EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
            } else {
                // Production logs it and prints on.
                EXPECT_TRUE(filled) << reason.toStdString();
                EXPECT_TRUE(report->pages().allTexts().contains("Rawat luka"));
            }
        }
    }
    // The log leaves the temporary folder before the folder is removed at the end of this scope.
    diaglog::setFileName(QString());
}
