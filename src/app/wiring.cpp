#include "app/wiring.h"

#include "cashier/frmkasir.h"
#include "core/printerkeys.h"
#include "core/requestrouter.h"
#include "printing/documents.h"
#include "printing/printsetup.h"

namespace tallyhost::app {

const QList<const doc::Module *> &documentModules()
{
    static const QList<const doc::Module *> modules = {
        &cashier::frmKasir::module(),
    };
    return modules;
}

void registerDispatchers(RequestRouter &router)
{
    router.setDispatcher(QStringLiteral("\\printvb\\kasir"), &cashier::frmKasir::Kasir);
    for (const doc::Module *module : documentModules())
        printerkeys::addReadKeys(module->printerKeys());
}

void plugServices()
{
    printing::startPrinting();
}

} // namespace tallyhost::app
