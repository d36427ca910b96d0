#include "app/wiring.h"

#include "bridge/frmbridging.h"
#include "bridge/frmgizi.h"
#include "bridge/frmpmkp.h"
#include "cashier/frmkasir.h"
#include "core/printerkeys.h"
#include "core/requestrouter.h"
#include "management/frmlaporanpelayanan.h"
#include "medical_records/frmrekammediselektronik.h"
#include "pharmacy/formfarmasi.h"
#include "printing/documents.h"
#include "printing/printsetup.h"

namespace tallyhost::app {

const QList<const doc::Module *> &documentModules()
{
    static const QList<const doc::Module *> modules = {
        &cashier::frmKasir::module(),
        &management::frmLaporanPelayanan::module(),
        &medical_records::frmRekamMedisElektronik::module(),
        &pharmacy::FormFarmasi::module(),
        &bridge::frmGizi::module(),
        &bridge::frmBridging::module(),
        &bridge::frmPmkp::module(),
    };
    return modules;
}

void registerDispatchers(RequestRouter &router)
{
    router.setDispatcher(QStringLiteral("\\printvb\\kasir"), &cashier::frmKasir::Kasir);
    router.setDispatcher(QStringLiteral("\\printvb\\laporanPelayanan"), &management::frmLaporanPelayanan::laporanPelayanan);
    router.setDispatcher(QStringLiteral("\\printvb\\e-rekammedis"), &medical_records::frmRekamMedisElektronik::Fungsi);
    router.setDispatcher(QStringLiteral("\\printvb\\farmasi"), &pharmacy::FormFarmasi::Farmasi);
    router.setDispatcher(QStringLiteral("\\printvb\\gizi"), &bridge::frmGizi::gizi);
    router.setDispatcher(QStringLiteral("\\printvb\\bridging"), &bridge::frmBridging::Fungsi);
    router.setDispatcher(QStringLiteral("\\printvb\\pmkp"), &bridge::frmPmkp::pmkp);
    for (const doc::Module *module : documentModules())
        printerkeys::addReadKeys(module->printerKeys());
}

void plugServices()
{
    printing::startPrinting();
}

} // namespace tallyhost::app
