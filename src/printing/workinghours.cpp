#include "printing/workinghours.h"

namespace tallyhost::printing::workinghours {

bool inWindow(const QDateTime &registered)
{
    if (!registered.isValid() || registered.date().dayOfWeek() > 5)
        return false;
    const QTime time = registered.time();
    return time > QTime(7, 0) && time < QTime(13, 0);
}

QString inHoursCondition(const QString &timestamp)
{
    return QStringLiteral("(extract(isodow from %1) between 1 and 5 and extract(hour from %1) between 7 and 12)")
        .arg(timestamp);
}

QString weekdayOutsideHoursCondition(const QString &timestamp)
{
    return QStringLiteral("(extract(isodow from %1) between 1 and 5 and (extract(hour from %1) < 7 or extract(hour from %1) > 12))")
        .arg(timestamp);
}

QString weekendCondition(const QString &timestamp)
{
    return QStringLiteral("extract(isodow from %1) in (6, 7)").arg(timestamp);
}

} // namespace tallyhost::printing::workinghours
