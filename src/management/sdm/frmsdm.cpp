#include "management/sdm/frmsdm.h"

#include "management/sdm/training.h"

namespace tallyhost::management {

const doc::Module &frmSdm::module()
{
    // The keys of the second and later pairs are not read, and pairs after the second are not used.
    static const doc::Module table({.name = QStringLiteral("sdm"), .dispatcher = {.path = QStringLiteral("\\printvb\\sdm"), .pairLimit = 2}},
                                   training::documents(), {doc::connectionCheck()});
    return table;
}

QByteArray frmSdm::Fungsi(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::management
