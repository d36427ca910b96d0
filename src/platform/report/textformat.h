#pragma once

#include "platform/formats.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace tallyhost::report::textformat {

// How the report engine turns values into printed text. Numbers and day and month names come from
// platform/formats.h, the one place the whole service takes them from: "," groups thousands, "."
// stands before decimals, and day and month names are Indonesian.

// A number by a design's pattern ("##,##0.00", "#,##0", "0.#0", "0"); see formats::number.
inline QString number(double value, const QString &pattern = QString())
{
    return formats::number(value, pattern);
}

// A date or time by a pattern of d, dd, ddd, dddd, M, MM, MMM, MMMM, yy, yyyy, H, HH, h, hh, mm,
// ss, AP/ap; text between single quotes is kept. MMMM and dddd give Indonesian names.
QString dateTime(const QDateTime &value, const QString &pattern);
QString date(const QDate &value, const QString &pattern);

// Any value as a report prints it when its object names no pattern: whole numbers without decimals,
// others with two; dates as "dd/MM/yyyy", with " HH:mm" when the time is not midnight; a null empty.
QString defaultText(const QVariant &value);

// A value by an object's pattern: a number pattern for numbers, a date pattern for dates; a pattern
// that does not fit the value's kind is ignored. byPattern, when given, tells whether a pattern was
// applied: a text whose design gives it a pattern it cannot take (a name with a date pattern) is
// shown as the text it is.
QString formatted(const QVariant &value, const QString &numberPattern, const QString &datePattern,
                  bool *byPattern = nullptr);

// True when the value reads as a number (a double, an integer, or a text holding a numeral).
bool toNumber(const QVariant &value, double *out);

} // namespace tallyhost::report::textformat
