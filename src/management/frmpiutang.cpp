/*
 * Builds the receivables document table once, on first use, from the guarantor and company
 * receivable documents, and passes each decoded request to that table's dispatcher.
 */
#include "management/frmpiutang.h"

#include "management/financedocuments.h"

namespace tallyhost::management {

const doc::Module &frmPiutang::module()
{
    // No selector reads a value after the seventh.
    static const doc::Module table({.name = "Piutang", .dispatcher = {.path = "\\printvb\\Piutang", .pairLimit = 7}},
                                   guarantorDocuments() + companyReceivableDocuments());
    return table;
}

QByteArray frmPiutang::Piutang(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::management
