/*
 * Prints a registration's breakdown with each line also priced at its class of origin. The SEP
 * row, deposit and discounts are read first, by registration number, and later set beside the
 * billing lines, which form the report's data. Named amount fields feed the section handlers,
 * which turn them into formatted texts and words, so the field names used in the bindings and in
 * the handlers must stay the same.
 */
#include "cashier/legacywindow.h"
#include "cashier/frmcrcetakrincianbiaya_kelasdijamin.h"

#include "cashier/breakdownsteps.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {

namespace {

const QString kDesign = u"crRincianBiayaPelayanan_kelasdijamin"_s;

// The design's fields Field1, Field2, ... show these columns in this order.
const QStringList kColumns = breakdown::billingLineColumns() + QStringList{u"nama_kelasasal"_s, u"hargajual_kelasasal"_s, u"total_kelasasal"_s};

// The static's initialiser runs on the first call only, so repeated prints do not register the
// handlers again. In the first list each entry names a source field and the text that shows it;
// the extra true on FieldJumlah3 is the floor at zero, so -5,000 shows as 0.
void registerHandlers()
{
    static const bool registered = [] {
        // The care total shows as whole rupiah; an amount still to pay below 0 shows as 0.
        report::registerFormatHandler(kDesign, u"Section11"_s,
                                      breakdown::amountTextsHandler({{u"FieldTotal"_s, u"txtTotal"_s},
                                                                     {u"FieldJumlah1"_s, u"txtJumlah1"_s},
                                                                     {u"FieldNol1"_s, u"txtJumlah2"_s},
                                                                     {u"FieldJumlah3"_s, u"txtJumlah3"_s, true},
                                                                     {u"FieldNol2"_s, u"txtJumlah4"_s}},
                                                                    breakdown::FirstAmount::RoundedWhole));
        // The total at the guaranteed class keeps its fraction in words.
        report::registerFormatHandler(kDesign, u"Section14"_s,
                                      breakdown::wordsHandler(u"FieldTotal2"_s, u"txtTerbilang"_s,
                                                              printing::texts::WordsRounding::KeepFraction));
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

void frmCRCetakRincianBiaya_kelasdijamin::CetakRincianBiaya(const QString &strNoregistrasi, const QString &,
                                                            const QString &, const QString &strIdPegawai,
                                                            const QString &view)
{
    registerHandlers();
    LegacyScope<frmCRCetakRincianBiaya_kelasdijamin> print;
    report::Report &r = print->addReport(kDesign);

    const breakdown::SepRow sep = breakdown::readSep(strNoregistrasi);
    const double deposit = breakdown::depositTotal(strNoregistrasi);
    const breakdown::DiscountSplit discounts = breakdown::discountSplit(strNoregistrasi);

    breakdown::addReportData(r, breakdown::billingLinesSql(breakdown::AdministrationLines::LeftOut), {strNoregistrasi});
    printing::texts::setLetterheadTexts(r, {.name = u"txtNamaRS"_s, .address = u"txtAlamatRS"_s, .contact = u"txtKontakRS"_s, .city = u"txtKota"_s});
    breakdown::bindFields(r, breakdown::columnFields(u"Field"_s, kColumns));
    // FieldJumlah1 and FieldJumlah3 are the sources of txtJumlah1 and txtJumlah3 in the Section11
    // handler.
    breakdown::bindFields(r, {{u"FieldJumlah1"_s, u"{ado.totalprekanan}"_s},
                              {u"FieldJumlah3"_s, u"{ado.totalharusdibayar}"_s},
                              {u"FieldUser"_s, u"{ado.user}"_s}});
    // These amounts belong to the registration and not to a billing line, so they are set as
    // constants instead of being bound to columns. FieldNol1 and FieldNol2 must be set even though
    // they are 0: the handler reads them for txtJumlah2 and txtJumlah4.
    breakdown::setConstantAmounts(r, {{u"FieldDeposit"_s, deposit},
                                      {u"FieldDiskon35"_s, discounts.component35},
                                      {u"FieldDiskonLain"_s, discounts.otherComponents},
                                      {u"FieldNol1"_s, 0},
                                      {u"FieldNol2"_s, 0}});
    breakdown::applySepLine(r, sep, {u"txtSep"_s, {u"txtSepLabel"_s, u"txtSepColon"_s}});
    breakdown::setBuildTagAndUser(r, u"txtBuildTag"_s, {u"txtUser"_s}, strIdPegawai);
    print.present(view);
}

} // namespace tallyhost::cashier
