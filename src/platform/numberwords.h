#pragma once

#include <QString>

namespace tallyhost::numberwords {

// Amounts in Indonesian words, as receipts, bills and letters print them. The report designs'
// formula functions and the code's texts both spell through these, so a total reads alike in
// every document.

// Upper-case words + " RUPIAH" (two blanks before it); "NOL" for 0, "" for a negative amount,
// "NILAI TERLALU BESAR" from 10^15 up. A fractional amount is rounded to whole rupiah first.
QString rupiah(double amount);

// Words of an amount text ("," groups thousands, "." before decimals), with " KOMA " and the decimals
// rounded to two places, upper case, ending " RUPIAH"; an amount that rounds to 0 reads "NOL" in the
// place of its whole part ("NOL  RUPIAH"). "" for "", "(maksimal 15 digit)" for a text longer than
// 15 characters; a character that is no digit shows a message box and gives "".
QString amountText(const QString &amount, const QString &currency);

// Lower-case words of a number text ("," before decimals), no currency; an empty separator word reads
// the decimals digit by digit after "koma ".
QString numberText(const QString &number, const QString &separator);

// How an amount is turned into the numeral that is spelled.
enum class WordsRounding { WholeHalfEven, KeepFraction };
// The words of the amount's numeral with the currency word "rupiah" (upper case, "NOL  RUPIAH" for
// 0): rounded to whole rupiah, a value exactly halfway going to the even neighbour, or rounded to two
// decimals (half to even) with the fraction read after " KOMA ". A negative amount has no words (the
// speller rejects its sign, telling the desk once per print).
QString amountInWords(double value, WordsRounding rounding = WordsRounding::WholeHalfEven);
// The same with the whole-rupiah speller: the amount rounded half to even, "NOL" for 0, no words
// for a negative amount, "NILAI TERLALU BESAR" from 10^15 up.
QString amountInRupiahWords(double value);

// Words between the marks the documents frame them with: "# " + words + " #".
QString framed(const QString &words);

} // namespace tallyhost::numberwords
