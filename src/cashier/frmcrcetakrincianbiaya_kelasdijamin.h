#pragma once

#include "printing/printwindow.h"

namespace tallyhost::cashier {

// The cost breakdown at the guaranteed class: each line also at its class of origin, without the
// administration and stamp-duty lines, with the hospital's header, the SEP number of insured
// patients, the deposit, the discounts, the formatted totals and the amount in words.
class frmCRCetakRincianBiaya_kelasdijamin {
public:
    static printing::WindowSpec spec() { return {.name = "frmCRCetakRincianBiaya_kelasdijamin", .printerKey = "RincianBiayaPelayanan"}; }

    // strNoStruk and strNoKwitansi change nothing; strIdPegawai is the user who prints (shown in
    // capitals). view "false" prints on the printer of key "RincianBiayaPelayanan"; anything else
    // previews. Errors pass to the caller.
    static void CetakRincianBiaya(const QString &strNoregistrasi, const QString &strNoStruk,
                                  const QString &strNoKwitansi, const QString &strIdPegawai, const QString &view);
};

} // namespace tallyhost::cashier
