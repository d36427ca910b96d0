#include "cashier/frmcrcetakrekapbilling.h"

#include "cashier/costrecap.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {


void frmCRCetakRekapBilling::CetakRincianBiaya(const QString &strNoregistrasi, const QString &, const QString &,
                                               const QString &strIdPegawai, const QString &view)
{
    // The hospital's header; the SEP line only for a registration whose insurance row says so.
    recap::print<frmCRCetakRekapBilling>(
        u"crRekapBilling"_s, u"Section12"_s, {true, breakdown::WithoutInsurance::Hide}, strNoregistrasi, strIdPegawai, view);
}

} // namespace tallyhost::cashier
