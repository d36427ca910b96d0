/*
 * Prints the service breakdown on the design crRincianBiayaPelayanan by handing over to
 * servicebreakdown; its handlers are registered first so that they are in place when print builds
 * the report.
 */
#include "cashier/frmcrcetakrincianbiaya.h"

#include "cashier/servicebreakdown.h"

namespace tallyhost::cashier {

void frmCRCetakRincianBiaya::CetakRincianBiaya(const QString &strNoregistrasi, const QString &strNoStruk,
                                               const QString &, const QString &strIdPegawai, const QString &view)
{
    servicebreakdown::registerHandlers();
    servicebreakdown::print<frmCRCetakRincianBiaya>({QStringLiteral("crRincianBiayaPelayanan"), true},
                                                    strNoregistrasi, strNoStruk, strIdPegawai, view);
}

} // namespace tallyhost::cashier
