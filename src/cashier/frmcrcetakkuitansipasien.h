#pragma once

#include "printing/printwindow.h"

namespace tallyhost::cashier {

// The receipt of the payments made for one registration: the first payment the database returns.
class frmCRCetakKuitansiPasien {
public:
    static printing::WindowSpec spec() { return {.name = "frmCRCetakKuitansiPasien", .printerKey = "Kwitansi"}; }

    // The copy count is not used: one copy per request. View "false" prints on the printer of key
    // "Kwitansi"; anything else previews. An error ends it and passes to the caller.
    static void CetakUlangJenisKuitansi(const QString &strNoregistrasi, qint16 jumlahCetak, const QString &view);
};

} // namespace tallyhost::cashier
