#pragma once

#include "printing/printwindow.h"

namespace tallyhost::cashier {

// The cashier's receipt for one payment or a group of payments, found by one key: a registration
// number (10 characters), a payment number (14), or a longer key that names its kind in front
// ("DEPOSIT", "KEMBALIDEPOSIT", "KWITANSITOTAL", "CICILANTAGIHAN") or joins a registration number and
// a service record. The amount is the sum over the payments found.
class frmCRCetakKuitansiPasienV2 {
public:
    static printing::WindowSpec spec() { return {.name = "frmCRCetakKuitansiPasienV2", .printerKey = "Kwitansi"}; }

    // strIdPegawai: the login of the user who asks for the print. STD: the payer printed in place of
    // the patient; for the total receipt, the amount. The copy count is not used. View "false" prints
    // on the printer of key "Kwitansi"; anything else previews. An error ends it and passes to the caller.
    static void CetakUlangJenisKuitansi(const QString &strNoregistrasi, qint16 jumlahCetak,
                                        const QString &strIdPegawai, const QString &STD, const QString &view);
};

} // namespace tallyhost::cashier
