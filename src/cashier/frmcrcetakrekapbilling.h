#pragma once

#include "printing/printwindow.h"

#include <QString>

namespace tallyhost::cashier {

// The billing recap of one registration: the cost recap under the hospital's own header, its SEP line
// shown only for insured patients of the groups that carry one.
class frmCRCetakRekapBilling {
public:
    static printing::WindowSpec spec() { return {.name = "frmCRCetakRekapBilling", .printerKey = "RincianBiayaPelayanan"}; }

    // strNoStruk and strNoKwitansi are not used; strIdPegawai is printed in upper case. View "false"
    // prints on the printer of key "RincianBiayaPelayanan"; anything else previews. Errors go to the
    // caller.
    static void CetakRincianBiaya(const QString &strNoregistrasi, const QString &strNoStruk,
                                  const QString &strNoKwitansi, const QString &strIdPegawai, const QString &view);
};

} // namespace tallyhost::cashier
