#include "cashier/frmcrcetakrincianbiayabpjs.h"

#include "cashier/breakdownsteps.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {

namespace {

const QString kDesign = u"crRincianBiayaPelayananBPJS"_s;

constexpr auto kLinesSql = R"sql(
    select *
    from temp_billing_t
    where noregistrasi = ? and tglpelayanan is not null
    order by tglpelayanan, namaproduk
)sql";

// The columns the design's fields Field1, Field2, ... show, in that order; the service date twice
// (its day and its time).
const QStringList kColumns = {
    u"noregistrasi"_s, u"nocm"_s, u"namapasienjk"_s, u"unit"_s, u"namakamar"_s, u"namakelaspd"_s,
    u"dokterpj"_s, u"tglregistrasi"_s, u"tglpulang"_s, u"namarekanan"_s, u"tipepasien"_s, u"jenisproduk"_s,
    u"tglpelayanan"_s, u"tglpelayanan"_s, u"namaproduk"_s, u"namakelas"_s, u"dokter"_s, u"jumlah"_s,
    u"hargajual"_s, u"diskon"_s, u"total"_s, u"ruangantindakan"_s, u"nobilling"_s, u"objectdepartemenfk"_s,
    u"norec_pp"_s, u"penulisresep"_s, u"totalprekanan"_s, u"totalharusdibayar"_s, u"user"_s,
};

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
    printing::PrintScope<frmCRCetakRincianBiayaBPJS> print;
    report::Report &r = print->addReport(kDesign);

    const double deposit = breakdown::depositTotal(strNoregistrasi);
    const breakdown::DiscountSplit discounts = breakdown::discountSplit(strNoregistrasi);

    breakdown::addReportData(r, QString::fromUtf8(kLinesSql), {strNoregistrasi});
    breakdown::bindFields(r, breakdown::columnFields(u"Field"_s, kColumns));
    breakdown::setConstantAmounts(r, {{u"FieldDeposit"_s, deposit},
                                      {u"FieldDiskon35"_s, discounts.component35},
                                      {u"FieldDiskonLain"_s, discounts.otherComponents},
                                      {u"FieldNol1"_s, 0},
                                      {u"FieldNol2"_s, 0}});
    breakdown::setBuildTagAndUser(r, u"txtBuildTag"_s, {u"txtUser"_s}, strIdPegawai);
    breakdown::printOrPreview(print, view);
}

} // namespace tallyhost::cashier
