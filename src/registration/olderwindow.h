#pragma once

#include <QString>

namespace tallyhost::registration {

// Two windows of the registration desk that no request opens; code that prints these documents calls
// them directly, with the shared database connection open.

// The patient card drawn line by line, the record and identity numbers in Code 128 bars, straight to
// the printer of "KartuPasien" (the default printer, with a warning, when no installed printer has
// that name). A card that cannot be finished (no such patient, no printer) prints nothing and ends
// without a message.
struct frmKartuPasien {
    static void CetakKartu(const QString &idPasien);
};

// The older registration print window: eleven registration documents in the desk's own designs, each
// printed directly (view exactly "false") or previewed. Its "Cetak" asks for a printer and remembers
// none; failures end a print as each document's rule says (nothing, a box "error", or a box with the
// error's number and description).
struct frmCRLabelFarmasi {
    static void cetakBuktiPendaftaran(const QString &strNoregistrasi, const QString &view);
    static void cetakTracer(const QString &strNoregistrasi, const QString &view);
    static void cetakSep(const QString &strNoregistrasi, const QString &view);
    static void cetakBuktiLayanan(const QString &strNoregistrasi, const QString &strIdPegawai, const QString &view);
    static void cetakBuktiLayananRuangan(const QString &strNoregistrasi, const QString &strIdPegawai,
                                         const QString &strIdRuangan, const QString &view);
    static void cetakKartuPasien(const QString &a1, const QString &a2, const QString &a3, const QString &a4,
                                 const QString &view);
    static void cetakLabelPasien(const QString &strNoregistrasi, const QString &view, const QString &jumlahCetak);
    static void cetakSummaryList(const QString &strNocm, const QString &view);
    static void cetakLembarMasuk(const QString &strNoregistrasi, const QString &view);
    static void cetakPersetujuan(const QString &strNoregistrasi, const QString &view);
    static void cetakBuktiLayananRuanganPerTindakan(const QString &strNoregistrasi, const QString &strIdPegawai,
                                                    const QString &strIdRuangan, const QString &strIdProduk,
                                                    const QString &view);
};

} // namespace tallyhost::registration
