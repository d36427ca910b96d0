#pragma once

#include "printing/documents.h"

#include <QList>

namespace tallyhost::management {

// Print windows of the finance and service reports that no request path reaches, entries without a
// selector beside the service-report table's: the doctors' services in the weekday working hours
// (frmCetakRekapLayananDokterRev.CetakRekapLayanan).
QList<doc::Document> unreachedFinanceReports();

} // namespace tallyhost::management
