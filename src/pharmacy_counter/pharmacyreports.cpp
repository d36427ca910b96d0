/*
 * Gathers the pharmacy's report documents into one list, single documents first.
 */
#include "pharmacy_counter/documents.h"

namespace tallyhost::pharmacy_counter {

QList<doc::Document> pharmacyReportDocuments()
{
    // The list type is spelled out because a bare braced list cannot be an operand of +.
    return QList<doc::Document>{returnRecapDocument(), delegationFormDocument(), receiptListDocument(), doctorSalesDocument()} + dailySalesDocuments()
           + drugSalesDocuments() + vaccineUsageDocuments();
}

} // namespace tallyhost::pharmacy_counter
