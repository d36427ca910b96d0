#pragma once

#include "printing/printwindow.h"

namespace tallyhost::report {
class SectionFormat;
}

namespace tallyhost::cashier {

// The payment-order letter: what a patient or client is to pay for one statement, one line per kind
// of service or per item, and the amount to pay rounded up to the next hundred rupiah.
class frmSuratPerintahBayar {
public:
    static printing::WindowSpec spec() { return {.name = "frmSuratPerintahBayar", .printerKey = "SuratPerintahMembayar", .preselectionKey = "RincianBiayaPelayanan"}; }

    // jenisLayanan "LAYANAN": strNoStruk is a statement number and the letter lists the services of its
    // registration; "RESEP": the key of a prescription; anything else: the key of a sale statement.
    // KodeBayar (the payment code) and strIdPegawai (the employee's name) are printed as given. view
    // "false" prints on the printer of key "SuratPerintahMembayar"; anything else previews. A failure
    // passes to the caller.
    static void Cetak(const QString &strNoStruk, const QString &KodeBayar, const QString &jenisLayanan,
                      const QString &strIdPegawai, const QString &view);

    // The letter's closing section: the report total rounded up to the next hundred, the rounding
    // apart, the amount in words and the build tag.
    static void Section11_Format(report::SectionFormat &section);
};

} // namespace tallyhost::cashier
