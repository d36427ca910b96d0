#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::medical_records {

// The e-record dispatcher behind "\printvb\e-rekammedis": the connection check and 103 document
// selectors, each naming the window whose print function it calls and the request values it passes.
// The module's table holds one entry per window: a consent form of the member table, a form printed
// by its description, or a window that has neither yet, whose selectors answer their status with the
// reason in "Error".
class frmRekamMedisElektronik {
public:
    static QByteArray Fungsi(const QString &decodedQuery);
    static const doc::Module &module();
};

} // namespace tallyhost::medical_records
