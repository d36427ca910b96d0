/*
 * Rounds numbers on their decimal digits held as text. A double goes through fromDouble, whose two
 * parts suit the rounding function, which pads or cuts the fraction and carries through the kept
 * digits. Neither handles a sign: fromDouble drops it, so a caller that needs it must keep it.
 */
#include "core/decimaltext.h"

#include <cmath>

namespace tallyhost::decimaltext {

Decimal round(const QString &wholeIn, const QString &fractionIn, int places, Rounding rounding)
{
    QString whole = wholeIn.isEmpty() ? QStringLiteral("0") : wholeIn;
    QString fraction = fractionIn;
    while (fraction.size() < places)
        fraction += QLatin1Char('0');
    const QString kept = fraction.left(places);
    const QString rest = fraction.mid(places);
    bool up = false;
    if (!rest.isEmpty()) {
        const QChar next = rest.at(0);
        // Separates an exact half from more than a half: dropped digits "50" are a half, "501"
        // always go up.
        bool beyond = false;
        for (qsizetype i = 1; i < rest.size(); ++i)
            beyond = beyond || rest.at(i) != QLatin1Char('0');
        if (next > QLatin1Char('5') || (next == QLatin1Char('5') && beyond))
            up = true;
        else if (next == QLatin1Char('5')) {
            if (rounding == Rounding::HalfAwayFromZero) {
                up = true;
            } else {
                // Joined with the whole part so that a last digit exists even for 0 places: 2.5
                // stays 2, 3.5 becomes 4.
                const QString all = whole + kept;
                up = (all.back().digitValue() % 2) == 1;
            }
        }
    }
    QString digits = whole + kept;
    if (up) {
        qsizetype i = digits.size() - 1;
        // 9.96 to 1 place: "99" turns to "00", i ends at -1 and the prepended 1 gives "100", split
        // below into 10 and 0.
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

Decimal fromDouble(double value)
{
    const double magnitude = std::abs(value);
    // 1234.5 has 4 digits before the point, leaving 11 after it. Values below 1 count as one
    // digit, which also keeps 0 away from log10.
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

} // namespace tallyhost::decimaltext
