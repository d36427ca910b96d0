#pragma once

// The conditions the finance documents add to their statements beside the shared ones of
// printing/reportfilters.h (ids, departments by a value map): windows of moments whose last day is
// kept whole, text keys, the executive rooms. Each is " and ..." with its values bound, or nothing
// for an empty request value.

#include "printing/reportfilters.h"

namespace tallyhost::management::conditions {

using printing::reportfilters::Statement;

// A statement of SQL whose finance codes ("{guarantorPayment}", financecodes.h) are expanded.
Statement finance(const char *sql);

// The column in the period of the request's first and last moment (printing/periodbounds.h): a last
// moment written as a day keeps that whole day, one written with a time of day its whole minute. A
// bound that is no date throws AppError naming it.
Statement window(const QString &column, const QString &from, const QString &to);

// The column on the days of the first to the last date, the whole last day: [first, last + 1 day).
Statement days(const QString &column, const QString &first, const QString &last);

// The column equals the text when one is given.
Statement textIfGiven(const QString &column, const QString &value);

// The room's executive mark: none for an empty flag, marked rooms for exactly "true", unmarked rooms
// for any other text.
Statement executiveIfGiven(const QString &column, const QString &flag);

// The department values of the finance documents, as maps for reportfilters::mapValue:
namespace departments {
// An out-patient journal's: empty for every department, 18 for every one but the in-patient
// department, any other number for that department.
printing::reportfilters::ValueMap outpatient();
// An in-patient journal's: empty for every department, any other value for the in-patient one.
printing::reportfilters::ValueMap inpatientWhenGiven();
} // namespace departments

} // namespace tallyhost::management::conditions
