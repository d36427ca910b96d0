/*
 * Turns the dates of a request into a period that includes its first moment and excludes its end,
 * so that adjoining periods neither overlap nor leave a gap. The factories build the two bounds,
 * and contains and condition apply the same test in code and in SQL.
 */
#include "printing/periodbounds.h"

#include "platform/apperror.h"
#include "platform/wallclock.h"
#include "printing/reporttexts.h"

namespace tallyhost::printing {

namespace {

// Moments are compared as the wall clock writes them: no time zone, no daylight saving.
QDateTime moment(const QDate &day, const QTime &time = QTime(0, 0))
{
    return wallclock::at(day, time);
}

QDateTime read(const QString &text, const char *what)
{
    const std::optional<QDateTime> value = reporttexts::readDateTime(text);
    if (!value)
        throw AppError(AppError::TypeMismatch, QStringLiteral("the %1 of the period is not a date").arg(QLatin1String(what)));
    return moment(value->date(), value->time());
}

// A request text that names a time of day, not only a day.
bool hasTimeOfDay(const QString &text)
{
    return text.contains(u':');
}

} // namespace

PeriodBounds PeriodBounds::fromRequest(const QString &first, const QString &last)
{
    const QDateTime from = read(first, "first moment");
    const QDateTime to = read(last, "last moment");
    // Decided on the text, as a parsed day without a time also reads as midnight. "2024-01-31"
    // ends at 2024-02-01 00:00, but "2024-01-31 00:00" ends at 00:01 that day.
    if (!hasTimeOfDay(last))
        return {from, moment(to.date().addDays(1))};
    // The last minute counts whole: 10:15:30 is cut to 10:15 and the period ends at 10:16.
    const QTime minute(to.time().hour(), to.time().minute());
    return {from, moment(to.date(), minute).addSecs(60)};
}

PeriodBounds PeriodBounds::wholeDays(const QDate &first, const QDate &last)
{
    return {moment(first), moment(last.addDays(1))};
}

PeriodBounds PeriodBounds::wholeDaysOf(const QString &first, const QString &last)
{
    // Times of day in the texts are dropped, unlike in fromRequest.
    return wholeDays(read(first, "first day").date(), read(last, "last day").date());
}

PeriodBounds PeriodBounds::month(const QDate &day)
{
    const QDate first(day.year(), day.month(), 1);
    return {moment(first), moment(first.addMonths(1))};
}

bool PeriodBounds::contains(const QDateTime &at) const
{
    const QDateTime wall = moment(at.date(), at.time());
    return wall >= m_first && wall < m_end;
}

QVariantList PeriodBounds::values() const
{
    const QString form = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
    return {m_first.toString(form), m_end.toString(form)};
}

doc::Fragment PeriodBounds::condition(const QString &column) const
{
    // Begins with " and ", so it must follow another condition; the values bind in the order
    // first, end.
    return {QStringLiteral(" and %1 >= cast(? as timestamp) and %1 < cast(? as timestamp)").arg(column), values()};
}

} // namespace tallyhost::printing
