#pragma once

#include "printing/printwindow.h"

namespace tallyhost::cashier {

// The cashier's receipt for one paid statement: the patient and the visit, one line per billed item,
// the amount to pay in figures and words, the payment received and who printed it.
class frmKwitansiLayanan {
public:
    static printing::WindowSpec spec() { return {.name = "frmKwitansiLayanan", .printerKey = "KwitansiLayananRajal", .preselectionKey = "LaporanPasienPulang"}; }

    // strNorec: the statement (strukpelayanan_t.norec). strKeterangan exactly "Pembayaran Tagihan Non
    // Layanan" reads a statement without services (a sale), anything else the services billed on it.
    // strIdPegawai: the user who prints, shown in upper case. strIdRuangan is not used. View "false"
    // prints on the printer of key "KwitansiLayananRajal"; anything else previews. An error ends it and
    // passes to the caller.
    static void Cetak(const QString &strNorec, const QString &strKeterangan, const QString &strIdPegawai,
                      const QString &strIdRuangan, const QString &view);
};

} // namespace tallyhost::cashier
