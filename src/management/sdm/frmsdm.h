#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::management {

// The human-resources dispatcher behind "\printvb\sdm": the connection check and the six documents of
// a training plan (letters and evaluation forms), each selector passing its view flag (p0) and the
// plan's planning number (p1).
class frmSdm {
public:
    static QByteArray Fungsi(const QString &decodedQuery);
    static const doc::Module &module();
};

} // namespace tallyhost::management
