/*
 * Prints the breakdown of a BPJS registration, administration lines included. The billing lines
 * are the report's data, and the deposit and discounts come from separate reads and are set as
 * constants. No letterhead or SEP text is set here. The one section handler writes the total in
 * words when Section12 is formatted.
 */
#include "cashier/legacywindow.h"
#include "cashier/frmcrcetakrincianbiayabpjs.h"

#include "cashier/breakdownsteps.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {

namespace {

const QString kDesign = u"crRincianBiayaPelayananBPJS"_s;

// The design's fields Field1, Field2, ... show these columns in this order.
const QStringList kColumns = breakdown::billingLineColumns() + QStringList{u"totalprekanan"_s, u"totalharusdibayar"_s, u"user"_s};

// Runs its registrations on the first call only; later prints find the handler in place.
void registerHandlers()
{
    static const bool registered = [] {
        report::registerFormatHandler(kDesign, u"Section12"_s, breakdown::wordsHandler(u"FieldTotal"_s, u"txtTerbilang"_s));
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

void frmCRCetakRincianBiayaBPJS::CetakRincianBiaya(const QString &strNoregistrasi, const QString &,
                                                   const QString &, const QString &strIdPegawai, const QString &view)
{
    registerHandlers();
    LegacyScope<frmCRCetakRincianBiayaBPJS> print;
    report::Report &r = print->addReport(kDesign);

    const double deposit = breakdown::depositTotal(strNoregistrasi);
    const breakdown::DiscountSplit discounts = breakdown::discountSplit(strNoregistrasi);

    breakdown::addReportData(r, breakdown::billingLinesSql(breakdown::AdministrationLines::Included), {strNoregistrasi});
    // totalprekanan, totalharusdibayar and user are the last three numbered fields here, not named
    // ones as in the breakdown at the guaranteed class.
    breakdown::bindFields(r, breakdown::columnFields(u"Field"_s, kColumns));
    breakdown::setConstantAmounts(r, {{u"FieldDeposit"_s, deposit},
                                      {u"FieldDiskon35"_s, discounts.component35},
                                      {u"FieldDiskonLain"_s, discounts.otherComponents},
                                      {u"FieldNol1"_s, 0},
                                      {u"FieldNol2"_s, 0}});
    breakdown::setBuildTagAndUser(r, u"txtBuildTag"_s, {u"txtUser"_s}, strIdPegawai);
    print.present(view);
}

} // namespace tallyhost::cashier
