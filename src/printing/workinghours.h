#pragma once

#include <QDateTime>
#include <QString>

namespace tallyhost::printing::workinghours {

// The working-hours window of the fee reports: a registration lies in it when it was made on a Monday
// to Friday, strictly later than 07:00 and strictly earlier than 13:00 of its own day. The reports that
// sum fees in code test a registration time with inWindow; the fee-line lists test it in their
// statements with the fragments below, by the ISO weekday (1 Monday .. 7 Sunday) and the hour of the
// day, so a time of 07:00:00 lies in the hour 7 there.
bool inWindow(const QDateTime &registered);

// A condition on a timestamp expression: the weekday is 1 to 5 and the hour 7 to 12.
QString inHoursCondition(const QString &timestamp);
// A weekday (1 to 5) outside the hours 7 to 12.
QString weekdayOutsideHoursCondition(const QString &timestamp);
// A Saturday or Sunday, at any hour.
QString weekendCondition(const QString &timestamp);

} // namespace tallyhost::printing::workinghours
