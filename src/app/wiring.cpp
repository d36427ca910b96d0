#include "app/wiring.h"

#include "cashier/frmkasir.h"
#include "core/requestrouter.h"
#include "printing/printsetup.h"

namespace tallyhost::app {

void registerDispatchers(RequestRouter &router)
{
    router.setDispatcher(QStringLiteral("\\printvb\\kasir"), &cashier::frmKasir::Kasir);
}

void plugServices()
{
    printing::startPrinting();
}

} // namespace tallyhost::app
