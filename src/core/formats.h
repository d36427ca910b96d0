#pragma once

#include <QDate>
#include <QString>

namespace tallyhost::formats {

// How every printed document writes numbers and calendar names: the workstations' regional format
// groups thousands with "," and puts "." before decimals; day and month names are Indonesian.

// The amount rounded half away from zero to `decimals` places: formatAmount(1234567.5, 2) is
// "1,234,567.50", formatAmount(-1500, 0) is "-1,500". Not-a-number and infinities give "".
QString formatAmount(double value, int decimals = 0);

// "Minggu" .. "Sabtu" (Qt's day numbers, Monday = 1 .. Sunday = 7); "" out of range.
QString dayName(int dayOfWeek);
QString dayName(const QDate &date);
// "Januari" .. "Desember" for 1 .. 12; "" out of range.
QString monthName(int month);
QString monthName(const QDate &date);

// "19 Desember 2026"; "" for an invalid date.
QString longDate(const QDate &date);
// "Sabtu, 19 Desember 2026"; "" for an invalid date.
QString dayAndLongDate(const QDate &date);

} // namespace tallyhost::formats
