#include "management/remun/frmremun.h"

#include "management/remun/documents.h"

namespace tallyhost::management {

const doc::Module &frmRemun::module()
{
    static const doc::Module table({.name = "remun", .dispatcher = {.path = "\\printvb\\remun", .pairLimit = 8}},
                                   remunerationDocuments());
    return table;
}

QByteArray frmRemun::Remun(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::management
