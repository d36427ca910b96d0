/*
 * Checks how report designs, written as JSON, are loaded, refused and found by name. Broken
 * designs go through a temporary file and must come back as a DesignError carrying the file and a
 * reason precise enough to find the spot. Lookup by name goes through a list of design folders
 * that outlives the test, so it is set first and emptied at the end. The last two tests read the
 * source tree named by TALLYHOST_SOURCE_DIR: its product designs must load, and the keys the
 * format knows must be documented and have a place in the written order.
 */
#include "support.h"

#include "platform/report/designformat.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallyhost::report;

TEST(Design, ABadDesignIsRefusedWithItsFileNameAndReason)
{
    // The reason is only a part of the expected text, enough to identify the fault, so wording
    // around it may change without touching the table.
    struct Case { const char *json; const char *reason; };
    // A case should be wrong in just the one thing it is about, since a second mistake could be
    // reported in its place. That is why the link cases also define subreport "R": without it, the
    // missing subreport could be the reason given instead of the bad link.
    const Case cases[] = {
        {"{", "not valid JSON (line 1)"},
        {"[]", "the file must hold one JSON object"},
        {R"({"page": {"paper": "Q9"}})", "page: unknown paper \"Q9\""},
        {R"({"sections": [{"name": "Section1", "kind": "detial"}]})", "section Section1: \"kind\" must be"},
        {R"({"sections": [{"name": "Section1", "kind": "detail", "heigth": 5}]})", "section Section1: unknown key \"heigth\""},
        {R"({"sections": [{"name": "Section1", "kind": "detail", "height": 5, "objects": [{"name": "Field1", "type": "field", "width": 10, "height": 5, "source": "if isnull({ado.x} then 1"}]}]})",
         "section Section1, object Field1: \"source\":"},
        {R"({"sections": [{"name": "Section2", "kind": "reportFooter"}, {"name": "Section1", "kind": "reportHeader"}]})",
         "section Section1: sections must come in band order"},
        {R"({"sections": [{"name": "Section1", "kind": "groupHeader", "group": 1}]})", "section Section1: \"group\" must name one of the 0 groups"},
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"name": "A", "type": "text", "width": 1, "height": 1}, {"name": "a", "type": "text", "width": 1, "height": 1}]}]})",
         "the object name \"a\" is used twice"},
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"name": "Sub", "type": "subreport", "report": "Nope", "width": 1, "height": 1}]}]})",
         "no subreport \"Nope\""},
        {R"({"page": {"width": 20, "height": 20, "margins": {"left": 10, "right": 10}}})", "the margins leave no room"},
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"name": "B", "type": "barcode", "symbology": "ean99", "source": "1", "width": 1, "height": 1}]}]})",
         "\"symbology\" is code39, code128 or qr"},
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"name": "F", "type": "field", "source": "1", "width": 1, "height": 1, "quietZones": true}]}]})",
         "object F: \"quietZones\" belongs to barcode objects"},
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"name": "T", "type": "text", "width": 1, "height": 1, "links": [{"parent": "{ado.a}", "sub": "{ado.b}"}]}]}]})",
         "\"links\" and \"parameters\" belong to subreport objects"},
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"name": "Sub", "type": "subreport", "report": "R", "width": 1, "height": 1, "links": [{"parent": "{ado.a}"}]}]}], "subreports": {"R": {}}})",
         "object Sub, links: \"sub\" must be a field or formula text"},
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"name": "Sub", "type": "subreport", "report": "R", "width": 1, "height": 1, "links": [{"parent": "{ado.a}", "sub": "1 + 2"}]}]}], "subreports": {"R": {}}})",
         "\"sub\" names a column of the subreport's rows"},
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"name": "Sub", "type": "subreport", "report": "R", "width": 1, "height": 1, "links": [{"parent": "{ado.a}", "sub": "{ado.b}", "subb": 1}]}]}], "subreports": {"R": {}}})",
         "unknown key \"subb\""},
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"name": "Sub", "type": "subreport", "report": "R", "width": 1, "height": 1, "links": "{ado.a}"}]}], "subreports": {"R": {}}})",
         "\"links\" must be a list"},
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"name": "Sub", "type": "subreport", "report": "R", "width": 1, "height": 1, "parameters": [5]}]}], "subreports": {"R": {}}})",
         "each parameter must be a field or formula text"},
        {R"({"sections": [{"name": "S1", "kind": "detail", "keepTogether": "ya"}]})", "section S1: \"keepTogether\" must be true or false"},
        // How a value its box does not hold is fitted is the engine's: the keys that once let a design
        // choose are refused, with the reason.
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"name": "T", "type": "text", "width": 1, "height": 1, "canGrow": true}]}]})",
         "object T: \"canGrow\" is no longer a design's: a text grows where its band can grow"},
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"name": "T", "type": "text", "width": 1, "height": 1, "minFontSize": 6}]}]})",
         "object T: \"minFontSize\" is no longer a design's"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString file = dir.filePath("crRusak.json");
        QFile f(file);
        // The cases share one file name, so the file is truncated each time; otherwise the tail of
        // a longer design would remain behind a shorter one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.json);
        // Closing writes out what is still buffered, so that the loader, which opens the file by
        // its name, sees the whole design.
        f.close();
        try {
            loadDesignFile(file);
            // Reached only when no exception came. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const DesignError &e) {
            EXPECT_EQ(e.fileName(), file);
            // The message is the file name, a colon and a space, then the reason, while reason()
            // is compared separately below. A user shown only the message can thus tell which file
            // to correct.
            EXPECT_TRUE(e.message().startsWith(file + ": ")) << e.message().toStdString();
            EXPECT_TRUE(e.reason().contains(QString::fromUtf8(c.reason))) << c.json << "\n  gave: " << e.reason().toStdString();
        }
    }
}

