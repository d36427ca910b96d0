#include "platform/report/textformat.h"

#include <QLocale>
#include <cmath>

namespace tallyhost::report::textformat {

namespace {

const char *const kMonths[] = {"Januari", "Februari", "Maret", "April", "Mei", "Juni", "Juli",
                               "Agustus", "September", "Oktober", "November", "Desember"};
const char *const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                    "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};
const char *const kDays[] = {"Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu", "Minggu"};
const char *const kShortDays[] = {"Sen", "Sel", "Rab", "Kam", "Jum", "Sab", "Min"};

QString grouped(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

QString padded(int value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString monthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(kMonths[month - 1]) : QString();
}

QString shortMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(kShortMonths[month - 1]) : QString();
}

QString dayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromLatin1(kDays[dayOfWeek - 1]) : QString();
}

QString shortDayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromLatin1(kShortDays[dayOfWeek - 1]) : QString();
}

QString number(double value, const QString &pattern)
{
    if (!std::isfinite(value))
        return QString();
    QString pat = pattern;
    if (pat.isEmpty())
        pat = value == std::floor(value) ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00");
    // Literal text before and after the digits of the pattern is kept as it stands.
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
    const int maxDec = int(decPart.count(QLatin1Char('0')) + decPart.count(QLatin1Char('#')));
    // Decimals up to the last "0" are always shown; "#" after it only where the value has a digit.
    const int minDec = int(decPart.lastIndexOf(QLatin1Char('0')) + 1);

    const bool negative = value < 0;
    const double scale = std::pow(10.0, maxDec);
    double scaled = std::round(std::fabs(value) * scale); // half away from zero
    QString digits = QString::number(scaled, 'f', 0);
    if (digits.size() <= maxDec)
        digits = digits.rightJustified(maxDec + 1, QLatin1Char('0'));
    QString whole = digits.left(digits.size() - maxDec);
    QString decimals = digits.right(maxDec);
    while (decimals.size() > minDec && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    // Leading zeros beyond what the pattern asks for go.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    if (whole.size() < minInt)
        whole = whole.rightJustified(minInt, QLatin1Char('0'));
    QString out = group ? grouped(whole) : whole;
    if (!decimals.isEmpty())
        out += QLatin1Char('.') + decimals;
    if (out.isEmpty())
        out = QStringLiteral("0");
    const bool allZero = scaled == 0;
    return prefix + (negative && !allZero ? QStringLiteral("-") : QString()) + out + suffix;
}

QString dateTime(const QDateTime &value, const QString &pattern)
{
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('\''), i + 1);
            if (end == i + 1) {
                out += QLatin1Char('\'');
                i += 2;
                continue;
            }
            out += pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < n && pattern.at(i + run) == c)
            ++run;
        const ushort u = c.unicode();
        switch (u) {
        case 'd':
            if (run == 1) out += QString::number(d.day());
            else if (run == 2) out += padded(d.day(), 2);
            else if (run == 3) out += shortDayName(d.dayOfWeek());
            else out += dayName(d.dayOfWeek());
            break;
        case 'M':
            if (run == 1) out += QString::number(d.month());
            else if (run == 2) out += padded(d.month(), 2);
            else if (run == 3) out += shortMonthName(d.month());
            else out += monthName(d.month());
            break;
        case 'y':
            if (run >= 4) out += padded(d.year(), 4);
            else out += padded(d.year() % 100, 2);
            break;
        case 'H':
            out += run >= 2 ? padded(t.hour(), 2) : QString::number(t.hour());
            break;
        case 'h': {
            const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
            out += run >= 2 ? padded(h12, 2) : QString::number(h12);
            break;
        }
        case 'm':
            out += run >= 2 ? padded(t.minute(), 2) : QString::number(t.minute());
            break;
        case 's':
            out += run >= 2 ? padded(t.second(), 2) : QString::number(t.second());
            break;
        case 'A':
        case 'a':
            if (i + 1 < n && (pattern.at(i + 1) == QLatin1Char('P') || pattern.at(i + 1) == QLatin1Char('p'))) {
                const QString ap = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
                out += u == 'a' ? ap.toLower() : ap;
                i += 2;
                continue;
            }
            out += QString(run, c);
            break;
        default:
            out += QString(run, c);
            break;
        }
        i += run;
    }
    return out;
}

QString date(const QDate &value, const QString &pattern)
{
    return dateTime(QDateTime(value, QTime(0, 0)), pattern);
}

namespace {

// Every numeric kind a row or a formula can hold.
bool isNumberType(int typeId)
{
    switch (typeId) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace

bool toNumber(const QVariant &value, double *out)
{
    if (value.isNull())
        return false;
    if (isNumberType(value.typeId())) {
        *out = value.toDouble();
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        *out = value.toBool() ? 1 : 0;
        return true;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok)
            *out = d;
        return ok;
    }
    default:
        return false;
    }
}

QString defaultText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (isNumberType(value.typeId()))
        return number(value.toDouble());
    switch (value.typeId()) {
    case QMetaType::QDate:
        return date(value.toDate(), QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dateTime(dt, dt.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                                      : QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    case QMetaType::QTime:
        return dateTime(QDateTime(QDate(2000, 1, 1), value.toTime()), QStringLiteral("HH:mm"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

QString formatted(const QVariant &value, const QString &numberPattern, const QString &datePattern)
{
    if (value.isNull())
        return QString();
    const int type = value.typeId();
    if (!numberPattern.isEmpty() && type != QMetaType::QString && type != QMetaType::QDate
        && type != QMetaType::QDateTime && type != QMetaType::QTime) {
        double d = 0;
        if (toNumber(value, &d))
            return number(d, numberPattern);
    }
    if (!datePattern.isEmpty()) {
        if (type == QMetaType::QDate)
            return date(value.toDate(), datePattern);
        if (type == QMetaType::QDateTime)
            return dateTime(value.toDateTime(), datePattern);
        if (type == QMetaType::QTime)
            return dateTime(QDateTime(QDate(2000, 1, 1), value.toTime()), datePattern);
        if (type == QMetaType::QString) {
            const QDateTime dt = QDateTime::fromString(value.toString(), Qt::ISODate);
            if (dt.isValid())
                return dateTime(dt, datePattern);
        }
    }
    return defaultText(value);
}

} // namespace tallyhost::report::textformat
