#pragma once

#include "printing/printwindow.h"

namespace tallyhost::cashier {

// The receipt of a disbursement voucher: the money the hospital pays out against a service record.
class frmCetakKuitansiSbk {
public:
    static printing::WindowSpec spec() { return {.name = "frmCetakKuitansiSbk", .printerKey = "Kwitansi"}; }

    // Sums every voucher of the number; the copy count and STD are not used. View "false" prints on the
    // printer of key "Kwitansi"; anything else previews. An error ends it and passes to the caller.
    static void CetakUlangJenisKuitansi(const QString &strNoSbk, qint16 jumlahCetak, const QString &strIdPegawai,
                                        const QString &STD, const QString &view);
};

} // namespace tallyhost::cashier
