/*
 * Builds the table of diet-label documents on first use and passes each decoded query to its
 * dispatch.
 */
#include "bridge/gizi/frmgizi.h"

#include "bridge/gizi/documents.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::bridge {

const doc::Module &frmGizi::module()
{
    // Only the first three values are read.
    static const doc::Module table({.name = u"gizi"_s, .dispatcher = {.path = u"\\printvb\\gizi"_s, .pairLimit = 3}},
                                   dietDocuments(), {{.selector = {.text = u"cek-konek"_s, .status = u"Ok!!"_s}}});
    // The reference stays valid between requests because the table is static.
    return table;
}

QByteArray frmGizi::gizi(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::bridge
