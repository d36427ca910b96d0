#pragma once

#include "printing/printwindow.h"

#include <QString>

namespace tallyhost::cashier {

// The inpatient cost breakdown of one registration: its services summed per product, the drugs and
// supplies of its prescriptions collapsed per room, the deposit, the discounts, the guarantors'
// receivables and the amount in words.
class frmCRCetakRincianBiayaRanap {
public:
    static printing::WindowSpec spec() { return {.name = "frmCRCetakRincianBiayaRanap", .printerKey = "RincianBiayaRekap", .preselectionKey = "RincianBiayaPelayanan"}; }

    // strNoStruk exactly "TOTALTOTALTOTAL" prints every total without the deposit section;
    // strNoKwitansi is not used; strIdPegawai is printed in upper case. View "false" prints on the
    // printer of key "RincianBiayaRekap"; anything else previews. Errors go to the caller.
    static void CetakRincianBiayaRanap(const QString &strNoregistrasi, const QString &strNoStruk,
                                       const QString &strNoKwitansi, const QString &strIdPegawai,
                                       const QString &view);
};

} // namespace tallyhost::cashier
