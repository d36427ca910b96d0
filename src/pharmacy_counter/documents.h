#pragma once

// The pharmacy counter's documents, by the windows they print in. FrmFarmasiApotik puts them
// together into the module behind "\printvb\farmasiApotik".

#include "printing/documents.h"

namespace tallyhost::pharmacy_counter {

// The counter receipt of a prescription or a sale, and the receipt of a prescription's chronic lines.
QList<doc::Document> counterReceiptDocuments();
// The older counter receipt, of the first line of a prescription or a sale.
doc::Document olderReceiptDocument();
// The receipt of one drug return. The logistics desk prints the same receipt for its own selector.
doc::Document returnReceiptDocument();

// What a returned line (`ppr`, a row of pelayananpasienretur_t) is worth: its unit price less its
// discount, times its quantity, and its fee, a null discount or fee counting 0. The return receipt
// totals it and the return recap lists it, so both say the same amount for one return.
inline constexpr auto kReturnedLineNet =
    "(ppr.hargasatuan - coalesce(ppr.hargadiscount, 0)) * ppr.jumlah + coalesce(ppr.jasa, 0)";

// The counter's documents the pharmacy's dispatcher ("\printvb\farmasi") prints: the drug return
// recap, the drug-administration delegation form, the receipt list and the sales reports.
QList<doc::Document> pharmacyReportDocuments();
doc::Document returnRecapDocument();
doc::Document delegationFormDocument();
doc::Document receiptListDocument();
// The drugs dispensed per prescribing doctor.
doc::Document doctorSalesDocument();
// The daily sales on prescriptions and over the counter, and the sales report of both.
QList<doc::Document> dailySalesDocuments();
// The sales of drugs and of consumables, line by line and per product.
QList<doc::Document> drugSalesDocuments();
// The vaccines given, line by line and per room.
QList<doc::Document> vaccineUsageDocuments();

} // namespace tallyhost::pharmacy_counter
