#pragma once

#include "printing/printwindow.h"

#include <QString>

namespace tallyhost::cashier {

// The condensed cost breakdown of one registration: inpatient and theatre services one line per
// product, every other department one line, the pharmacy one line; with the patient's age and address
// and the grand total in words.
class frmCRCetakRekapRincianBiaya {
public:
    static printing::WindowSpec spec() { return {.name = "frmCRCetakRekapRincianBiaya", .printerKey = "RincianBiayaRekap", .preselectionKey = "RincianBiayaPelayanan"}; }

    // strNoStruk and strNoKwitansi are not used; strIdPegawai is printed as it arrives. View "false"
    // prints on the printer of key "RincianBiayaRekap"; anything else previews. Errors go to the caller.
    static void Cetak(const QString &strNoregistrasi, const QString &strNoStruk, const QString &strNoKwitansi,
                      const QString &strIdPegawai, const QString &view);
};

} // namespace tallyhost::cashier
