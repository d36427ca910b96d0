/*
 * Builds the mortuary's module once, on first use, from three document entries and the connection
 * check, and passes each decoded query on to that module's dispatch.
 */
#include "mortuary_records/frmjenazah.h"

#include "mortuary_records/documents.h"

namespace tallyhost::mortuary_records {

const doc::Module &frmJenazah::module()
{
    static const doc::Module table(
        {.name = "jenazah", .dispatcher = {.path = "\\printvb\\jenazah", .pairLimit = 5, .replyOnUnknownSelector = false}},
        {deathCertificate(), handOverLetter(), requestLetter()}, {doc::connectionCheck()});
    return table;
}

QByteArray frmJenazah::Fungsi(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::mortuary_records
