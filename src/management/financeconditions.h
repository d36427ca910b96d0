#pragma once

// The conditions the finance documents add to their queries beside the shared ones of
// printing/reportfilters.h (ids, departments by a value map): windows of moments whose last day is
// kept whole, text keys, the executive rooms. Each is a clause " and ..." with its values bound, or
// nothing for an empty request value.

#include "printing/reportfilters.h"

namespace tallyhost::management::conditions {

// SQL whose finance codes ("{guarantorPayment}", financecodes.h) are expanded.
QString finance(const char *sql);

// The column in the period of the arguments of the first and last moment (printing/periodbounds.h): a
// last moment written as a day keeps that whole day, one written with a time of day its whole minute.
// A bound that is no date fails the print naming it.
doc::Clause window(const QString &column, const QString &from = QStringLiteral("dateFrom"), const QString &to = QStringLiteral("dateTo"));

// The column on the days of the first to the last date, the whole last day: [first, last + 1 day).
doc::Clause days(const QString &column, const QString &first = QStringLiteral("dateFrom"), const QString &last = QStringLiteral("dateTo"));

// The room's executive mark: none for an empty flag, marked rooms for exactly "true", unmarked rooms
// for any other text.
doc::Clause executiveIfGiven(const QString &column, const QString &flagArgument);

// The department values of the finance documents, as maps for reportfilters::idsByMap:
namespace departments {
// An out-patient journal's: empty for every department, 18 for every one but the in-patient
// department, any other number for that department.
printing::reportfilters::ValueMap outpatient();
// An in-patient journal's: empty for every department, any other value for the in-patient one.
printing::reportfilters::ValueMap inpatientWhenGiven();
} // namespace departments

} // namespace tallyhost::management::conditions
