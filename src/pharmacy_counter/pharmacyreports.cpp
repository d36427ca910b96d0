#include "pharmacy_counter/documents.h"

namespace tallyhost::pharmacy_counter {

QList<doc::Document> pharmacyReportDocuments()
{
    return {returnRecapDocument(), delegationFormDocument(), receiptListDocument()};
}

} // namespace tallyhost::pharmacy_counter
