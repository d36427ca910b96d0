#pragma once

// What the pharmacy's receipts share, and the one receipt two desks print: the receipt of a drug
// return, which the pharmacy counter's dispatcher and the logistics desk's both reach for the
// selector "cetak-struk-retur".

#include "printing/documents.h"

namespace tallyhost::printing::pharmacyreceipts {

// The receipt windows: nothing preselected, "Cetak" refuses an empty printer choice, the direct print
// on the counter's receipt printer ("CetakResep").
printing::WindowSpec receiptWindow(const QString &name);

// A key beginning with "NonLayanan" (exactly so) names an over-the-counter sale, whose rows have no
// patient; any other key names a prescription (or a return).
inline constexpr auto kSaleKeyMark = "NonLayanan";
bool namesSale(const QString &key);

// The age of the first row's birth date (tgllahir) on its registration date (tglregistrasi), in
// years, months and days, as the database counts it; "-" when either date is missing or the print's
// key ("norec") names a sale. A patient registered on the day of birth has an age too.
doc::Value ageAtRegistration();

// What a returned line (`ppr`, a row of pelayananpasienretur_t) is worth: its unit price less its
// discount, times its quantity, and its fee, a null discount or fee counting 0. The return receipt
// totals it and the pharmacy's return recap lists it, so both say the same amount for one return.
inline constexpr auto kReturnedLineNet =
    "(ppr.hargasatuan - coalesce(ppr.hargadiscount, 0)) * ppr.jumlah + coalesce(ppr.jasa, 0)";

// The receipt of one drug return.
doc::Document returnReceiptDocument();

} // namespace tallyhost::printing::pharmacyreceipts
