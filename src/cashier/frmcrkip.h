#pragma once

#include "printing/printwindow.h"

namespace tallyhost::cashier {

// The patient discharge card: the patient, the last room, the employee recorded on the registration
// and the admission and discharge times, with the place and date of printing and who printed it.
class frmCRKIP {
public:
    static printing::WindowSpec spec() { return {.name = "frmCRKIP", .printerKey = "Kwitansi"}; }

    // One card per request whatever the copy count. strIdPegawai is the name of the user printing it.
    // view "false" prints on the printer of key "Kwitansi"; anything else previews. A registration
    // that is not found (with its patient group and employee) prints no card; every failure ends the
    // print without a message.
    static void CetakKIP(const QString &strNoregistrasi, qint16 jumlahCetak, const QString &strIdPegawai,
                         const QString &view);
};

} // namespace tallyhost::cashier
