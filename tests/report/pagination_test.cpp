#include "support.h"

#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::report;
using tallyhost::test::fixtureReport;

namespace {

RowSet numbered(int count)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows << QVariantList{QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'))};
    return RowSet({"nomor"}, rows);
}

QStringList textsOfAll(const PageModel &pages, const QString &object)
{
    QStringList out;
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const TextRun &t : pages.textsOf(p, object))
            out << t.text;
    return out;
}

} // namespace

TEST(Pagination, AGrowingPageFooterShortensTheBodyOfItsPage)
{
    auto report = fixtureReport("footgrow");
    report->setRows(numbered(25));
    QString note;
    for (int i = 1; i <= 12; ++i)
        note += QStringLiteral("catatan%1 ").arg(i);
    report->setParameterValue("catatan", note);
    const PageModel &pages = report->pages();
    ASSERT_GE(pages.pageCount(), 2);

    // Page 1's footer wraps into several lines and stands higher; its last line ends at the bottom margin.
    const QList<TextRun> noteLines = pages.textsOf(0, "Note");
    ASSERT_GE(noteLines.size(), 3);
    const double lineHeight = noteLines.at(1).rect.top() - noteLines.at(0).rect.top();
    const double footerTop = noteLines.at(0).rect.top();
    EXPECT_NEAR(footerTop, 55.0 - noteLines.size() * lineHeight, 1e-6);
    EXPECT_DOUBLE_EQ(pages.textsOf(0, "Page").value(0).rect.top(), footerTop);
    // The body above it holds only the lines that fit, the last one ending at or above the footer.
    const QList<TextRun> first = pages.textsOf(0, "Field1");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.size(), int((footerTop - 5.0 + 1e-6) / 5));
    EXPECT_LE(first.last().rect.bottom(), footerTop + 1e-6);
    // Page 2 keeps the one-line footer at its design height: its body reaches down to 50 mm.
    EXPECT_EQ(pages.textsOf(1, "Note").value(0).text, QStringLiteral("singkat"));
    EXPECT_DOUBLE_EQ(pages.textsOf(1, "Note").value(0).rect.top(), 50.0);
    const QList<TextRun> second = pages.textsOf(1, "Field1");
    ASSERT_EQ(second.size(), 9);
    EXPECT_DOUBLE_EQ(second.last().rect.bottom(), 50.0);
    // No row is lost or repeated.
    QStringList expected;
    for (int i = 1; i <= 25; ++i)
        expected << QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(textsOfAll(pages, "Field1"), expected);
}

namespace {

QString words(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("kata%1").arg(i);
    return out.join(' ');
}

// The page and line of a note's words: where each TextRun of Field1 holding "kata" stands.
struct Placed {
    int page;
    double top;
};

QList<Placed> noteLines(const PageModel &pages)
{
    QList<Placed> out;
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const TextRun &t : pages.textsOf(p, "Field1"))
            if (t.text.startsWith("kata"))
                out << Placed{p, t.rect.top()};
    return out;
}

} // namespace

TEST(Pagination, AGrownSectionSplitsUnlessKeptTogether)
{
    // Three short records fill page 1 down to 47 mm of its 55; the fourth grows to several lines.
    const RowSet rows({"catatan", "tanda"}, {{"satu", "A"}, {"dua", "B"}, {"tiga", "C"}, {words(1, 20), "D"}, {"akhir", "E"}});
    struct Case {
        const char *design;
        bool together;
    };
    for (const Case &c : {Case{"grow", false}, Case{"together", true}}) {
        SCOPED_TRACE(c.design);
        auto report = fixtureReport(c.design);
        report->setRows(rows);
        const PageModel &pages = report->pages();
        // The note ends on page 2 with "D" below it; the last record and the report footer no longer
        // fit there (they would stand over "D"), so they go to page 3.
        ASSERT_EQ(pages.pageCount(), 3);
        const QList<Placed> lines = noteLines(pages);
        ASSERT_GE(lines.size(), 3);
        if (c.together) {
            // The whole record moved: its first line stands right under page 2's header.
            EXPECT_EQ(lines.first().page, 1);
            EXPECT_DOUBLE_EQ(lines.first().top, 5.0 + 6);
        } else {
            // It begins in the space left on page 1 and continues under page 2's header.
            EXPECT_EQ(lines.first().page, 0);
            EXPECT_DOUBLE_EQ(lines.first().top, 5.0 + 6 + 3 * 12);
            EXPECT_EQ(lines.last().page, 1);
            const auto second = std::find_if(lines.begin(), lines.end(), [](const Placed &l) { return l.page == 1; });
            EXPECT_DOUBLE_EQ(second->top, 5.0 + 6);
        }
        // Either way "D" follows the note on page 2 and nothing crosses the bottom margin.
        EXPECT_TRUE(pages.pageTexts(1).contains("D"));
        for (int p = 0; p < pages.pageCount(); ++p) {
            for (const PageItem &item : pages.page(p).items) {
                if (const auto *t = std::get_if<TextRun>(&item)) {
                    EXPECT_LE(t->rect.bottom(), 55.0 + 1e-6) << p << " " << t->text.toStdString();
                }
            }
        }
    }
}

