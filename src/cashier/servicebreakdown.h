#pragma once

#include "cashier/legacywindow.h"
#include "cashier/breakdownsteps.h"
#include "printing/signatures.h"

#include <QString>

namespace tallyhost::cashier::servicebreakdown {

// The itemised cost breakdown with its payment summary and the cashier's signature, printed by two
// windows on two designs with the same objects. They differ only in where the room comes from.
struct Variant {
    QString design;
    // The bed room of the registration's latest admission to its last room, in place of the room
    // the billing lines carry.
    bool bedRoomOfLastAdmission = false;
};

// Fills the window's report: rows, letterhead, fields, the all-totals mode, the SEP line, the
// amounts, the cashier and the cashier's signature picture.
void fill(printing::PrintWindow &window, const Variant &variant, const QString &strNoregistrasi,
          const QString &strNoStruk, const QString &strIdPegawai);

// The whole print: the signature folder of the previous signed print goes first, then a new window
// is filled and printed or previewed.
template <class Window>
void print(const Variant &variant, const QString &strNoregistrasi, const QString &strNoStruk,
           const QString &strIdPegawai, const QString &view)
{
    printing::SignatureFolder::HapusBuatFolder(-1);
    LegacyScope<Window> scope;
    fill(scope.window(), variant, strNoregistrasi, strNoStruk, strIdPegawai);
    scope.present(view);
}

// The section handlers both designs carry (and the cost breakdown's reuse): the total and four
// amounts formatted, the total in words, the cashier's signature. Registered once.
void registerHandlers();

} // namespace tallyhost::cashier::servicebreakdown
