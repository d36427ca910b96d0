#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::management {

// The dispatcher of "\printvb\laporanPelayanan": the service and income reports over a period. Its
// nineteen selectors reach the report windows of its document table; it never answers "by".
class frmLaporanPelayanan {
public:
    static const doc::Module &module();
    static QByteArray laporanPelayanan(const QString &decodedQuery);
};

} // namespace tallyhost::management
