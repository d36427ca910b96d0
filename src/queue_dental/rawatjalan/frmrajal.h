#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::queue_dental {

// "\formvb\rawat-jalan": the selector "form-odontogram" opens the dental chart editor on the
// workstation's screen for the visit the request names ("form-odontogram=&<any>=<visit norec>&
// <any>=<doctor id>&<any>=<user id>") and answers "Cetak Billing!!". A query of fewer than four pairs,
// or a visit the editor cannot load, answers an empty body. Its table holds the printed chart and the
// list of a discharged registration's services on the queue-ticket printer (frmRajal.PrintServiceList),
// which only the window's own code prints.
class frmRajal {
public:
    static QByteArray RawatJalan(const QString &QueryText);
    static const doc::Module &module();
};

} // namespace tallyhost::queue_dental
