#include "app/wiring.h"

#include "cashier/frmkasir.h"
#include "core/printerkeys.h"
#include "core/requestrouter.h"
#include "logistics/frmlogistik.h"
#include "medical_records/frmrekammediselektronik.h"
#include "mortuary_records/frmjenazah.h"
#include "mortuary_records/frmrekammedis.h"
#include "printing/documents.h"
#include "printing/printsetup.h"

namespace tallyhost::app {

const QList<const doc::Module *> &documentModules()
{
    static const QList<const doc::Module *> modules = {
        &cashier::frmKasir::module(),
        &medical_records::frmRekamMedisElektronik::module(),
        &logistics::frmLogistik::module(),
        &mortuary_records::frmJenazah::module(),
        &mortuary_records::frmRekamMedis::module(),
    };
    return modules;
}

void registerDispatchers(RequestRouter &router)
{
    router.setDispatcher(QStringLiteral("\\printvb\\kasir"), &cashier::frmKasir::Kasir);
    router.setDispatcher(QStringLiteral("\\printvb\\e-rekammedis"), &medical_records::frmRekamMedisElektronik::Fungsi);
    router.setDispatcher(QStringLiteral("\\printvb\\logistik"), &logistics::frmLogistik::Logistik);
    router.setDispatcher(QStringLiteral("\\printvb\\jenazah"), &mortuary_records::frmJenazah::Fungsi);
    router.setDispatcher(QStringLiteral("\\printvb\\rekammedis"), &mortuary_records::frmRekamMedis::Fungsi);
    for (const doc::Module *module : documentModules())
        printerkeys::addReadKeys(module->printerKeys());
}

void plugServices()
{
    printing::startPrinting();
}

} // namespace tallyhost::app
