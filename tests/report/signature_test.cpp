// A picture object marked as its section's signature shows the signature the code kept for that
// section in this report, and what the design gives it when there is none.
#include "support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::report;
using tallyhost::test::StrictMode;

namespace {

// A solid colour, so the single pixel that shownColour reads at (0, 0) identifies the whole
// picture. Each test gives every source its own colour, and the colour found then tells which
// source won.
QImage filled(QColor colour)
{
    QImage image(12, 6, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The colour of the picture the pages show in the object; invalid when it shows none.
QColor shownColour(const PageModel &pages, const QString &object)
{
    for (const Page &page : pages.pages())
        for (const PageItem &item : page.items)
            if (const auto *p = std::get_if<PictureItem>(&item))
                if (p->objectName == object)
                    return p->image.pixelColor(0, 0);
    // Reached when no page holds a picture item of that name. A default QColor is invalid, so it
    // cannot be mistaken for a real colour, black included.
    return QColor();
}

// GoogleTest builds a new fixture for each test, so signatures, handlers and pictures set in one
// test do not reach the next.
class SectionSignatures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Gray is the design's own picture, a colour no test sets from code. It lies beside
        // ttd.json under the bare name the design uses.
        ASSERT_TRUE(filled(Qt::gray).save(dir.filePath(QStringLiteral("kosong.png"))));
        // The sections differ in what is left without a signature: Section52 and Section54 mark a
        // picture with no file, so nothing shows, while Section53 marks one with a file to fall
        // back on. picLain shares Section52 but is unmarked, so it shows whether a signature
        // spills onto its neighbours.
        const QByteArray json = R"({
          "name": "ttd",
          "page": {"width": 100, "height": 100},
          "sections": [
            {"name": "Section52", "kind": "reportHeader", "height": 10, "objects": [
              {"name": "picTtdSection52", "type": "picture", "x": 0, "y": 0, "width": 20, "height": 8, "sectionSignature": true},
              {"name": "picLain", "type": "picture", "x": 30, "y": 0, "width": 20, "height": 8, "file": "kosong.png"}
            ]},
            {"name": "Section53", "kind": "reportHeader", "height": 10, "objects": [
              {"name": "picTtdSection53", "type": "picture", "x": 0, "y": 0, "width": 20, "height": 8, "file": "kosong.png", "sectionSignature": true}
            ]},
            {"name": "Section54", "kind": "reportHeader", "height": 10, "objects": [
              {"name": "picTtdSection54", "type": "picture", "x": 0, "y": 0, "width": 20, "height": 8, "sectionSignature": true}
            ]}
          ]})";
        QFile file(dir.filePath(QStringLiteral("ttd.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
        // Closing flushes the buffered JSON to disk before loadDesignFile opens the same path.
        file.close();
        report = std::make_unique<Report>(loadDesignFile(file.fileName()));
    }

    // Declared before the report, so it is destroyed after it: the directory and its picture
    // outlast the report that uses them.
    QTemporaryDir dir;
    std::unique_ptr<Report> report;
};

TEST_F(SectionSignatures, EachMarkedPictureShowsItsOwnSectionsSignatureOrTheDesigns)
{
    report->setSectionSignature(QStringLiteral("section52"), filled(Qt::red)); // names match without regard to case
    report->setSectionSignature(QStringLiteral("Section53"), filled(Qt::blue));
    const PageModel pages = report->pages();
    EXPECT_EQ(shownColour(pages, QStringLiteral("picTtdSection52")), QColor(Qt::red));
    EXPECT_EQ(shownColour(pages, QStringLiteral("picLain")), QColor(Qt::gray)) << "an unmarked picture keeps its own";
    EXPECT_EQ(shownColour(pages, QStringLiteral("picTtdSection53")), QColor(Qt::blue));
    EXPECT_FALSE(shownColour(pages, QStringLiteral("picTtdSection54")).isValid()) << "no signature, no picture of its own";
    EXPECT_TRUE(report->hasSectionSignature(QStringLiteral("Section52")));
    EXPECT_FALSE(report->hasSectionSignature(QStringLiteral("Section54")));

    // A null picture takes it back: the object shows the design's picture again.
    report->setSectionSignature(QStringLiteral("Section53"), QImage());
    // The pages are asked for again because the model above was taken while the blue signature
    // still stood.
    EXPECT_EQ(shownColour(report->pages(), QStringLiteral("picTtdSection53")), QColor(Qt::gray));
}

TEST_F(SectionSignatures, APictureTheCodeOrAHandlerSetsWinsAndARelayoutKeepsTheSignature)
{
    report->setSectionSignature(QStringLiteral("Section52"), filled(Qt::red));
    report->setSectionSignature(QStringLiteral("Section53"), filled(Qt::blue));
    report->reportObject(QStringLiteral("picTtdSection52")).setFormattedPicture(filled(Qt::green));
    // Three pictures compete for this object: gray from the file, blue from the signature, yellow
    // from the handler. Yellow must win.
    report->setFormatHandler(QStringLiteral("Section53"), [](SectionFormat &f) {
        f.setFormattedPicture(QStringLiteral("picTtdSection53"), filled(Qt::yellow));
    });
    EXPECT_EQ(shownColour(report->pages(), QStringLiteral("picTtdSection52")), QColor(Qt::green));
    EXPECT_EQ(shownColour(report->pages(), QStringLiteral("picTtdSection53")), QColor(Qt::yellow));

    // A second report from the same file starts without the first one's signatures, picture or
    // handler.
    auto again = std::make_unique<Report>(loadDesignFile(dir.filePath(QStringLiteral("ttd.json"))));
    again->setSectionSignature(QStringLiteral("Section54"), filled(Qt::red));
    ASSERT_TRUE(again->fill());
    ASSERT_TRUE(again->relayout());
    EXPECT_EQ(shownColour(again->pages(), QStringLiteral("picTtdSection54")), QColor(Qt::red));
    // Section52 has a signature in the first report and no file in the design, so any colour here
    // would have leaked across.
    EXPECT_FALSE(shownColour(again->pages(), QStringLiteral("picTtdSection52")).isValid()) << "one report's signatures are its own";
}

TEST_F(SectionSignatures, ASectionTheDesignLacksIsAMissAndOnlyPicturesAreMarked)
{
    {
        // The inner braces end strict mode's scope, so the earlier setting is back before the
        // parsing check below.
        const StrictMode strict(true);
        report->setSectionSignature(QStringLiteral("Section999"), filled(Qt::red));
        QString error;
        // Setting the unknown name is accepted quietly; the miss surfaces at fill, whose error
        // must name the section.
        EXPECT_FALSE(report->fill(&error));
        EXPECT_TRUE(error.contains(QLatin1String("Section999"))) << error.toStdString();
    }
    try {
        parseDesign(R"({"sections": [{"name": "S1", "kind": "detail", "height": 5, "objects": [
            {"name": "txtA", "type": "text", "x": 0, "y": 0, "width": 5, "height": 5, "sectionSignature": true}]}]})",
                    QStringLiteral("salah.json"));
        ADD_FAILURE() << "a marked text was accepted";
    } catch (const DesignError &e) {
        // The reason is checked too, so a DesignError about something else in this terse design
        // does not pass for the rule.
        EXPECT_TRUE(e.reason().contains(QLatin1String("\"sectionSignature\" belongs to picture objects"))) << e.message().toStdString();
    }
}

} // namespace
