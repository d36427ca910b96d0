#pragma once

#include "printing/printwindow.h"

namespace tallyhost::cashier {

// The deposit bill letter: the patient, the room and the registration date of one registration, with
// the bill total, the deposit already paid and what is still to be paid.
class frmCRSuratTagihanDeposit {
public:
    static printing::WindowSpec spec() { return {.name = "frmCRSuratTagihanDeposit", .printerKey = "LaporanPasienPulang"}; }

    // total and deposit are number texts ("900", "1,250.50"); what remains is never below 0. view
    // "false" prints on the printer of key "LaporanPasienPulang"; anything else previews. A failure
    // (an amount that is no number, the database, the printer) ends the print without a message.
    static void Cetak(const QString &Noregistrasi, const QString &total, const QString &deposit,
                      const QString &view);
};

} // namespace tallyhost::cashier
