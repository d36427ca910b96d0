#include "management/piutang/frmpiutang.h"

#include "management/piutang/documents.h"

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
