#pragma once

#include "platform/decimaltext.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <optional>

namespace tallyhost {

// An exact decimal number: a whole count of units of ten to the power of minus `places`. Every
// decision the service takes on an amount (a stamp-duty band, a sign, a total compared with zero, the
// rounding that feeds the words) is taken on one of these, never on a binary double, so four shares
// that add up to 1,000,000.00 are 1,000,000.00 and not 999,999.9999999999.
//
// Amounts reach the service as doubles (the ODBC driver hands a numeric column over as one, and the
// report engine computes in them). Such a double stands for the decimal it reads as to 15 significant
// digits, the precision a double keeps of any decimal: fromDouble() gives that decimal back, and
// toDouble() the double nearest to a decimal, so a decimal survives the trip both ways.
//
// Sums and differences are exact; a product keeps every digit while it has at most 18, and beyond that
// is rounded (half to even) on its last decimals. Only a whole part beyond 18 digits does not fit:
// the checked functions give nothing then, the operators throw AppError (an amount no document can
// hold ends its print).
class Decimal {
public:
    constexpr Decimal() = default;
    constexpr Decimal(int whole) : m_units(whole) {}
    // A double is read by fromDouble(), never converted by accident.
    Decimal(double) = delete;

    // The decimal a double stands for; nothing for not-a-number, an infinity or a magnitude of 10^18
    // or more.
    static std::optional<Decimal> fromDouble(double value);
    // A numeral as PostgreSQL and the workstations write one without grouping: an optional sign,
    // digits, an optional "." and decimals ("-1234.50", ".5"); blanks around it allowed. Nothing for
    // anything else, or for more than 18 digits before the point.
    static std::optional<Decimal> fromText(QStringView text);
    // A value of a row or a parameter: a number, or a text holding a numeral. Nothing for a null and
    // for anything else.
    static std::optional<Decimal> fromVariant(const QVariant &value);

    // Checked arithmetic: nothing when the whole part of the result does not fit.
    static std::optional<Decimal> sum(const Decimal &a, const Decimal &b);
    static std::optional<Decimal> difference(const Decimal &a, const Decimal &b);
    static std::optional<Decimal> product(const Decimal &a, const Decimal &b);

    Decimal operator+(const Decimal &other) const;
    Decimal operator-(const Decimal &other) const;
    Decimal operator*(const Decimal &other) const;
    Decimal operator-() const;
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }
    Decimal &operator-=(const Decimal &other) { return *this = *this - other; }

    std::strong_ordering operator<=>(const Decimal &other) const;
    bool operator==(const Decimal &other) const { return (*this <=> other) == 0; }

    // -1, 0 or 1.
    int sign() const { return m_units < 0 ? -1 : (m_units > 0 ? 1 : 0); }
    bool isZero() const { return m_units == 0; }
    Decimal abs() const { return m_units < 0 ? -*this : *this; }

    // Rounded to `places` decimals (0 to 18) by the rule given: 2.675 to two places is 2.68 half away
    // from zero, 2.665 is 2.66 half to even.
    Decimal rounded(int places, decimaltext::Rounding rounding) const;

    // The nearest double (what the engine and the design parameters compute with).
    double toDouble() const;
    // A plain numeral without trailing zeros: "-1234.5", "1000000", "0".
    QString toString() const;
    // The magnitude's digits as the rounding and spelling helpers of decimaltext take them: the whole
    // part and exactly `places` decimals (fewer places than the value has are rounded half to even).
    decimaltext::Decimal digits(int places) const;

private:
    static constexpr int kMaxPlaces = 18;
    constexpr Decimal(qint64 units, int places) : m_units(units), m_places(places) {}
    // The value of a wide count of units at `places`, with trailing zeros taken off and, where it has
    // more than fits, its last decimals rounded half to even; nothing when its whole part does not fit.
    static std::optional<Decimal> fit(__int128 units, int places);

    qint64 m_units = 0;
    int m_places = 0; // 0 to kMaxPlaces; never a trailing zero in the units when above 0
};

} // namespace tallyhost
