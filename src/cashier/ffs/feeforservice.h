#pragma once

#include "printing/documents.h"

#include <QString>
#include <optional>

namespace tallyhost::cashier::ffs {

// The fee-for-service reports and recaps of the cashier's table: eighteen windows of one frame, which
// list the doctors' fee lines of the out-of-hours, weekend and holiday spans of a period for the
// emergency department, the inpatient wards, the theatre (operator, anaesthetist, assistant), the
// laboratory, radiology, the outpatient clinics and the executive wing. They always preview; "Cetak"
// prints on "LaporanPenerimaan".
QList<doc::Document> feeForServiceDocuments();

// The theatre windows the two theatre selectors choose among, in the order of their service-fee code
// (1 the operator's, 2 the anaesthetist's, 3 the assistant's).
QStringList theatreReports();
QStringList theatreRecaps();

// The service-fee code of a request, read once as the workstations read a number ("01" is 1); nothing
// for a value that is no number.
std::optional<double> feeCode(const QString &text);

// Which theatre window a request reaches by its pair 6: 0, 1 or 2 for the codes 1, 2 and 3; the
// operator's (0) when pair 6 is missing or no number, whose print then fails; nothing for any other
// number, when no reply is built at all.
std::optional<int> theatreWindow(const dispatch::DispatchQuery &query);

} // namespace tallyhost::cashier::ffs
