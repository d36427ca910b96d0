#pragma once

#include <QDate>
#include <QString>

namespace tallyhost::formats {

// How every printed document writes numbers and calendar names: the workstations' regional format
// groups thousands with "," and puts "." before decimals; day and month names are Indonesian. The
// report engine's number and date patterns and the code's own amounts both come from here, so a
// value prints alike whoever formats it. Numbers are rounded on their decimal digits by the rule the
// words of an amount are rounded by too (decimaltext::kPrinted), a half to the even neighbour: 1.005
// to two places is "1.00", 1.015 is "1.02", 100,000.5 to a whole number is "100,000".

// The amount rounded to `decimals` places: formatAmount(1234567.5, 2) is "1,234,567.50",
// formatAmount(-1500, 0) is "-1,500". Not-a-number and infinities give "".
QString formatAmount(double value, int decimals = 0);

// A number by a pattern such as "##,##0.00", "#,##0", "0.#0" or "0": "0" is a digit always shown,
// "#" a digit shown only where the value has one, "," asks for grouping, "." starts the decimals;
// text before and after the digits is kept ("Rp. #,##0.00"). An empty pattern gives whole numbers
// without decimals ("1,500") and others with two. Not-a-number and infinities give "".
QString number(double value, const QString &pattern = QString());

// "Senin" .. "Minggu" (Qt's day numbers, Monday = 1 .. Sunday = 7); "" out of range.
QString dayName(int dayOfWeek);
QString dayName(const QDate &date);
// "Sen" .. "Min".
QString shortDayName(int dayOfWeek);
// "Januari" .. "Desember" for 1 .. 12; "" out of range.
QString monthName(int month);
QString monthName(const QDate &date);
// "Jan" .. "Des".
QString shortMonthName(int month);

// "19 Desember 2026"; "" for an invalid date.
QString longDate(const QDate &date);
// "Sabtu, 19 Desember 2026"; "" for an invalid date.
QString dayAndLongDate(const QDate &date);

} // namespace tallyhost::formats
