#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::bridge {

// The patient-safety dispatcher behind "\printvb\pmkp": the three incident censuses and the incident
// report to the quality committee.
class frmPmkp {
public:
    static QByteArray pmkp(const QString &decodedQuery);
    static const doc::Module &module();
};

} // namespace tallyhost::bridge
