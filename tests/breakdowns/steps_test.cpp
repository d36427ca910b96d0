/*
 * Pins the number-to-text helpers without a database or a print, so a rounding or spelling mistake
 * shows here apart from any layout.
 */
#include "printing/documenttexts.h"

#include <gtest/gtest.h>

using namespace tallyhost;

TEST(BreakdownSteps, plainNumbersForFieldSources)
{
    // 1e15 must come out in full digits without an exponent, and negative zero loses its sign.
    struct Case { double value; const char *text; };
    const Case cases[] = {{1500, "1500"}, {-12.5, "-12.5"}, {1e15, "1000000000000000"}, {0.1, "0.1"},
                          {-0.0, "0"}, {512345.75, "512345.75"}};
    for (const Case &c : cases)
        EXPECT_EQ(printing::texts::plainNumber(c.value), c.text) << c.value;
}

TEST(BreakdownSteps, wholeNumbersRoundHalvesToEven)
{
    // A value that rounds to zero loses its sign, so -0.4 gives 0, while -2.5 goes to its even
    // neighbour -2.
    struct Case { double value; const char *text; };
    const Case cases[] = {{2.5, "2"}, {3.5, "4"}, {-2.5, "-2"}, {1234.4, "1234"}, {1234.6, "1235"},
                          {0.5, "0"}, {-0.4, "0"}, {123456789012.5, "123456789012"}};
    for (const Case &c : cases)
        EXPECT_EQ(printing::texts::roundedHalfEven(c.value), c.text) << c.value;
}

TEST(BreakdownSteps, amountsInWordsOfBothSpellers)
{
    // The spellers part at the edges: the second leaves RUPIAH out at zero, and they word the
    // sixteen-digit limit differently. Both round first, 12.5 to 12 and 13.5 to 14.
    struct Case { double value; const char *digits; const char *rupiah; };
    const Case cases[] = {
        {12.5, "# DUA BELAS  RUPIAH #", "# DUA BELAS  RUPIAH #"},
        {13.5, "# EMPAT BELAS  RUPIAH #", "# EMPAT BELAS  RUPIAH #"},
        {0, "# NOL  RUPIAH #", "# NOL #"},
        {1e15, "# (maksimal 15 digit) #", "# NILAI TERLALU BESAR #"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(printing::texts::framed(printing::texts::amountInWords(c.value)), c.digits) << c.value;
        EXPECT_EQ(printing::texts::framed(printing::texts::amountInRupiahWords(c.value)), c.rupiah) << c.value;
    }
    EXPECT_EQ(printing::texts::framed(printing::texts::amountInWords(12.5, printing::texts::WordsRounding::KeepFraction)), "# DUA BELAS  KOMA LIMA  RUPIAH #");
    EXPECT_EQ(printing::texts::framed(printing::texts::amountInRupiahWords(-5)), "#  #");
}
