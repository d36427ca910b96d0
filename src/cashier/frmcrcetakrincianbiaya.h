#pragma once

#include "printing/printwindow.h"

namespace tallyhost::cashier {

// The cost breakdown of a registration: its billed services with the letterhead, the patient's bed
// room, the SEP number of insured patients, the deposit, the discounts, what is paid and still to
// pay, the total in words and the cashier's name and signature.
class frmCRCetakRincianBiaya {
public:
    static printing::WindowSpec spec() { return {.name = "frmCRCetakRincianBiaya", .printerKey = "RincianBiayaPelayanan"}; }

    // strNoStruk exactly "TOTALTOTALTOTAL": all-totals mode (no deposit, the payment section
    // hidden). strNoKwitansi changes nothing. strIdPegawai is the cashier's full name: printed in
    // capitals, and it finds the cashier's signature. view "false" prints on the printer of key
    // "RincianBiayaPelayanan"; anything else previews. Errors pass to the caller.
    static void CetakRincianBiaya(const QString &strNoregistrasi, const QString &strNoStruk,
                                  const QString &strNoKwitansi, const QString &strIdPegawai, const QString &view);
};

} // namespace tallyhost::cashier
