#include "cashier/frmcrcetakrekapbiaya.h"

#include "cashier/costrecap.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {


void frmCRCetakRekapBiaya::CetakRincianBiaya(const QString &strNoregistrasi, const QString &, const QString &,
                                             const QString &strIdPegawai, const QString &view)
{
    // Without an insurance row the SEP line stays as the design has it.
    recap::print<frmCRCetakRekapBiaya>(
        u"crRekapBiayaPelayanan"_s, u"Section11"_s, {false, breakdown::WithoutInsurance::KeepAsDesigned}, strNoregistrasi, strIdPegawai, view);
}

} // namespace tallyhost::cashier
