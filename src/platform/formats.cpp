#include "platform/formats.h"

#include "platform/decimaltext.h"

#include <cmath>

namespace tallyhost::formats {

namespace {

// Qt's numbering: Monday first.
const char *const kDays[] = {"Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu", "Minggu"};
const char *const kShortDays[] = {"Sen", "Sel", "Rab", "Kam", "Jum", "Sab", "Min"};
const char *const kMonths[] = {"Januari", "Februari", "Maret", "April", "Mei", "Juni", "Juli",
                               "Agustus", "September", "Oktober", "November", "Desember"};
const char *const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun", "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};

QString grouped(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

bool allZero(const decimaltext::Decimal &d)
{
    for (const QString *part : {&d.whole, &d.fraction})
        for (const QChar c : *part)
            if (c != QLatin1Char('0'))
                return false;
    return true;
}

// The magnitude rounded to `places` decimals on its decimal digits, as every printed number is.
decimaltext::Decimal roundedMagnitude(double value, int places)
{
    const decimaltext::Decimal exact = decimaltext::fromDouble(value);
    return decimaltext::round(exact.whole, exact.fraction, places, decimaltext::kPrinted);
}

} // namespace

QString formatAmount(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    decimals = qBound(0, decimals, 9);
    const decimaltext::Decimal d = roundedMagnitude(value, decimals);
    return (value < 0 && !allZero(d) ? QStringLiteral("-") : QString()) + grouped(d.whole)
           + (decimals > 0 ? QLatin1Char('.') + d.fraction : QString());
}

namespace {

// Whole or not as the decimal the value stands for: a sum of 0.1 + 0.2 + 0.7 is whole.
bool standsWhole(double value)
{
    if (value == std::floor(value))
        return true;
    for (const QChar c : decimaltext::fromDouble(value).fraction)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// A number pattern as number() reads it.
struct Pattern {
    QString text;
    bool digits = false; // false: no "#" or "0" in it, the pattern is the text
    QString prefix, suffix;
    bool group = false;
    int minInt = 0, maxDec = 0, minDec = 0;
};

Pattern readPattern(const QString &pat)
{
    Pattern p;
    p.text = pat;
    // The digits part runs from the first to the last "#" or "0"; what stands around it is literal.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < pat.size(); ++i) {
        const QChar c = pat.at(i);
        if (c == QLatin1Char('#') || c == QLatin1Char('0')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return p;
    p.digits = true;
    // A leading "." belongs to the digits (".00" is decimals only).
    if (first > 0 && pat.at(first - 1) == QLatin1Char('.') && (first < 2 || pat.at(first - 2) == QLatin1Char(' ')))
        --first;
    p.prefix = pat.left(first);
    p.suffix = pat.mid(last + 1);
    const QString core = pat.mid(first, last - first + 1);
    const qsizetype dot = core.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? core : core.left(dot);
    const QString decPart = dot < 0 ? QString() : core.mid(dot + 1);
    p.group = intPart.contains(QLatin1Char(','));
    p.minInt = int(intPart.count(QLatin1Char('0')));
    p.maxDec = int(qMin<qsizetype>(15, decPart.count(QLatin1Char('0')) + decPart.count(QLatin1Char('#'))));
    // Decimals up to the last "0" are always shown; "#" after it only where the value has a digit.
    p.minDec = int(qMin<qsizetype>(p.maxDec, decPart.lastIndexOf(QLatin1Char('0')) + 1));
    return p;
}

// The pattern read last, kept: a report formats thousands of values by its few patterns.
const Pattern &patternOf(const QString &pat)
{
    thread_local Pattern last;
    thread_local bool known = false;
    if (!known || !((pat.constData() == last.text.constData() && pat.size() == last.text.size()) || pat == last.text)) {
        last = readPattern(pat);
        known = true;
    }
    return last;
}

// A whole number below 10^15 by its pattern (of at most 40 leading zeros), as the general path writes
// it: its digits are the integer's own and every decimal is a zero.
QString wholeByPattern(double value, quint64 magnitude, const Pattern &p)
{
    char16_t digits[24];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const bool zero = n == 1 && digits[0] == u'0';
    // digits[] holds the whole part backwards; "0" alone is no digit where the pattern asks for none.
    int wholeDigits = zero && p.minInt == 0 ? 0 : n;
    const int padded = qMax(wholeDigits, p.minInt);
    char16_t out[96];
    int at = 0;
    for (int i = 0; i < padded; ++i) {
        if (p.group && i > 0 && (padded - i) % 3 == 0)
            out[at++] = u',';
        const int fromRight = padded - 1 - i;
        out[at++] = fromRight < wholeDigits ? digits[fromRight] : u'0';
    }
    if (p.minDec > 0) {
        out[at++] = u'.';
        for (int i = 0; i < p.minDec; ++i)
            out[at++] = u'0';
    }
    if (at == 0)
        out[at++] = u'0';
    QString text;
    const bool negative = value < 0 && !zero;
    text.reserve(p.prefix.size() + (negative ? 1 : 0) + at + p.suffix.size());
    text += p.prefix;
    if (negative)
        text += QLatin1Char('-');
    text += QStringView(out, at);
    text += p.suffix;
    return text;
}

} // namespace

QString number(double value, const QString &pattern)
{
    if (!std::isfinite(value))
        return QString();
    static const QString wholes = QStringLiteral("#,##0"), withDecimals = QStringLiteral("#,##0.00");
    const QString &pat = !pattern.isEmpty() ? pattern : standsWhole(value) ? wholes : withDecimals;
    const Pattern &p = patternOf(pat);
    if (!p.digits)
        return pat;
    const double magnitude = std::abs(value);
    if (magnitude < 1e15 && magnitude == std::floor(magnitude) && p.minInt <= 40)
        return wholeByPattern(value, quint64(magnitude), p);

    const decimaltext::Decimal d = roundedMagnitude(value, p.maxDec);
    QString whole = d.whole;
    QString decimals = d.fraction;
    while (decimals.size() > p.minDec && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (whole == QLatin1String("0") && p.minInt == 0)
        whole.clear();
    if (whole.size() < p.minInt)
        whole = whole.rightJustified(p.minInt, QLatin1Char('0'));
    QString out = p.group ? grouped(whole) : whole;
    if (!decimals.isEmpty())
        out += QLatin1Char('.') + decimals;
    if (out.isEmpty())
        out = QStringLiteral("0");
    return p.prefix + (value < 0 && !allZero(d) ? QStringLiteral("-") : QString()) + out + p.suffix;
}

QString dayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromLatin1(kDays[dayOfWeek - 1]) : QString();
}

QString dayName(const QDate &date)
{
    return date.isValid() ? dayName(date.dayOfWeek()) : QString();
}

QString shortDayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromLatin1(kShortDays[dayOfWeek - 1]) : QString();
}

QString monthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(kMonths[month - 1]) : QString();
}

QString monthName(const QDate &date)
{
    return date.isValid() ? monthName(date.month()) : QString();
}

QString shortMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(kShortMonths[month - 1]) : QString();
}

QString longDate(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QString::number(date.day()) + QLatin1Char(' ') + monthName(date) + QLatin1Char(' ')
           + QString::number(date.year());
}

QString dayAndLongDate(const QDate &date)
{
    return date.isValid() ? dayName(date) + QStringLiteral(", ") + longDate(date) : QString();
}

} // namespace tallyhost::formats
