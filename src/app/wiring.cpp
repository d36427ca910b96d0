#include "app/wiring.h"

#include "cashier/frmkasir.h"
#include "core/requestrouter.h"

namespace tallyhost::app {

void registerDispatchers(RequestRouter &router)
{
    router.setDispatcher(QStringLiteral("\\printvb\\kasir"), &cashier::frmKasir::Kasir);
}

void plugServices()
{
    // REPORT ENGINE CONNECTIONS: once src/platform/report/report.h exists, its connection factory is
    // plugged into the pool here, on this one line, so every report fills on a pooled connection:
    //   report::setConnectionFactory(&dbpool::acquire);
}

} // namespace tallyhost::app
