#pragma once

#include "printing/printwindow.h"

namespace tallyhost::cashier {

// The cost breakdown of a BPJS patient's registration: every billing line with a service date, the
// deposit, the discounts split by fee component and the total in words.
class frmCRCetakRincianBiayaBPJS {
public:
    static printing::WindowSpec spec() { return {.name = "frmCRCetakRincianBiayaBPJS", .printerKey = "RincianBiayaPelayanan"}; }

    // strNoStruk and strNoKwitansi change nothing; strIdPegawai is the user who prints (shown in
    // capitals). view "false" prints on the printer of key "RincianBiayaPelayanan"; anything else
    // previews. Errors pass to the caller.
    static void CetakRincianBiaya(const QString &strNoregistrasi, const QString &strNoStruk,
                                  const QString &strNoKwitansi, const QString &strIdPegawai, const QString &view);
};

} // namespace tallyhost::cashier
