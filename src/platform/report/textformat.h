#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace tallyhost::report::textformat {

// The one place where printed numbers and dates get their look: "," groups thousands, "." stands
// before decimals, and day and month names are Indonesian, as the workstations are set up.

// A number by a pattern such as "##,##0.00", "#,##0", "0.#0" or "0": "0" is a digit always shown,
// "#" a digit shown only where the value has one, "," asks for grouping, "." starts the decimals.
// Rounds half away from zero, as report writers do. An empty pattern gives the default look.
QString number(double value, const QString &pattern = QString());

// A date or time by a pattern of d, dd, ddd, dddd, M, MM, MMM, MMMM, yy, yyyy, H, HH, h, hh, mm,
// ss, AP/ap; text between single quotes is kept. MMMM and dddd give Indonesian names.
QString dateTime(const QDateTime &value, const QString &pattern);
QString date(const QDate &value, const QString &pattern);

// 1 = "Januari" .. 12 = "Desember"; 1 = "Senin" (Monday) .. 7 = "Minggu". Empty when out of range.
QString monthName(int month);
QString shortMonthName(int month);
QString dayName(int dayOfWeek);
QString shortDayName(int dayOfWeek);

// Any value as a report prints it when its object names no pattern: whole numbers without decimals,
// others with two; dates as "dd/MM/yyyy", with " HH:mm" when the time is not midnight; a null empty.
QString defaultText(const QVariant &value);

// A value by an object's pattern: a number pattern for numbers, a date pattern for dates; a pattern
// that does not fit the value's kind is ignored.
QString formatted(const QVariant &value, const QString &numberPattern, const QString &datePattern);

// True when the value reads as a number (a double, an integer, or a text holding a numeral).
bool toNumber(const QVariant &value, double *out);

} // namespace tallyhost::report::textformat
