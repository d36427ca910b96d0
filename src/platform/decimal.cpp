/*
 * Holds decimal numbers exactly as a whole count of units and a number of decimal places, so 1.25
 * is 125 units at 2 places. Doubles, texts and variants are read into that form, and arithmetic is
 * worked out in 128 bits. Results then pass through fit(), which strips trailing zeros and brings
 * the count back within 64 bits, or gives nothing when whole digits would be lost. The static
 * functions hand that on as an empty optional, while the operators throw AppError. Rounding for
 * output is left to decimaltext.
 */
#include "platform/decimal.h"

#include "platform/apperror.h"

#include <cmath>
#include <limits>

namespace tallyhost {

namespace {

using Wide = __int128;

constexpr qint64 kMaxUnits = std::numeric_limits<qint64>::max();

// 10^n as a wide integer, n from 0 to 38.
Wide power(int n)
{
    // 10^38 is the largest power of ten below 2^127, hence the limit on n.
    Wide p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// 10^n exactly as a double, n from 0 to 22 (every such power is a double).
double powerAsDouble(int n)
{
    static const double table[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return table[n];
}

Wide magnitudeOf(Wide v)
{
    return v < 0 ? -v : v;
}

// The count of units divided by 10^k, rounded by the rule on the magnitude (the sign kept).
Wide dividedRounded(Wide units, int k, decimaltext::Rounding rounding)
{
    if (k <= 0)
        return units;
    const Wide divisor = power(k);
    const bool negative = units < 0;
    const Wide m = magnitudeOf(units);
    Wide q = m / divisor;
    const Wide rest = m % divisor;
    const Wide twice = rest * 2;
    if (rest != 0 && rounding != decimaltext::Rounding::TowardZero) {
        // A tie goes up when the rule is away from zero or the quotient is odd: 25 with k = 1
        // becomes 2 under HalfToEven and 3 under HalfAwayFromZero, while 35 becomes 4 under both.
        if (twice > divisor || (twice == divisor && (rounding == decimaltext::Rounding::HalfAwayFromZero || q % 2 == 1)))
            ++q;
    }
    return negative ? -q : q;
}

QString digitsOf(Wide magnitude)
{
    // The loop below would leave zero with no digit at all.
    if (magnitude == 0)
        return QStringLiteral("0");
    QString out;
    while (magnitude > 0) {
        out.prepend(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    }
    return out;
}

} // namespace

// Brings units and places to their shortest form, so 1500 units at 3 places become 15 at 1, and
// zero ends with no places. Decimals are given up to make the units fit, whole digits are not: the
// result is then empty.
std::optional<Decimal> Decimal::fit(Wide units, int places)
{
    while (places > 0 && units % 10 == 0) {
        units /= 10;
        --places;
    }
    // Decimals beyond what the units hold are rounded off in one step, never digit by digit (which
    // would round twice).
    int drop = qMax(0, places - kMaxPlaces);
    // Finds the fewest decimals to drop: 123456789012345678901 units at 2 places need 2 dropped
    // and become 1234567890123456789 at 0 places. The same units at 1 place would lose a whole
    // digit, so they are refused below.
    while (magnitudeOf(units) / power(drop) > kMaxUnits)
        ++drop;
    if (drop > places)
        return std::nullopt;
    if (drop > 0) {
        units = dividedRounded(units, drop, decimaltext::Rounding::HalfToEven);
        places -= drop;
        if (magnitudeOf(units) > kMaxUnits) // the carry of 999...9.5
            return fit(units, places);
        // Rounding can bring new trailing zeros, as when 1999 becomes 200, so the shortest form is
        // restored.
        while (places > 0 && units % 10 == 0) {
            units /= 10;
            --places;
        }
    }
    return Decimal(qint64(units), places);
}

std::optional<Decimal> Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e18)
        return std::nullopt;
    if (magnitude == 0)
        return Decimal();
    // As many decimals as leave 15 significant digits (none dropped before the point), as
    // decimaltext reads a double for printing.
    const int before = magnitude >= 1 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
    // 1234.56 has 4 digits before the point, which leaves 11 places; the scaled 123456000000000 is
    // then stripped by fit() to 123456 at 2 places.
    const int places = qMax(0, 15 - before);
    const double scaled = magnitude * powerAsDouble(places);
    if (scaled < 9007199254740992.0) { // 2^53: every whole number below it is a double
        const qint64 units = std::llround(scaled);
        // The decimal is the one whose nearest double is the value: then it is also the value rounded
        // to that many decimals.
        if (double(units) / powerAsDouble(places) == magnitude)
            return fit(value < 0 ? -Wide(units) : Wide(units), places);
    }
    // Reached when 15 digits do not give the value back, as for 0.30000000000000004, whose
    // 15-digit form is 0.3. The sign is put back afterwards.
    const decimaltext::Decimal text = decimaltext::fromDouble(value);
    std::optional<Decimal> d = fromText(text.whole + QLatin1Char('.') + text.fraction);
    if (d && value < 0)
        d = -*d;
    return d;
}

std::optional<Decimal> Decimal::fromText(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.left(point);
    const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    // Either side of the point may be missing, so ".5" and "5." are read, but "." alone is not.
    // Exponents and group separators fail the digit check below.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    for (const QStringView part : {whole, fraction})
        for (const QChar c : part)
            if (c < u'0' || c > u'9')
                return std::nullopt;
    QString wholeDigits = whole.toString();
    while (wholeDigits.size() > 1 && wholeDigits.front() == u'0')
        wholeDigits.remove(0, 1);
    // The largest unit count has 19 digits, so a longer whole part can't fit; leading zeros were
    // removed first so that they don't count.
    if (wholeDigits.size() > 19)
        return std::nullopt;
    const int places = int(qMin<qsizetype>(fraction.size(), kMaxPlaces));
    const decimaltext::Decimal cut =
        decimaltext::round(wholeDigits, fraction.toString(), places, decimaltext::Rounding::HalfToEven);
    Wide units = 0;
    for (const QChar c : cut.whole + cut.fraction)
        units = units * 10 + (c.unicode() - u'0');
    return fit(negative ? -units : units, places);
}

std::optional<Decimal> Decimal::fromVariant(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return fit(Wide(value.toLongLong()), 0);
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // An unsigned value above the signed 64-bit maximum has no decimals to give up, so fit()
        // returns nothing.
        return fit(Wide(value.toULongLong()), 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return fromText(value.toString());
    default:
        return std::nullopt;
    }
}

std::optional<Decimal> Decimal::sum(const Decimal &a, const Decimal &b)
{
    const int places = qMax(a.m_places, b.m_places);
    // Both counts are brought to the finer scale first: 1.5 + 0.25 is 150 + 25 = 175 units at 2
    // places.
    return fit(Wide(a.m_units) * power(places - a.m_places) + Wide(b.m_units) * power(places - b.m_places), places);
}

std::optional<Decimal> Decimal::difference(const Decimal &a, const Decimal &b)
{
    return sum(a, -b);
}

std::optional<Decimal> Decimal::product(const Decimal &a, const Decimal &b)
{
    // Units multiply and places add: 1.5 * 0.25 is 15 * 25 = 375 units at 3 places. Two 64-bit
    // counts can't overflow the 128-bit product.
    return fit(Wide(a.m_units) * Wide(b.m_units), a.m_places + b.m_places);
}

namespace {

Decimal orOverflow(const std::optional<Decimal> &d)
{
    if (!d)
        throw AppError(6, QStringLiteral("an amount has more than 18 digits before its decimal point"));
    return *d;
}

} // namespace

Decimal Decimal::operator+(const Decimal &other) const
{
    return orOverflow(sum(*this, other));
}

Decimal Decimal::operator-(const Decimal &other) const
{
    return orOverflow(difference(*this, other));
}

Decimal Decimal::operator*(const Decimal &other) const
{
    return orOverflow(product(*this, other));
}

Decimal Decimal::operator-() const
{
    // The least 64-bit number has no opposite; the units never hold it (fit() keeps them above it).
    return Decimal(-m_units, m_places);
}

std::strong_ordering Decimal::operator<=>(const Decimal &other) const
{
    // Units compare only at the same scale: 1.5 against 1.25 is 150 against 125, not 15 against
    // 125.
    const int places = qMax(m_places, other.m_places);
    const Wide a = Wide(m_units) * power(places - m_places);
    const Wide b = Wide(other.m_units) * power(places - other.m_places);
    return a < b ? std::strong_ordering::less : (a > b ? std::strong_ordering::greater : std::strong_ordering::equal);
}

Decimal Decimal::rounded(int places, decimaltext::Rounding rounding) const
{
    places = qBound(0, places, kMaxPlaces);
    if (places >= m_places)
        return *this;
    // The optional is never empty here: at least one digit was dropped, so the units are well
    // within 64 bits.
    return *fit(dividedRounded(m_units, m_places - places, rounding), places);
}

double Decimal::toDouble() const
{
    if (m_units > -9007199254740992LL && m_units < 9007199254740992LL)
        return double(m_units) / powerAsDouble(m_places); // both exact: one rounding, the nearest double
    // Units this large may not be exact as a double, and dividing them would round a second time;
    // reading the text rounds once.
    return toString().toDouble();
}

QString Decimal::toString() const
{
    // digits() gives the magnitude only, so the sign comes from the units.
    const decimaltext::Decimal d = digits(m_places);
    return (m_units < 0 ? QStringLiteral("-") : QString()) + d.whole
           + (d.fraction.isEmpty() ? QString() : QLatin1Char('.') + d.fraction);
}

decimaltext::Decimal Decimal::digits(int places) const
{
    // Padding keeps at least one digit before the point: 5 units at 3 places become "0005", split
    // into "0" and "005".
    const QString all = digitsOf(magnitudeOf(Wide(m_units))).rightJustified(m_places + 1, u'0');
    const QString whole = all.left(all.size() - m_places);
    const QString fraction = all.right(m_places);
    return decimaltext::round(whole, fraction, qMax(0, places), decimaltext::Rounding::HalfToEven);
}

} // namespace tallyhost
