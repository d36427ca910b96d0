#pragma once

#include <QString>

namespace tallyhost::decimaltext {

// Rounding done on decimal digits rather than on binary doubles, so 1.995 is exactly a half.

enum class Rounding { HalfAwayFromZero, HalfToEven };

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

} // namespace tallyhost::decimaltext
