#pragma once

#include "printing/printwindow.h"

#include <QString>

namespace tallyhost::cashier {

// The patient bill: every service of one registration, grouped by product kind, under a header with
// the registration, patient, room, class, doctor, dates and guarantor, closed by the total in words.
// Printer key "Billing", both for the direct print and for the window's preselection.
class frmCRCetakBilling : public printing::PrintWindow {
    Q_OBJECT
public:
    frmCRCetakBilling();

    // view "false" prints on the printer of key "Billing"; anything else previews. The copy count is
    // not used: one copy per request. Any failure ends the print silently (no box, nothing printed or
    // shown); the request's reply still learns of it.
    static void CetakBilling(const QString &strNoregistrasi, qint16 jumlahCetak, const QString &view);
};

} // namespace tallyhost::cashier
