/*
 * Builds the table of patient-safety documents on first use and passes each decoded query to its
 * dispatch.
 */
#include "bridge/pmkp/frmpmkp.h"

#include "bridge/pmkp/documents.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::bridge {

const doc::Module &frmPmkp::module()
{
    // Pairs after the sixth are never used.
    static const doc::Module table({.name = u"pmkp"_s, .dispatcher = {.path = u"\\printvb\\pmkp"_s, .pairLimit = 6}},
                                   safetyDocuments(), {{.selector = {.text = u"cek-konek"_s, .status = u"Ok!!"_s}}});
    // Later calls return this same static table, so references to it stay valid.
    return table;
}

QByteArray frmPmkp::pmkp(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::bridge
