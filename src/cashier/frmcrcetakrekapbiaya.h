#pragma once

#include "printing/printwindow.h"

#include <QString>

namespace tallyhost::cashier {

// The cost recap of one registration: its billed services with the deposit, the discounts split by fee
// component, the SEP number of insured patients and the total in words.
class frmCRCetakRekapBiaya {
public:
    static printing::WindowSpec spec() { return {.name = "frmCRCetakRekapBiaya", .printerKey = "RincianBiayaPelayanan"}; }

    // strNoStruk and strNoKwitansi are not used; strIdPegawai is printed in upper case. View "false"
    // prints on the printer of key "RincianBiayaPelayanan"; anything else previews. Errors go to the
    // caller.
    static void CetakRincianBiaya(const QString &strNoregistrasi, const QString &strNoStruk,
                                  const QString &strNoKwitansi, const QString &strIdPegawai, const QString &view);
};

} // namespace tallyhost::cashier
