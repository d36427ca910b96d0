#pragma once

#include "printing/reportfilters.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

namespace tallyhost::printing {

// The moments a report over a period covers, as its statement compares a timestamp column with
// them: from `first`, included, up to `end`, the first moment after the period, excluded. One rule
// makes them for every report: an end written as a day covers that whole day, an end written with a
// time of day covers the whole minute it names. So "2024-03-31" and "2024-03-31 23:59" both run up
// to 2024-04-01 00:00, and neither a receipt at 23:59:30 nor a service at 23:59:59.5 falls out; a
// closing at 23:00 on a bare end date is in.
//
// A statement writes "column >= cast(? as timestamp) and column < cast(? as timestamp)" (or takes
// condition()) and binds values(). The texts a report prints for its period are not made here: they
// stay as the report's own templates write them (reporttexts.h).
class PeriodBounds {
public:
    // The period from a request's texts of its first and last moment, in any form
    // reporttexts::readDateTime reads. A text that is no date throws AppError saying which bound it
    // was, never the text.
    static PeriodBounds fromRequest(const QString &first, const QString &last);
    // The whole days from the first day to the last, both included.
    static PeriodBounds wholeDays(const QDate &first, const QDate &last);
    // The same for the days of a request's texts, any time of day in them not read.
    static PeriodBounds wholeDaysOf(const QString &first, const QString &last);
    // The whole calendar month that holds the day.
    static PeriodBounds month(const QDate &day);

    QDateTime first() const { return m_first; }
    QDateTime end() const { return m_end; }
    bool contains(const QDateTime &moment) const;

    // The two values bound to "column >= ? and column < ?": the first moment and the end, written as
    // the database reads a timestamp ("2024-03-01 00:00:00.000").
    QVariantList values() const;
    // " and column >= cast(? as timestamp) and column < cast(? as timestamp)", with values() bound.
    reportfilters::Statement condition(const QString &column) const;

private:
    PeriodBounds(const QDateTime &first, const QDateTime &end) : m_first(first), m_end(end) {}

    QDateTime m_first;
    QDateTime m_end;
};

} // namespace tallyhost::printing
