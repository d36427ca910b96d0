#pragma once

#include "printing/documents.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace tallyhost::printing::dayspans {

// The day spans of the reports that count services by the hour of the day: the out-of-hours, weekend
// and holiday fee reports, and the reports of the working hours. A print turns its period into days,
// gives each day the time ranges of a day rule (rules are data: the ranges of a weekend day, of Monday
// to Thursday, of Friday, and those of Monday to Friday inside an exception period), adds the whole
// days of the holidays its request names, and tests a timestamp against the list. The statement it
// hands the database binds the list as one multirange, so the text never grows with the period and no
// request text reaches it.
//
//     const QList<QDate> days = dayspans::daysOf(first, last);
//     dayspans::SpanList spans;
//     spans.addDays(days, dayspans::rules::earlyClose());
//     spans.addHolidays(dayspans::holidaysOf(request.holidays, first));
//     statement.append(dayspans::condition(spans, "pp.tglpelayanan"));

// A time range of a day. Both ends are written to the minute. By default the last minute is covered
// whole, so a range ending at 06:59 holds 06:59:30 (it ends before 07:00:00) and `to` 23:59 runs to the
// day's end. A range that ends at the minute holds its end's zero second and nothing after it: 15:30
// holds 15:30:00, not 15:30:01 (the working hours of a day are told so).
struct TimeRange {
    enum class End { CoversMinute, AtMinute };
    QTime from;
    QTime to;
    End end = End::CoversMinute;
};

// One day and one range on it.
struct Span {
    QDate day;
    TimeRange range;
    // The first moment the span holds, and its end: the first moment after it for a range that covers
    // its last minute, its last moment for one that ends at the minute (endIncluded).
    QDateTime first() const;
    QDateTime end() const;
    bool endIncluded() const { return range.end == TimeRange::End::AtMinute; }
    bool contains(const QDateTime &moment) const;
};

// The ranges a rule gives each kind of day. Days inside the exception period (both ends included)
// take its ranges from Monday to Friday; weekends keep theirs.
struct DayRule {
    QString name;
    QList<TimeRange> weekend;          // Saturday and Sunday
    QList<TimeRange> mondayToThursday;
    QList<TimeRange> friday;
    struct Exception {
        QDate first;
        QDate last;
        QList<TimeRange> weekdays;
    };
    std::optional<Exception> exception = std::nullopt;

    QList<TimeRange> rangesOf(const QDate &day) const;
};

// The rules the fee reports use.
namespace rules {
// The whole day, 00:00 to 23:59.
TimeRange wholeDay();
// Weekends whole; Monday to Thursday 00:00-06:59 and 15:30-23:59; Friday 00:00-06:59 and 16:00-23:59.
const DayRule &standard();
// The standard rule, but Monday to Friday of the early-close period (17 May to 14 June 2018)
// 00:00-06:59 and 14:00-23:59.
const DayRule &earlyClose();
// Weekends whole, no weekday.
const DayRule &weekendOnly();
// Every day whole.
const DayRule &wholeDays();
// The working hours, both ends included to the second: Monday to Thursday 07:00-15:30, Friday
// 07:00-16:00, no weekend; a holiday on a weekday is a working day.
const DayRule &workingHours();
} // namespace rules

// The most days a period may hold (the day counter of the reports is a 16-bit number).
constexpr int kMaxDays = 32767;

// The days from first to last, both included; none when last lies before first. A period longer
// than kMaxDays days throws AppError.
QList<QDate> daysOf(const QDate &first, const QDate &last);

// The holidays a request names: day numbers of the start date's month joined by ",", such as "17,18"
// (blanks around an item allowed). Each item must be a day of that month: "31" in April, "", "x" or
// "1.5" throws AppError naming no value. An empty text names none.
QList<QDate> holidaysOf(const QString &dayNumbers, const QDate &start);

// The spans of one print, in the order they were added; a span may stand twice. A timestamp belongs
// when any span holds it.
class SpanList {
public:
    // Each day's ranges by the rule.
    void addDays(const QList<QDate> &days, const DayRule &rule);
    // Each holiday whole; the holidays also label their services (isHoliday).
    void addHolidays(const QList<QDate> &holidays);

    bool isEmpty() const { return m_spans.isEmpty(); }
    const QList<Span> &spans() const { return m_spans; }
    const QList<QDate> &holidays() const { return m_holidays; }

    bool contains(const QDateTime &moment) const;
    bool isHoliday(const QDate &day) const { return m_holidays.contains(day); }

private:
    QList<Span> m_spans;
    QList<QDate> m_holidays;
};

// " and <timestamp> lies in a span": the spans bound as one multirange of timestamps with the period's
// outer bounds beside them, so the database can use an index on the column and then find each row's
// span by halves. An empty list keeps no row.
doc::Fragment condition(const SpanList &spans, const QString &timestamp);

// "<label> as <column>": the holiday label for a timestamp on a holiday of the list, otherwise the
// Indonesian name of its day ("Senin" .. "Minggu", the names every document prints).
doc::Fragment dayLabel(const SpanList &spans, const QString &timestamp, const QString &column,
                       const QString &holidayLabel);

} // namespace tallyhost::printing::dayspans
