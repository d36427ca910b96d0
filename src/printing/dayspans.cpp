#include "printing/dayspans.h"

#include "platform/apperror.h"
#include "platform/formats.h"
#include "platform/wallclock.h"

#include <QRegularExpression>
#include <QStringList>

namespace tallyhost::printing::dayspans {

namespace {

QString momentText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

TimeRange range(int fromHour, int fromMinute, int toHour, int toMinute)
{
    return {QTime(fromHour, fromMinute), QTime(toHour, toMinute)};
}

// The early morning every out-of-hours rule counts, and the afternoon from its closing time. (No
// object of this file is built before main: tables of other files take the rules while they are built.)
QList<TimeRange> outOfHours(int closingHour, int closingMinute)
{
    return {range(0, 0, 6, 59), range(closingHour, closingMinute, 23, 59)};
}

} // namespace

// Spans are wall-clock times as the database stores them, so that no daylight-saving rule of the
// machine moves a bound.
QDateTime Span::first() const
{
    return wallclock::at(day, range.from);
}

QDateTime Span::end() const
{
    // An end that covers its minute: 06:59 ends before 07:00:00, 23:59 at the next midnight.
    const QDateTime atMinute = wallclock::at(day, QTime(range.to.hour(), range.to.minute()));
    return endIncluded() ? atMinute : atMinute.addSecs(60);
}

bool Span::contains(const QDateTime &moment) const
{
    const QDateTime wallClock = wallclock::of(moment);
    return wallClock >= first() && (endIncluded() ? wallClock <= end() : wallClock < end());
}

QList<TimeRange> DayRule::rangesOf(const QDate &day) const
{
    const int weekday = day.dayOfWeek();
    if (weekday >= Qt::Saturday)
        return weekend;
    if (exception && day >= exception->first && day <= exception->last)
        return exception->weekdays;
    return weekday == Qt::Friday ? friday : mondayToThursday;
}

namespace rules {

TimeRange wholeDay()
{
    return range(0, 0, 23, 59);
}

const DayRule &standard()
{
    static const DayRule rule{QStringLiteral("standard"), {wholeDay()}, outOfHours(15, 30), outOfHours(16, 0)};
    return rule;
}

const DayRule &earlyClose()
{
    static const DayRule rule = [] {
        DayRule r = standard();
        r.name = QStringLiteral("early close");
        r.exception = DayRule::Exception{QDate(2018, 5, 17), QDate(2018, 6, 14), outOfHours(14, 0)};
        return r;
    }();
    return rule;
}

const DayRule &weekendOnly()
{
    static const DayRule rule{QStringLiteral("weekend only"), {wholeDay()}, {}, {}};
    return rule;
}

const DayRule &wholeDays()
{
    static const DayRule rule{QStringLiteral("whole days"), {wholeDay()}, {wholeDay()}, {wholeDay()}};
    return rule;
}

const DayRule &workingHours()
{
    const auto atMinute = [](int fromHour, int toHour, int toMinute) {
        return TimeRange{QTime(fromHour, 0), QTime(toHour, toMinute), TimeRange::End::AtMinute};
    };
    static const DayRule rule{QStringLiteral("working hours"), {}, {atMinute(7, 15, 30)}, {atMinute(7, 16, 0)}};
    return rule;
}

} // namespace rules

QList<QDate> daysOf(const QDate &first, const QDate &last)
{
    QList<QDate> days;
    if (!first.isValid() || !last.isValid() || last < first)
        return days;
    const qint64 count = first.daysTo(last) + 1;
    if (count > kMaxDays)
        throw AppError(AppError::InvalidArgument, QStringLiteral("the period holds more than %1 days").arg(kMaxDays));
    days.reserve(count);
    for (QDate day = first; day <= last; day = day.addDays(1))
        days << day;
    return days;
}

QList<QDate> holidaysOf(const QString &dayNumbers, const QDate &start)
{
    QList<QDate> holidays;
    if (dayNumbers.isEmpty())
        return holidays;
    static const QRegularExpression dayNumber(QStringLiteral("^\\s*(\\d{1,2})\\s*$"));
    for (const QString &item : dayNumbers.split(u',')) {
        const QRegularExpressionMatch m = dayNumber.match(item);
        const QDate day = m.hasMatch() ? QDate(start.year(), start.month(), m.captured(1).toInt()) : QDate();
        if (!day.isValid())
            throw AppError(AppError::TypeMismatch, QStringLiteral("a holiday is not a day of the period's first month"));
        holidays << day;
    }
    return holidays;
}

void SpanList::addDays(const QList<QDate> &days, const DayRule &rule)
{
    for (const QDate &day : days)
        for (const TimeRange &r : rule.rangesOf(day))
            m_spans << Span{day, r};
}

void SpanList::addHolidays(const QList<QDate> &holidays)
{
    for (const QDate &day : holidays) {
        m_spans << Span{day, rules::wholeDay()};
        m_holidays << day;
    }
}

bool SpanList::contains(const QDateTime &moment) const
{
    for (const Span &span : m_spans)
        if (span.contains(moment))
            return true;
    return false;
}

doc::Fragment condition(const SpanList &spans, const QString &timestamp)
{
    if (spans.isEmpty())
        return {QStringLiteral(" and false")};
    QStringList ranges;
    ranges.reserve(spans.spans().size());
    QDateTime earliest, latest;
    for (const Span &span : spans.spans()) {
        ranges << QStringLiteral("[\"%1\",\"%2\"%3").arg(momentText(span.first()), momentText(span.end()),
                                                           span.endIncluded() ? QStringLiteral("]") : QStringLiteral(")"));
        // The outer bound only narrows: a second past an included end keeps every row the span holds.
        const QDateTime after = span.endIncluded() ? span.end().addSecs(1) : span.end();
        if (!earliest.isValid() || span.first() < earliest)
            earliest = span.first();
        if (!latest.isValid() || after > latest)
            latest = after;
    }
    // The outer bounds let an index on the column narrow the rows; the spans go as one multirange,
    // which the database searches by halves for each row instead of trying every span of the period.
    return {QStringLiteral(" and %1 >= cast(? as timestamp) and %1 < cast(? as timestamp) and cast(? as tsmultirange) @> %1").arg(timestamp),
            {momentText(earliest), momentText(latest), u'{' + ranges.join(u',') + u'}'}};
}

doc::Fragment dayLabel(const SpanList &spans, const QString &timestamp, const QString &column,
                                  const QString &holidayLabel)
{
    QStringList holidays, names;
    for (const QDate &day : spans.holidays())
        holidays << day.toString(QStringLiteral("yyyy-MM-dd"));
    for (int weekday = Qt::Monday; weekday <= Qt::Sunday; ++weekday)
        names << u'"' + formats::dayName(weekday) + u'"';
    return {QStringLiteral("case when cast(%1 as date) = any(cast(? as date[])) then cast(? as text)"
                           " else (cast(? as text[]))[cast(extract(isodow from %1) as integer)] end as %2")
                .arg(timestamp, column),
            {u'{' + holidays.join(u',') + u'}', holidayLabel, u'{' + names.join(u',') + u'}'}};
}

} // namespace tallyhost::printing::dayspans
