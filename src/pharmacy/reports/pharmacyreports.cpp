/*
 * Joins the four single pharmacy documents and the lists of daily, drug and vaccine reports into
 * one list.
 */
#include "pharmacy/reports/documents.h"

namespace tallyhost::pharmacy::reports {

QList<doc::Document> pharmacyReportDocuments()
{
    return QList<doc::Document>{returnRecapDocument(), delegationFormDocument(), receiptListDocument(), doctorSalesDocument()} + dailySalesDocuments()
           + drugSalesDocuments() + vaccineUsageDocuments();
}

} // namespace tallyhost::pharmacy::reports
