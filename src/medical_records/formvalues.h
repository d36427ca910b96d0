#pragma once

#include <QString>
#include <optional>

namespace tallyhost::medical_records::values {

// How the stored values of a filled form read. A combobox value is an id, "~" and the shown text
// (more "~" parts may follow); dates and times are stored as "yyyy-MM-dd HH:mm:ss".

// The shown text: between the first and the second "~" (to the end without a second); none when the
// value holds no "~".
std::optional<QString> label(const QString &value);
// The id: the text before the first "~", the whole value when it holds none.
QString idPart(const QString &value);

// The first `chars` characters read as a date and written by the pattern (Indonesian day and month
// names). A value whose first characters are no date is written whole, as stored; `read` (when given)
// says whether they were one.
QString datePart(const QString &value, int chars, const QString &pattern, bool *read = nullptr);
// The eight characters from the twelfth on read as a time of day ("14:07" reads as 14:07:00); empty
// when the value is shorter; characters that are no time as they stand.
QString timePart(const QString &value, const QString &pattern, bool *read = nullptr);
// The first `chars` characters read as a date and time; no date and time: the whole value as stored.
// A cut that ends in the separator after the minutes ("2024-03-05 14:07:") reads to the minute.
QString dateTimePart(const QString &value, int chars, const QString &pattern, bool *read = nullptr);

// The value read as a number the way a mark compares it with 1: none for a text that is no number.
std::optional<double> number(const QString &value);

} // namespace tallyhost::medical_records::values
