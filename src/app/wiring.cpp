#include "app/wiring.h"

#include "cashier/frmkasir.h"
#include "core/requestrouter.h"
#include "medical_records/frmrekammediselektronik.h"
#include "printing/printsetup.h"

namespace tallyhost::app {

void registerDispatchers(RequestRouter &router)
{
    router.setDispatcher(QStringLiteral("\\printvb\\kasir"), &cashier::frmKasir::Kasir);
    router.setDispatcher(QStringLiteral("\\printvb\\e-rekammedis"), &medical_records::frmRekamMedisElektronik::Fungsi);
}

void plugServices()
{
    printing::startPrinting();
}

} // namespace tallyhost::app
