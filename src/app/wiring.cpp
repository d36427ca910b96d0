#include "app/wiring.h"

#include "cashier/frmkasir.h"
#include "core/printerkeys.h"
#include "core/requestrouter.h"
#include "management/frmlaporanpelayanan.h"
#include "medical_records/frmrekammediselektronik.h"
#include "pharmacy/formfarmasi.h"
#include "printing/documents.h"
#include "printing/printsetup.h"
#include "registration/frmpendaftaran.h"

namespace tallyhost::app {

const QList<const doc::Module *> &documentModules()
{
    static const QList<const doc::Module *> modules = {
        &cashier::frmKasir::module(),
        &registration::frmPendaftaran::module(),
        &management::frmLaporanPelayanan::module(),
        &medical_records::frmRekamMedisElektronik::module(),
        &pharmacy::FormFarmasi::module(),
    };
    return modules;
}

void registerDispatchers(RequestRouter &router)
{
    router.setDispatcher(QStringLiteral("\\printvb\\kasir"), &cashier::frmKasir::Kasir);
    router.setDispatcher(QStringLiteral("\\printvb\\Pendaftaran"), &registration::frmPendaftaran::Pendaftaran);
    router.setDispatcher(QStringLiteral("\\printvb\\laporanPelayanan"), &management::frmLaporanPelayanan::laporanPelayanan);
    router.setDispatcher(QStringLiteral("\\printvb\\e-rekammedis"), &medical_records::frmRekamMedisElektronik::Fungsi);
    router.setDispatcher(QStringLiteral("\\printvb\\farmasi"), &pharmacy::FormFarmasi::Farmasi);
    for (const doc::Module *module : documentModules())
        printerkeys::addReadKeys(module->printerKeys());
}

void plugServices()
{
    printing::startPrinting();
}

} // namespace tallyhost::app
