#pragma once

#include <QDate>
#include <QString>

namespace tallyhost::mdTerbilang {

// Amounts in Indonesian words for receipts, bills and letters, ages as text, and day and month names.

// Upper-case words + " RUPIAH" (two blanks before it); "NOL" for 0, "" for a negative amount,
// "NILAI TERLALU BESAR" from 10^15 up. A fractional amount is rounded to whole rupiah first.
QString TerbilangRupiah(double amount);

// Words of an amount text ("," groups thousands, "." before decimals), with " KOMA " and the decimals
// rounded to two places, upper case, ending " RUPIAH"; an amount that rounds to 0 reads "NOL" where
// its whole part's words stand ("NOL  RUPIAH"). "" for "", "(maksimal 15 digit)" for a text longer
// than 15 characters; a character that is no digit shows a message box and gives "".
QString TerbilangKoma(const QString &amount, const QString &currency);

// Lower-case words of a number text ("," before decimals), no currency; an empty separator word reads
// the decimals digit by digit after "koma ".
QString TerbilangAngka(const QString &number, const QString &separator);

// The database's age of the birth date at the reference date, "25 Thn 3 Bln 12 Hr" (HitungUmur) or
// "25 thn 3 bln 12 hari" (HitungUmurHari); "" for an empty birth date. Runs on the open connection;
// throws AppError when it is closed or a text holds no date.
QString HitungUmur(const QString &birthDate, const QString &referenceDate);
QString HitungUmurHari(const QString &birthDate, const QString &referenceDate);

// The reference date's year minus the birth date's year, + " thn".
QString HitungUmurTahun(const QDate &birthDate, const QDate &referenceDate);

// The Indonesian weekday name of the date in the text; throws AppError(TypeMismatch) for a text that
// holds no date.
QString NamaHari(const QString &dateText);
// The Indonesian month name.
QString NamaBulan(const QDate &date);

// Reads the date texts callers pass ("2026-12-19", "2026-12-19 08:30:00", "19/12/2026", ...); an
// invalid date when the text holds none.
QDate parseDate(const QString &text);

} // namespace tallyhost::mdTerbilang
