/*
 * Prints the service breakdown on the design of the service receipt, through the same
 * servicebreakdown steps as frmCRCetakRincianBiaya but with the flag after the design name false
 * instead of true; handlers are registered before printing.
 */
#include "cashier/frmcrcetakrincianbiayakwitansilayanan.h"

#include "cashier/servicebreakdown.h"

namespace tallyhost::cashier {

void frmCRCetakRincianBiayaKwitansiLayanan::CetakRincianBiaya(const QString &strNoregistrasi,
                                                              const QString &strNoStruk, const QString &,
                                                              const QString &strIdPegawai, const QString &view)
{
    servicebreakdown::registerHandlers();
    servicebreakdown::print<frmCRCetakRincianBiayaKwitansiLayanan>(
        {QStringLiteral("crRincianBiayaPelayananKwitansiLayanan"), false}, strNoregistrasi, strNoStruk,
        strIdPegawai, view);
}

} // namespace tallyhost::cashier
