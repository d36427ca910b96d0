#pragma once

#include <QString>

namespace tallyhost::cashier {

// The patient bill: every service of one registration, with its total in words.
class frmCRCetakBilling {
public:
    // view "false" prints on the printer of key "Billing"; anything else previews. The copy count is
    // not used: one copy per request.
    static void CetakBilling(const QString &strNoregistrasi, qint16 jumlahCetak, const QString &view);
};

} // namespace tallyhost::cashier
