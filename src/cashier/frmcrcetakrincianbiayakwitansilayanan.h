#pragma once

#include "printing/printwindow.h"

namespace tallyhost::cashier {

// The cost breakdown printed with the service receipt: the same breakdown as the cashier's, with
// the room the billing lines carry.
class frmCRCetakRincianBiayaKwitansiLayanan {
public:
    static printing::WindowSpec spec() { return {.name = "frmCRCetakRincianBiayaKwitansiLayanan", .printerKey = "RincianBiayaPelayanan"}; }

    // As frmCRCetakRincianBiaya::CetakRincianBiaya.
    static void CetakRincianBiaya(const QString &strNoregistrasi, const QString &strNoStruk,
                                  const QString &strNoKwitansi, const QString &strIdPegawai, const QString &view);
};

} // namespace tallyhost::cashier
