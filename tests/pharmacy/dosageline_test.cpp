// The dosage lines of the labels, as functions and as the handlers the designs run per row.
#include "pharmacy/dosageline.h"

#include <gtest/gtest.h>

namespace tallyhost::test {

namespace {

using namespace pharmacy;

TEST(DosageLine, joinedLinesKeepTheirPartsAndBlankRuns)
{
    struct Case {
        const char *dosage, *unit, *note;
        BlankRuns runs;
        const char *line;
    };
    const Case cases[] = {
        {"3x1", "Tablet", "N", {1, 1}, "3x1 Tablet N"},
        {"3x1", "Tablet", "N", {2, 1}, "3x1  Tablet N"},
        {"3x1", "Tablet", "N", {1, 2}, "3x1 Tablet  N"},
        // An empty part keeps its blanks; nothing is trimmed or changed in case.
        {"3x1", "Tablet", "", {1, 1}, "3x1 Tablet "},
        {"", "", "", {2, 1}, "   "},
        {" 2 X 1 ", "TAB", "sesudah", {1, 1}, " 2 X 1  TAB sesudah"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(joinedDosageLine(QString::fromUtf8(c.dosage), QString::fromUtf8(c.unit), QString::fromUtf8(c.note), c.runs),
                  QString::fromUtf8(c.line))
            << c.dosage << "|" << c.unit << "|" << c.note;
}

TEST(DosageLine, parsedLinesReadTakingsADayAndTheAmount)
{
    struct Case {
        const char *dosage, *unit, *line;
    };
    const Case cases[] = {
        {"3x1", "Kapsul", "3 x Sehari 1 Kapsul"},
        {"3X1", "Kapsul", "3 x Sehari 1 Kapsul"},
        // The pieces keep their blanks and stay in lower case; pieces after the second are dropped.
        {"3 x 1", "Kapsul", "3  x Sehari  1 Kapsul"},
        {"2x1 TAB", "Kapsul", "2 x Sehari 1 tab Kapsul"},
        {"2x1x", "Kapsul", "2 x Sehari 1 Kapsul"},
        {"2x1x3", "Kapsul", "2 x Sehari 1 Kapsul"},
        {"3x1", "", "3 x Sehari 1 "},
        {"x", "Tablet", " x Sehari  Tablet"},
        // Without an "x" the line is the dosage, a blank and the unit.
        {"k/p", "Tablet", "k/p Tablet"},
        {"PRN", "Tablet", "prn Tablet"},
        {"", "Tablet", " Tablet"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsedDosageLine(QString::fromUtf8(c.dosage), QString::fromUtf8(c.unit)), QString::fromUtf8(c.line))
            << c.dosage << "|" << c.unit;
    // A missing dosage reads as an empty one.
    EXPECT_EQ(parsedDosageLine(QString(), QStringLiteral("Tablet")), QStringLiteral(" Tablet"));
}

} // namespace

} // namespace tallyhost::test
