/*
 * Works on numbers as strings of decimal digits, so a rounding decision never sees binary error.
 * fromDouble() turns a magnitude into digits and round() cuts or raises them. The functions that
 * take a double keep its sign aside and put it back only when the resulting digits are not all
 * zero. Nothing is kept between calls.
 */
#include "platform/decimaltext.h"

#include <cmath>

namespace tallyhost::decimaltext {

Decimal round(const QString &wholeIn, const QString &fractionIn, int places, Rounding rounding)
{
    QString whole = wholeIn.isEmpty() ? QStringLiteral("0") : wholeIn;
    QString fraction = fractionIn;
    // Padding guarantees that `kept` has exactly `places` digits; a fraction that needed it leaves
    // `rest` empty, so nothing is rounded.
    while (fraction.size() < places)
        fraction += QLatin1Char('0');
    const QString kept = fraction.left(places);
    const QString rest = fraction.mid(places);
    bool up = false;
    if (!rest.isEmpty() && rounding != Rounding::TowardZero) {
        const QChar next = rest.at(0);
        bool beyond = false;
        for (qsizetype i = 1; i < rest.size(); ++i)
            beyond = beyond || rest.at(i) != QLatin1Char('0');
        if (next > QLatin1Char('5') || (next == QLatin1Char('5') && beyond))
            up = true;
        else if (next == QLatin1Char('5')) {
            if (rounding == Rounding::HalfAwayFromZero) {
                up = true;
            } else {
                // Half to even looks at the last digit kept, which comes from the whole part when
                // `places` is 0. 2.665 to two places gives "266", even, and stays 2.66; 2.675
                // gives "267", odd, and becomes 2.68.
                const QString all = whole + kept;
                up = (all.back().digitValue() % 2) == 1;
            }
        }
    }
    QString digits = whole + kept;
    if (up) {
        qsizetype i = digits.size() - 1;
        // Nines turn to zeros until a digit can take the carry. 99.995 to two places runs "9999"
        // to "0000", gains a leading 1, and the split from the right yields 100 and 00.
        for (; i >= 0; --i) {
            if (digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
    }
    Decimal d;
    d.whole = digits.left(digits.size() - places);
    d.fraction = digits.right(places);
    while (d.whole.size() > 1 && d.whole.front() == QLatin1Char('0'))
        d.whole.remove(0, 1);
    if (d.whole.isEmpty())
        d.whole = QStringLiteral("0");
    return d;
}

// The sign is dropped, and the value must be finite: the callers below test that first. 1234.5 has
// 4 digits before the point, so it is written with 11 decimals and then loses its trailing zeros.
Decimal fromDouble(double value)
{
    const double magnitude = std::abs(value);
    const int before = magnitude >= 1 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
    const QString text = QString::number(magnitude, 'f', qMax(0, 15 - before));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    Decimal d;
    d.whole = point < 0 ? text : text.left(point);
    d.fraction = point < 0 ? QString() : text.mid(point + 1);
    while (d.fraction.endsWith(QLatin1Char('0')))
        d.fraction.chop(1);
    return d;
}

namespace {

bool isZero(const Decimal &d)
{
    if (d.whole != QLatin1String("0"))
        return false;
    for (const QChar c : d.fraction)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

} // namespace

double rounded(double value, int places, Rounding rounding)
{
    if (!std::isfinite(value))
        return value;
    // The clamp keeps `places` from going negative, which round() could not split by.
    places = qBound(0, places, 15);
    const Decimal exact = fromDouble(value);
    const Decimal r = round(exact.whole, exact.fraction, places, rounding);
    const QString text = r.whole + (r.fraction.isEmpty() ? QString() : QLatin1Char('.') + r.fraction);
    const double magnitude = text.toDouble();
    return value < 0 && magnitude != 0 ? -magnitude : magnitude;
}

QString plainNumeral(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const Decimal d = fromDouble(value);
    const QString sign = value < 0 && !isZero(d) ? QStringLiteral("-") : QString();
    return sign + d.whole + (d.fraction.isEmpty() ? QString() : QLatin1Char('.') + d.fraction);
}

QString wholeNumeral(double value, Rounding rounding)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const Decimal exact = fromDouble(value);
    const Decimal whole = round(exact.whole, exact.fraction, 0, rounding);
    // The sign is judged after rounding: -0.4 half to even gives "0", -2.5 gives "-2".
    return (value < 0 && !isZero(whole) ? QStringLiteral("-") : QString()) + whole.whole;
}

} // namespace tallyhost::decimaltext
