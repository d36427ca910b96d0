#pragma once

// The pharmacy's reports and forms over the counter's rows, which FormFarmasi puts into the module
// behind "\printvb\farmasi" beside its labels: the drug return recap, the drug-administration
// delegation form, the receipt list and the sales reports.

#include "printing/documents.h"

namespace tallyhost::pharmacy::reports {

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

} // namespace tallyhost::pharmacy::reports
