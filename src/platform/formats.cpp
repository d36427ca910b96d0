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

// The magnitude rounded to `places` decimals, half away from zero on its decimal digits.
decimaltext::Decimal roundedMagnitude(double value, int places)
{
    const decimaltext::Decimal exact = decimaltext::fromDouble(value);
    return decimaltext::round(exact.whole, exact.fraction, places, decimaltext::Rounding::HalfAwayFromZero);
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

QString number(double value, const QString &pattern)
{
    if (!std::isfinite(value))
        return QString();
    QString pat = pattern;
    if (pat.isEmpty()) {
        // Whole or not as the decimal the value stands for: a sum of 0.1 + 0.2 + 0.7 is whole.
        bool whole = true;
        for (const QChar c : decimaltext::fromDouble(value).fraction)
            whole = whole && c == QLatin1Char('0');
        pat = whole ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00");
    }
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
        return pat;
    // A leading "." belongs to the digits (".00" is decimals only).
    if (first > 0 && pat.at(first - 1) == QLatin1Char('.') && (first < 2 || pat.at(first - 2) == QLatin1Char(' ')))
        --first;
    const QString prefix = pat.left(first);
    const QString suffix = pat.mid(last + 1);
    const QString core = pat.mid(first, last - first + 1);
    const qsizetype dot = core.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? core : core.left(dot);
    const QString decPart = dot < 0 ? QString() : core.mid(dot + 1);
    const bool group = intPart.contains(QLatin1Char(','));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int maxDec = int(qMin<qsizetype>(15, decPart.count(QLatin1Char('0')) + decPart.count(QLatin1Char('#'))));
    // Decimals up to the last "0" are always shown; "#" after it only where the value has a digit.
    const int minDec = int(qMin<qsizetype>(maxDec, decPart.lastIndexOf(QLatin1Char('0')) + 1));

    const decimaltext::Decimal d = roundedMagnitude(value, maxDec);
    QString whole = d.whole;
    QString decimals = d.fraction;
    while (decimals.size() > minDec && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    if (whole.size() < minInt)
        whole = whole.rightJustified(minInt, QLatin1Char('0'));
    QString out = group ? grouped(whole) : whole;
    if (!decimals.isEmpty())
        out += QLatin1Char('.') + decimals;
    if (out.isEmpty())
        out = QStringLiteral("0");
    return prefix + (value < 0 && !allZero(d) ? QStringLiteral("-") : QString()) + out + suffix;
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
