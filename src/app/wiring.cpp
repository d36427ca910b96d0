#include "app/wiring.h"

#include "cashier/frmkasir.h"
#include "core/printerkeys.h"
#include "core/requestrouter.h"
#include "management/frmakuntansi.h"
#include "management/frmpiutang.h"
#include "management/frmremun.h"
#include "printing/documents.h"
#include "printing/printsetup.h"

namespace tallyhost::app {

const QList<const doc::Module *> &documentModules()
{
    static const QList<const doc::Module *> modules = {
        &cashier::frmKasir::module(),
        &management::frmPiutang::module(),
        &management::frmAkuntansi::module(),
        &management::frmRemun::module(),
    };
    return modules;
}

void registerDispatchers(RequestRouter &router)
{
    router.setDispatcher(QStringLiteral("\\printvb\\kasir"), &cashier::frmKasir::Kasir);
    router.setDispatcher(QStringLiteral("\\printvb\\Piutang"), &management::frmPiutang::Piutang);
    router.setDispatcher(QStringLiteral("\\printvb\\akuntansi"), &management::frmAkuntansi::akuntansi);
    router.setDispatcher(QStringLiteral("\\printvb\\remun"), &management::frmRemun::Remun);
    for (const doc::Module *module : documentModules())
        printerkeys::addReadKeys(module->printerKeys());
}

void plugServices()
{
    printing::startPrinting();
}

} // namespace tallyhost::app
