#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace tallyhost::registration::texts {

// The small rules by which the registration desk's documents turn values into what they print.

// A value as the workstation writes a date and time ("19/12/2026 08:05", the time left out at
// midnight); "-" for a null.
QString dateTimeOrDash(const QVariant &value);

// A date as "dd/MM/yyyy" ("-" for a null or a value that holds no date). A text the database wrote
// as "DD-MM-YYYY" is read as day, month and year, so the day always comes first.
QString dayMonthYear(const QVariant &value);

// A date as the insurer's letters write it: two-digit day, the Indonesian month name, the year
// ("09 Januari 2027"); "-" for a null.
QString longDateOrDash(const QVariant &value);

// The hour without a leading zero and the minutes ("7:05", "14:30"); "-" for a null.
QString hourMinuteOrDash(const QVariant &value);

// A patient label printer whose name holds "ZT410" after its first character (in any letter case)
// takes the two-label layout; a name that begins with it, or no name, takes the four-label one.
bool isZebraLabelPrinter(const QString &printerName);

// The medical record number written into the eight boxes of the consent: one character a box, or
// two a box for a number longer than eight (sixteen characters at most); empty boxes past its end.
QStringList recordNumberBoxes(const QString &recordNumber);

// A list of service rows as a request sends it, keys joined by "|": every key is checked for the
// shape of a row key (letters, digits, "-" and "_", 64 at most), and the keys come back joined by ","
// ready to be bound as one array. An empty list or a bad key throws AppError: nothing is printed.
QString serviceRowKeys(const QString &list);

} // namespace tallyhost::registration::texts
