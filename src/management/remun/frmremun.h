#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::management {

// The remuneration dispatcher behind "\printvb\remun": five remuneration reports.
class frmRemun {
public:
    static QByteArray Remun(const QString &decodedQuery);
    static const doc::Module &module();
};

} // namespace tallyhost::management
