#include "cashier/frmcrcetakbilling.h"

#include "printing/dispatcher.h"

namespace tallyhost::cashier {

void frmCRCetakBilling::CetakBilling(const QString &, qint16, const QString &)
{
    dispatch::notAvailable(QStringLiteral("frmCRCetakBilling.CetakBilling"));
}

} // namespace tallyhost::cashier
