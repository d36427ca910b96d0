#include "platform/report/textformat.h"

#include "platform/wallclock.h"

#include <cmath>

namespace tallyhost::report::textformat {

namespace {

QString padded(int value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

} // namespace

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
            else if (run == 3) out += formats::shortDayName(d.dayOfWeek());
            else out += formats::dayName(d.dayOfWeek());
            break;
        case 'M':
            if (run == 1) out += QString::number(d.month());
            else if (run == 2) out += padded(d.month(), 2);
            else if (run == 3) out += formats::shortMonthName(d.month());
            else out += formats::monthName(d.month());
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
    // The day's start as the wall clock reads it: a zone whose clocks go forward at midnight has no
    // local midnight that day.
    return dateTime(wallclock::at(value), pattern);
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

QString formatted(const QVariant &value, const QString &numberPattern, const QString &datePattern, bool *byPattern)
{
    if (byPattern)
        *byPattern = true;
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
    if (byPattern)
        *byPattern = false;
    return defaultText(value);
}

} // namespace tallyhost::report::textformat