TEST(Design, DesignsAreFoundByNameInTheDesignFolders)
{
    // The first folder does not exist, so finding "bill" also shows that the search passes over
    // such a folder and goes on to the next.
    setDesignFolders({QStringLiteral("/nonexistent"), tallyhost::test::fixturePath("reports")});
    auto report = Report::fromDesign("bill");
    EXPECT_EQ(report->name(), QStringLiteral("bill"));
    // The size is compared in whole millimetres, as toSize() rounds away the fractions that come
    // from page sizes being kept in points. This one is A4 upright.
    EXPECT_EQ(report->pageLayout().fullRect(QPageLayout::Millimeter).size().toSize(), QSize(210, 297));
    EXPECT_THROW(Report::fromDesign("crTidakAda"), DesignError);
    // Seen from a folder called reports, this path leads back to the bill design that was just
    // loaded. It is refused all the same: a design is asked for by its bare name, not by a path.
    EXPECT_THROW(Report::fromDesign("../reports/bill"), DesignError);
    auto letter = Report::fromDesign("letter");
    // A second paper size, showing that the page comes from the design and is not a fixed default.
    EXPECT_EQ(letter->pageLayout().fullRect(QPageLayout::Millimeter).size().toSize(), QSize(215, 330));
    // The folder list is shared by the whole test program, so it is cleared for the tests that
    // follow.
    setDesignFolders({});
}

TEST(Design, EveryProductDesignLoads)
{
    const QDir dir(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + "/reports");
    for (const QString &name : dir.entryList({"*.json"}, QDir::Files)) {
        try {
            auto design = loadDesignFile(dir.filePath(name));
            // The name a design carries must match its file: bill.json has to give "bill", because
            // reports are looked up by that name.
            EXPECT_EQ(design->name + ".json", name);
        } catch (const DesignError &e) {
            // The message already starts with the file name, so the failure tells which design is
            // broken, and the loop goes on to the others.
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

TEST(Design, EveryKeyOfTheFormatIsDescribedAndHasItsPlaceInTheStyle)
{
    QFile doc(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + "/docs/report-designs.md");
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(doc.readAll());
    for (const QString &key : format::allKeys()) {
        // A key counts as described when the document has it in one of three spellings. For height
        // these are `height` alone in backquotes, a dotted path ending in it such as
        // `page.height`, or "height" in double quotes as in a JSON sample. The bare word in
        // running text is not enough.
        EXPECT_TRUE(text.contains("`" + key + "`") || text.contains("." + key + "`") || text.contains("\"" + key + "\""))
            << key.toStdString() << " is not described in docs/report-designs.md";
        // A key added to the format therefore needs two more changes: a description in the
        // document and an entry in writtenOrder(). Both are checked with EXPECT, so one run lists
        // all the keys that lack either.
        EXPECT_TRUE(format::writtenOrder().contains(key)) << key.toStdString() << " has no place in the written order";
    }
}
