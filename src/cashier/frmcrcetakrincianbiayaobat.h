#pragma once

#include "printing/printwindow.h"

namespace tallyhost::cashier {

// The drug and supplies breakdown of a registration: its prescription lines merged per service, a
// chronic prescription of a BPJS patient charged for seven thirtieths of its quantity, with the
// hospital's header, the SEP number of insured patients, the deposit and the discounts.
class frmCRCetakRincianBiayaObat {
public:
    static printing::WindowSpec spec() { return {.name = "frmCRCetakRincianBiayaObat", .printerKey = "RincianObatAlkes", .preselectionKey = "RincianBiayaPelayanan"}; }

    // strNoStruk exactly "TOTALTOTALTOTAL" prints the totals variant (no deposit, the payment
    // section hidden); strNoKwitansi changes nothing; strIdPegawai is the user who prints (shown in
    // capitals). view "false" prints on the printer of key "RincianObatAlkes"; anything else
    // previews. Errors pass to the caller.
    static void CetakRincianBiayaObat(const QString &strNoregistrasi, const QString &strNoStruk,
                                      const QString &strNoKwitansi, const QString &strIdPegawai, const QString &view);
};

} // namespace tallyhost::cashier