TEST(Pagination, ASectionKeptTogetherButTallerThanAPageStillBreaks)
{
    auto report = fixtureReport("together");
    report->setRows(RowSet({"catatan", "tanda"}, {{"satu", "A"}, {words(1, 80), "B"}}));
    const PageModel &pages = report->pages();
    ASSERT_GE(pages.pageCount(), 3);
    const QList<Placed> lines = noteLines(pages);
    ASSERT_FALSE(lines.isEmpty());
    // It starts on a fresh page, then breaks line by line over the pages after it.
    EXPECT_EQ(lines.first().page, 1);
    EXPECT_DOUBLE_EQ(lines.first().top, 5.0 + 6);
    EXPECT_EQ(lines.last().page, pages.pageCount() - 1);
    QStringList all;
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const TextRun &t : pages.textsOf(p, "Field1"))
            if (t.text.startsWith("kata"))
                all << t.text;
    EXPECT_EQ(all.join(' ').split(' '), words(1, 80).split(' '));
}

// A text of several pages in a box that stretches with it: the box, taller than a page, is cut at the
// page's end, and the text's lines beside it still break where a line would cross the end of the
// body, above the page footer, wherever the page's end falls between them.
TEST(Pagination, ALineBesideAnItemTallerThanThePageEndsThePageAboveIt)
{
    for (const double top : {0.5, 1.0, 1.7, 2.9}) {
        SCOPED_TRACE(top);
        Report report(parseDesign(QStringLiteral(R"({"name": "panjang", "page": {"width": 100, "height": 60,
            "margins": {"left": 5, "top": 5, "right": 5, "bottom": 5}}, "font": {"family": "Arial", "size": 10},
            "sections": [
              {"name": "Section1", "kind": "detail", "height": 6, "keepTogether": true, "objects": [
                {"name": "Box1", "type": "box", "x": 0, "y": 0, "width": 42, "height": 6},
                {"name": "Field1", "type": "field", "x": 1, "y": %1, "width": 40, "height": 5, "source": "{ado.catatan}", "wordWrap": true}]},
              {"name": "Section2", "kind": "pageFooter", "height": 6, "objects": [
                {"name": "Text1", "type": "text", "x": 0, "y": 0, "width": 90, "height": 5, "text": "Halaman kaki"}]}]})")
                                      .arg(top)
                                      .toUtf8(),
                                  QStringLiteral("panjang.json")));
        report.setRows(RowSet({"catatan"}, {{words(1, 90)}}));
        const PageModel &pages = report.pages();
        ASSERT_GE(pages.pageCount(), 3);
        QStringList all;
        for (int p = 0; p < pages.pageCount(); ++p) {
            for (const TextRun &t : pages.textsOf(p, "Field1")) {
                EXPECT_LE(t.rect.bottom(), 60.0 - 5 - 6 + 1e-6) << "page " << p + 1 << ": " << t.text.toStdString();
                all << t.text;
            }
        }
        EXPECT_EQ(all.join(' ').split(' '), words(1, 90).split(' '));
        const QStringList faults = tallyhost::test::described(layoutFaults(pages.contents()));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}
