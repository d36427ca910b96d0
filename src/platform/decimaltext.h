#pragma once

#include <QString>

namespace tallyhost::decimaltext {

// Rounding done on decimal digits rather than on binary doubles, so 1.005 is exactly a half. Every
// printed number of the service is rounded here: the report designs' number patterns, the amounts
// the code writes and the numerals the word spellers read.

// TowardZero cuts the digits off.
enum class Rounding { HalfAwayFromZero, HalfToEven, TowardZero };

// The one rule every printed number is rounded by, in figures and in words: a value exactly halfway
// goes to the even neighbour (2.5 to 2, 3.5 to 4; 12,345.665 to two places is 12,345.66), so the
// words a document prints always say the figure printed beside them.
inline constexpr Rounding kPrinted = Rounding::HalfToEven;

struct Decimal {
    QString whole;    // digits, at least "0"
    QString fraction; // exactly the requested number of digits
};

// Rounds the unsigned decimal text whole[.fraction] to `places` fraction digits; a carry grows the
// whole part (99.995 -> 100.00). Digits only: the caller has checked them.
Decimal round(const QString &whole, const QString &fraction, int places, Rounding rounding);

// The magnitude of a double as plain decimal text with at most 15 significant digits (never an
// exponent), split at the point.
Decimal fromDouble(double value);

// The value rounded to `places` decimals, back as a double (for formulas that go on computing).
double rounded(double value, int places, Rounding rounding);

// A number as a plain numeral: no grouping, "." before decimals, no exponent ("1500", "-12.5",
// "1000000000000000"); "0" for what is no finite number.
QString plainNumeral(double value);
// Rounded to a whole number by the rule given, as a plain numeral ("-0" never appears).
QString wholeNumeral(double value, Rounding rounding);

} // namespace tallyhost::decimaltext
