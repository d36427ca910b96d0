#pragma once

#include "platform/apperror.h"
#include "platform/decimal.h"
#include "platform/numberwords.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace tallyhost {
class RowSet;
namespace report {
class Report;
}
} // namespace tallyhost

namespace tallyhost::printing::texts {

// The small texts every document prints alike, whatever desk it belongs to: amounts in figures and
// in words, a column's value or its dash, today's date. A document calls these instead of composing
// the texts itself, so they read the same on every page. The letterhead is no code's: the designs
// print it from the profile parameters every report receives (reports/blocks/letterhead.json).

// ---- The hospital ----------------------------------------------------------------------------

// The city where the page is signed, "Kota, " ready for the date that follows, or the city alone.
QString hospitalCity(bool withComma = true);

// The build tag, the same text the main window's menu shows.
QString buildTag();

// ---- Column values ---------------------------------------------------------------------------

// What a column without a current row gives: the row set's own error, or "-" like a null.
enum class WithoutRow { Throws, Dash };
// The column of the current row as text, "-" when it is null.
QString textOrDash(const RowSet &rows, const QString &column, WithoutRow withoutRow = WithoutRow::Throws);

// The error a required column that is null raises; its text names the column in place of %1.
struct NullError {
    int number = AppError::TypeMismatch;
    QString text = QStringLiteral("invalid use of null: %1 is empty");
};
// The column of the current row as text. A null has no text to print: it throws AppError, naming the
// column only, so the print ends.
QString requiredText(const RowSet &rows, const QString &column, const NullError &error = {});

// A field value as a number: a number, or a numeral text; nothing for null or anything else.
std::optional<double> fieldNumber(const QVariant &value);
// A field value as the exact amount it holds (platform/decimal.h), what every sum, comparison and
// rounding of an amount is made on; 0 for a null and for anything that is no number.
Decimal toAmount(const QVariant &value);

// ---- Amounts ---------------------------------------------------------------------------------

// Two decimals with thousands grouped ("1,234.50"); a negative amount keeps its sign.
QString amountInFigures(double value);
QString amountInFigures(const Decimal &value);
// "Rp. 1,234.50".
QString rupiahInFigures(double value);
QString rupiahInFigures(const Decimal &value);

// A number as a plain numeral: no grouping, "." before decimals, no exponent ("1500", "-12.5",
// "1000000000000000"); "0" for what is no finite number.
QString plainNumber(double value);
// Rounded to a whole number, a value exactly halfway going to the even neighbour, as a plain numeral.
QString roundedHalfEven(double value);

// Words between the marks ("# " + words + " #"), and amounts in words: the one speller the designs'
// formula functions use too (platform/numberwords.h).
using numberwords::WordsRounding;
using numberwords::framed;
using numberwords::amountInWords;
using numberwords::amountInRupiahWords;

// ---- Dates -----------------------------------------------------------------------------------

// Today as "19 Des 2026".
QString today();

// The database's current date, in its session's zone: what an age printed "to today" counts to, so a
// desk whose clock or zone differs from the server's prints the age every other desk prints.
QDate databaseToday();

} // namespace tallyhost::printing::texts
