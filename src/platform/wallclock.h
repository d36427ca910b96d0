#pragma once

// Moments as a wall clock writes them: a day and a time of day, in no zone and with no daylight
// saving. The database keeps its moments so (`timestamp without time zone`), and the hospital's
// forms and reports count with them so: a bound of a day, the time between a start and an end, which
// of two moments comes first. Taken as the desk's local time instead, a moment in the hour the desk's
// zone skips when its clocks go forward would not exist (an invalid QDateTime, printed empty), and
// two moments either side of a change of its clocks would be an hour further apart or closer than
// they read. Kept as QDateTimes in UTC, which no rule of the machine shifts.

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace tallyhost::wallclock {

// The moment a day and a time of day read.
inline QDateTime at(const QDate &day, const QTime &time = QTime(0, 0))
{
    return QDateTime(day, time, Qt::UTC);
}

// The moment a QDateTime reads, whatever its zone: the day and time it shows. A local time the zone
// skips still holds the day and time it was made of.
inline QDateTime of(const QDateTime &moment)
{
    return at(moment.date(), moment.time());
}

// The moment the desk's clock reads now.
inline QDateTime now()
{
    return of(QDateTime::currentDateTime());
}

// A value of the database's reading of a moment: the local time it reads where the desk's zone has
// that time (as Qt's driver gives it), else, in the hour the zone skips, that wall-clock moment.
inline QDateTime fromDatabase(const QDate &day, const QTime &time)
{
    const QDateTime local(day, time);
    return local.isValid() || !day.isValid() || !time.isValid() ? local : at(day, time);
}

} // namespace tallyhost::wallclock
