// Exact decimal amounts: what a double from the database stands for, sums that stay exact, the
// comparisons and roundings the documents decide on.
#include "platform/apperror.h"
#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

// Turns literals, doubles and row values into decimals and compares the results either as decimals
// or as printed text, the latter where trailing zeros or a sign matter. Two helpers unwrap the
// optional that each conversion returns, so accepted input goes through them, while refused input
// is put to the static functions directly. Sums and products are checked both as operators and as
// functions that return nothing when the result does not fit. The printer stands in the global
// namespace beside QString, where googletest finds it by argument-dependent lookup, so a failed
// comparison shows quoted text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace tallyhost {

namespace {

Decimal dec(const char *text)
{
    // Throwing ends the calling test at once with the numeral named, where an expectation could
    // not stop a function that has to return a value.
    const std::optional<Decimal> d = Decimal::fromText(QString::fromLatin1(text));
    if (!d)
        throw std::runtime_error(std::string("no decimal: ") + text);
    return *d;
}

Decimal fromDouble(double value)
{
    const std::optional<Decimal> d = Decimal::fromDouble(value);
    if (!d)
        throw std::runtime_error("no decimal for a double");
    return *d;
}

} // namespace

TEST(Decimal, ADoubleReadsAsTheDecimalItStandsFor)
{
    struct Case {
        double value;
        const char *decimal;
    };
    // From one upwards fifteen significant digits are read, so 2333.3333333333335 keeps four whole
    // digits and eleven decimals. Below one the leading zero counts as a digit, which leaves
    // fourteen decimals for 7/30.
    const Case cases[] = {
        {0.1, "0.1"},
        {387751.54, "387751.54"},
        {2.675, "2.675"},                // the double lies below 2.675; it still stands for it
        {1.005, "1.005"},
        {-1234.5, "-1234.5"},
        {1e15, "1000000000000000"},
        {0.0, "0"},
        {-0.0, "0"},
        {7.0 / 30.0, "0.23333333333333"},  // 15 - 1 decimals below one, as the printing reads it
        {2333.3333333333335, "2333.33333333333"},
        // A binary sum that missed its decimal reads as the decimal it missed.
        {387751.54 + 237078.28 + 308118.09 + 67052.09, "1000000"},
        {134193.77 + 53709.89 + 62096.34, "250000"},
    };
    // Comparing the text also pins the printed form: no exponent for 1e15, and no minus sign for
    // negative zero.
    for (const Case &c : cases)
        EXPECT_EQ(fromDouble(c.value).toString(), QString::fromLatin1(c.decimal)) << c.decimal;
    EXPECT_FALSE(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(Decimal::fromDouble(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(Decimal::fromDouble(1e19));
}

TEST(Decimal, SharesAddUpExactlyWhereDoublesMissTheBand)
{
    // Four shares of exactly 1,000,000.00: the binary sum lies below it, the decimal one does not.
    const double shares[] = {387751.54, 237078.28, 308118.09, 67052.09};
    double binary = 0;
    Decimal exact;
    // Each share becomes a decimal before it is added. The whole parts make 999999 and the cents
    // .54 + .28 + .09 + .09 make 1.00, so the exact sum is 1000000.
    for (double share : shares) {
        binary += share;
        exact += fromDouble(share);
    }
    // Shows that these shares do fall short in binary; without that the exact checks below would
    // prove nothing about the difference.
    EXPECT_LT(binary, 1000000.0);
    EXPECT_EQ(exact, Decimal(1000000));
    EXPECT_TRUE(exact >= Decimal(1000000));
    EXPECT_EQ(exact.toDouble(), 1000000.0);
    EXPECT_EQ(dec("0.1") + dec("0.2"), dec("0.3"));
    EXPECT_EQ(dec("100") - dec("0.01"), dec("99.99"));
    EXPECT_EQ((dec("1.5") * dec("-2.25")).toString(), QStringLiteral("-3.375"));
    EXPECT_EQ(dec("1500") * dec("8"), Decimal(12000));
}

TEST(Decimal, ComparesAndTellsItsSign)
{
    EXPECT_LT(dec("999999.99"), Decimal(1000000));
    EXPECT_GT(dec("250000.00"), dec("249999.999"));
    // Equality goes by value, not by the number of decimals written.
    EXPECT_EQ(dec("12.50"), dec("12.5"));
    EXPECT_EQ(dec("-0.00").sign(), 0);
    EXPECT_EQ(dec("-0.01").sign(), -1);
    EXPECT_EQ(dec("0.01").sign(), 1);
    EXPECT_TRUE((dec("10.10") - dec("10.1")).isZero());
    EXPECT_EQ(dec("-5").abs(), Decimal(5));
}

TEST(Decimal, RoundsOnItsDigits)
{
    using R = decimaltext::Rounding;
    struct Case {
        const char *value;
        int places;
        R rounding;
        const char *expected;
    };
    // Ties to even look at the last digit kept: 2.665 stays at 2.66 because 6 is even, while 2.675
    // goes up to 2.68 because 7 is odd. In 99.995 the carry runs through all the nines and prints
    // as 100, without decimals.
    const Case cases[] = {
        {"2.675", 2, R::HalfAwayFromZero, "2.68"},
        {"2.665", 2, R::HalfToEven, "2.66"},
        {"2.675", 2, R::HalfToEven, "2.68"},
        {"-2.5", 0, R::HalfAwayFromZero, "-3"},
        {"-2.5", 0, R::HalfToEven, "-2"},
        {"1006000.5", 0, R::HalfToEven, "1006000"},
        {"1006001.5", 0, R::HalfToEven, "1006002"},
        {"2333.33333333333", 2, R::HalfToEven, "2333.33"},
        {"99.995", 2, R::HalfToEven, "100"},
        {"1.99", 1, R::TowardZero, "1.9"},
        {"12.5", 2, R::HalfToEven, "12.5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dec(c.value).rounded(c.places, c.rounding).toString(), QString::fromLatin1(c.expected)) << c.value;
    // Unlike the printed text, which drops trailing zeros, the digits are filled up to the places
    // asked for, so 12.5 gives the fraction 50.
    const decimaltext::Decimal digits = dec("12.5").digits(2);
    EXPECT_EQ(digits.whole, QStringLiteral("12"));
    EXPECT_EQ(digits.fraction, QStringLiteral("50"));
}

TEST(Decimal, ReadsNumeralsAndRowValues)
{
    EXPECT_EQ(dec(" -1234.50 ").toString(), QStringLiteral("-1234.5"));
    EXPECT_EQ(dec(".5").toString(), QStringLiteral("0.5"));
    EXPECT_EQ(dec("+7").toString(), QStringLiteral("7"));
    // Neither a comma nor an exponent is read, and a numeral of twenty digits is refused for its
    // size, not cut short.
    for (const char *bad : {"", "-", ".", "1,5", "1e3", "12a", "1.2.3", "12345678901234567890"})
        EXPECT_FALSE(Decimal::fromText(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(*Decimal::fromVariant(QVariant(qlonglong(40000))), Decimal(40000));
    EXPECT_EQ(*Decimal::fromVariant(QVariant(10000.25)), dec("10000.25"));
    EXPECT_EQ(*Decimal::fromVariant(QVariant(QStringLiteral("30000.00"))), Decimal(30000));
    EXPECT_FALSE(Decimal::fromVariant(QVariant()));
    // A typed null has a type but no value, and QVariant would convert it to 0. Refusing it keeps
    // a missing amount from counting as zero.
    EXPECT_FALSE(Decimal::fromVariant(QVariant(QMetaType(QMetaType::Double))));
    EXPECT_FALSE(Decimal::fromVariant(QVariant(QStringLiteral("abc"))));
}

TEST(Decimal, AProductBeyondEighteenDigitsKeepsItsLeadingOnes)
{
    // 15 significant digits times 15: the last decimals round off, the value stays.
    const Decimal third = dec("0.333333333333333");
    EXPECT_EQ((third * dec("3")).toString(), QStringLiteral("0.999999999999999"));
    // The exact product is 123456789246.912789123456; seven of its twelve decimals are kept.
    EXPECT_EQ((dec("123456789.123456") * dec("1000.000001")).toString(), QStringLiteral("123456789246.9127891"));
    // A whole part that does not fit is refused, never wrapped around.
    EXPECT_FALSE(Decimal::product(dec("999999999999"), dec("999999999999")));
    // The operator throws where the named function returns nothing, so code that can handle an
    // overflow calls the function.
    EXPECT_THROW(dec("999999999999") * dec("999999999999"), AppError);
    EXPECT_TRUE(Decimal::sum(dec("999999999999999999"), dec("0.5")));
    // Both operands can be read by themselves; only their sum, 10000000000000000000, is too large.
    EXPECT_FALSE(Decimal::sum(dec("9000000000000000000"), dec("1000000000000000000")));
}

} // namespace tallyhost
