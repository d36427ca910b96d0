#pragma once

// The amounts every receivable document prints alike: a guarantor's sum, its stamp duty, the grand
// total rounded to whole rupiah (a half to the even neighbour), the grand total in figures
// ("##,##0.00") and in words framed "# ... #", and a list's total in words. The sum, its band and its
// rounding are exact decimals (platform/decimal.h).

#include "printing/documents.h"

namespace tallyhost::management::amounts {

// Rounded to a whole number, a value exactly halfway going to the even neighbour.
Decimal wholeRupiah(const Decimal &amount);
// "1,006,000.00".
QString inFigures(const Decimal &amount);
// "# SATU JUTA ENAM RIBU  RUPIAH #"; a negative amount has no words: "#  #".
QString inWords(const Decimal &amount);

// The parameters of a guarantor's receipt or letter, from the sum of the shares it bills:
// {?Jumlah} the sum, {?Materai} the stamp duty (only with a stamp duty), {?GrandTotal} the rounded
// grand total, {?Angka} and {?Terbilang} the grand total in figures and in words.
enum class StampDuty { Charged, None };
void setGuarantorAmounts(doc::PrintCall &call, const Decimal &sum, StampDuty stampDuty);

// {?Terbilang}: the words of the rounded sum of a column over the rows, each row once.
void setTotalInWords(doc::PrintCall &call, const QString &column);

} // namespace tallyhost::management::amounts
