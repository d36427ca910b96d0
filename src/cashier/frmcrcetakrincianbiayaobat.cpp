/*
 * Prints the prescription part of a registration's bill on the design crRincianBiayaObat. The SEP
 * row, deposit and discounts are read by registration number alone, while the report's data comes
 * from a query of its own that keeps only lines with a prescriber. The deposit passes through the
 * all-totals step before it reaches the report. This window registers no section handlers.
 */
#include "cashier/legacywindow.h"
#include "cashier/frmcrcetakrincianbiayaobat.h"

#include "cashier/breakdownsteps.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {

namespace {

const QString kDesign = u"crRincianBiayaObat"_s;

// Prescription lines (those with a prescriber) merged per service and price. A BPJS patient's
// chronic prescription is charged for seven thirtieths of its quantity: the rest is claimed apart.
constexpr auto kLinesSql = R"sql(
    select norec_pp, tglstruk, nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit,
           objectdepartemenfk, dokterpj, tglregistrasi, tglpulang, namarekanan, ruangantindakan, namaproduk,
           penulisresep, jenisproduk, dokter, sum(jumlah) as jumlah, hargajual, sum(total) as total, namakamar,
           tipepasien, totalharusdibayar, totalprekanan, totalppenjamin, totalbiayatambahan, namauser, namakelaspd
    from (select tb.norec_pp, tb.tglstruk, tb.nobilling, tb.nokwitansi, tb.noregistrasi, tb.nocm,
                 tb.namapasienjk, tb.unit, tb.objectdepartemenfk, tb.dokterpj, tb.tglregistrasi, tb.tglpulang,
                 tb.namarekanan, left(tb.ruangantindakan, 10) as ruangantindakan,
                 substring(tb.namaproduk from 5 for 255) as namaproduk, '-'::text as penulisresep,
                 '-'::text as jenisproduk, tb.dokter, tb.jumlah, tb.hargajual,
                 case when pp.iskronis = true and tb.tipepasien = 'BPJS'
                      then ((tb.jumlah * 7) / 30) * tb.hargajual
                      else tb.total end as total,
                 tb.namakamar, tb.tipepasien, tb.totalharusdibayar, tb.totalprekanan, tb.totalppenjamin,
                 tb.totalbiayatambahan, current_user::text as namauser, tb.namakelaspd
          from temp_billing_t tb
          join pelayananpasien_t pp on pp.norec = tb.norec_pp
          where tb.noregistrasi = ? and tb.tglpelayanan is not null
            and tb.namaproduk not in ('Biaya Administrasi', 'Biaya Materai')
            and tb.penulisresep is not null) line
    group by norec_pp, tglstruk, nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit,
             objectdepartemenfk, dokterpj, tglregistrasi, tglpulang, namarekanan, ruangantindakan, namaproduk,
             penulisresep, jenisproduk, dokter, hargajual, namakamar, tipepasien, totalharusdibayar,
             totalprekanan, totalppenjamin, totalbiayatambahan, namauser, namakelaspd
)sql";

// Field1, Field2, ... in this order; the quantity twice (the line's and the running count).
const QStringList kColumns = {
    u"noregistrasi"_s, u"nocm"_s, u"namapasienjk"_s, u"unit"_s, u"namakamar"_s, u"dokterpj"_s,
    u"tglregistrasi"_s, u"tglpulang"_s, u"namarekanan"_s, u"tipepasien"_s, u"namaproduk"_s, u"jumlah"_s,
    u"jumlah"_s, u"hargajual"_s, u"total"_s, u"ruangantindakan"_s, u"nobilling"_s, u"objectdepartemenfk"_s,
    u"norec_pp"_s, u"penulisresep"_s, u"namakelaspd"_s,
};

} // namespace

void frmCRCetakRincianBiayaObat::CetakRincianBiayaObat(const QString &strNoregistrasi, const QString &strNoStruk,
                                                       const QString &, const QString &strIdPegawai,
                                                       const QString &view)
{
    LegacyScope<frmCRCetakRincianBiayaObat> print;
    report::Report &r = print->addReport(kDesign);

    const breakdown::SepRow sep = breakdown::readSep(strNoregistrasi);
    // Not const, because the all-totals step below may replace it.
    double deposit = breakdown::depositTotal(strNoregistrasi);
    const breakdown::DiscountSplit discounts = breakdown::discountSplit(strNoregistrasi);

    // The inner select shapes each line before the outer one merges equal lines: the room is cut
    // to 10 characters and the product name loses its first four, after the administration and
    // stamp-duty lines were filtered out by full name. Only the total is reduced for a chronic
    // BPJS item: 30 pieces at 2,000 give 30 * 7 / 30 * 2,000 = 14,000, while the quantity still
    // shows 30. So quantity times price need not equal the total on such a line.
    breakdown::addReportData(r, QString::fromUtf8(kLinesSql), {strNoregistrasi});
    printing::texts::setLetterheadTexts(r, {.name = u"txtNamaRS"_s, .address = u"txtAlamatRS"_s, .contact = u"txtKontakRS"_s});
    // Field12 and Field13 both take jumlah, so hargajual is Field14 and total Field15. Keep the
    // repeated entry, or every later field shows its neighbour's column.
    breakdown::bindFields(r, breakdown::columnFields(u"Field"_s, kColumns));

    // Must come before setConstantAmounts, which puts the returned deposit into FieldDeposit; set
    // earlier, the report would keep the amount as it was read. It also receives the report, so
    // the mode can change more than the deposit.
    deposit = breakdown::applyAllTotalsMode(r, strNoStruk, deposit);

    breakdown::applySepLine(r, sep, {u"txtSep"_s, {u"txtSepLabel"_s, u"txtSepColon"_s}});
    breakdown::setConstantAmounts(r, {{u"FieldDeposit"_s, deposit},
                                      {u"FieldDiskon35"_s, discounts.component35},
                                      {u"FieldDiskonLain"_s, discounts.otherComponents},
                                      {u"FieldNol1"_s, 0},
                                      {u"FieldNol2"_s, 0}});
    // FieldUser shows namauser, which the query fills with the database's current_user. The user
    // who asked for the print is a different value and goes into txtUser below.
    breakdown::bindFields(r, {{u"FieldJumlah1"_s, u"{ado.totalprekanan}"_s},
                              {u"FieldJumlah3"_s, u"{ado.totalharusdibayar}"_s},
                              {u"FieldUser"_s, u"{ado.namauser}"_s}});
    breakdown::setBuildTagAndUser(r, u"txtBuildTag"_s, {u"txtUser"_s}, strIdPegawai);
    print.present(view);
}

} // namespace tallyhost::cashier
