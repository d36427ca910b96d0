#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::mortuary_records {

// The mortuary dispatcher behind "\printvb\jenazah": the connection check, the death certificate,
// the body hand-over letter and the request for procedures on the body. A selector it does not know
// gets an empty body; only the first five pairs of a query are read.
class frmJenazah {
public:
    static QByteArray Fungsi(const QString &decodedQuery);
    static const doc::Module &module();
};

} // namespace tallyhost::mortuary_records
