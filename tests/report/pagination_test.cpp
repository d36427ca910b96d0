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
