#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::management {

// The accounting dispatcher behind "\printvb\akuntansi": the revenue, administration, reversal,
// guarantor and posted journals. Six of its selectors choose the out-patient or the in-patient
// journal by the department in value 4.
class frmAkuntansi {
public:
    static QByteArray akuntansi(const QString &decodedQuery);
    static const doc::Module &module();
};

} // namespace tallyhost::management
