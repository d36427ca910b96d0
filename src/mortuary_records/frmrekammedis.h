#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::mortuary_records {

// The medical-records dispatcher behind "\printvb\rekammedis": the connection check, the outpatient
// and inpatient resumes, the daily bed census, and fifteen selectors of hospital data and activity
// reports that answer their status and print nothing (no document exists for them). An unknown
// selector answers "Status" "Error"; only the first five pairs of a query are read.
class frmRekamMedis {
public:
    static QByteArray Fungsi(const QString &decodedQuery);
    static const doc::Module &module();
};

} // namespace tallyhost::mortuary_records
