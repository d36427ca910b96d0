/*
 * Prints the inpatient bill of one registration in two stages. First the SEP row, the deposit and
 * the discounts are read, and the report gets its query, letterhead, field bindings and totals.
 * Then, while the report is formatted, a handler registered for its totals section turns the bound
 * amounts into printed figures and words. The guarantors' receivables sit in a subreport with a
 * query of its own. Nothing is caught here, so a failing read stops the print before it is
 * presented.
 */
#include "cashier/legacywindow.h"
#include "cashier/frmcrcetakrincianbiayaranap.h"

#include "cashier/breakdownsteps.h"
#include "cashier/costrecap.h"
#include "core/koneksi.h"
#include "platform/report/report.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {

namespace {

// Handler registration and addReport both take this name; were they to differ, the totals handler
// would not be tied to the report that is loaded.
const QString kDesign = u"crRincianBiayaRanap"_s;

// The breakdown's lines: services summed per product; the drugs and supplies written on prescriptions
// summed into one line per room (the first ten characters of its name). The administration and
// stamp-duty lines are not part of it. Every line is numbered in the order the database gives them.
constexpr auto kLinesSql = R"sql(
grouped as (
    select '-'::text as norec_pp, tglstruk, nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit,
           objectdepartemenfk, dokterpj, tglregistrasi, tglpulang, namarekanan, ruangantindakan, namakelaspd,
           namaproduk, '-'::text as penulisresep, '-'::text as jenisproduk, sum(jumlah) as jumlah,
           sum(total) as total, namakamar, tipepasien, totalharusdibayar, totalprekanan, totalppenjamin,
           totalbiayatambahan, namauser
    from lines
    where penulisresep is null
    group by tglstruk, nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit, objectdepartemenfk,
             dokterpj, tglregistrasi, tglpulang, namarekanan, ruangantindakan, namakelaspd, namakamar,
             tipepasien, totalharusdibayar, totalprekanan, totalppenjamin, totalbiayatambahan, namauser,
             namaproduk
    union all
    select '-'::text, tglstruk, nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit,
           objectdepartemenfk, dokterpj, tglregistrasi, tglpulang, namarekanan, ruangan, namakelaspd,
           'Pemakaian Obat & Alkes'::text, '-'::text, '-'::text, 0::numeric, sum(total), namakamar, tipepasien,
           totalharusdibayar, totalprekanan, totalppenjamin, totalbiayatambahan, namauser
    from (select l.*, left(l.ruangantindakan, 10) as ruangan from lines l where l.penulisresep is not null) r
    group by tglstruk, nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit, objectdepartemenfk,
             dokterpj, tglregistrasi, tglpulang, namarekanan, ruangan, namakelaspd, namakamar, tipepasien,
             totalharusdibayar, totalprekanan, totalppenjamin, totalbiayatambahan, namauser
)
select g.norec_pp, g.tglstruk, g.nobilling, g.nokwitansi, g.noregistrasi, g.nocm, g.namapasienjk, g.unit,
       g.objectdepartemenfk, g.dokterpj, g.tglregistrasi, g.tglpulang, g.namarekanan, g.ruangantindakan,
       g.namakelaspd, g.namaproduk, g.penulisresep, g.jenisproduk, g.jumlah, g.total, g.namakamar,
       g.tipepasien, g.totalharusdibayar, g.totalprekanan, g.totalppenjamin, g.totalbiayatambahan, g.namauser,
       row_number() over (order by g.norec_pp) as nomor
from grouped g
order by nomor
)sql";

// The guarantors' shares of the registration's bills in force.
constexpr auto kReceivablesSql = R"sql(
select 'Piutang'::text as jenis, sp.nostruk, rk.namarekanan, sp.tglstruk, sppd.totalppenjamin
from pasiendaftar_t pd
join strukpelayanan_t sp on sp.noregistrasifk = pd.norec and sp.statusenabled is null
join strukpelayananpenjamindetail_t sppd on sppd.nostrukfk = sp.norec
join rekanan_m rk on rk.id = sppd.kdrekananpenjamin
where pd.noregistrasi = ?
)sql";

// Every entry must be a column of the final select of kLinesSql, so a column renamed there has to
// be renamed here. The list holds jumlah twice, and both entries are passed on to columnFields.
const QStringList kColumns = {u"noregistrasi"_s, u"nocm"_s, u"namapasienjk"_s, u"unit"_s, u"namakamar"_s,
                              u"namakelaspd"_s, u"dokterpj"_s, u"tglregistrasi"_s, u"tglpulang"_s,
                              u"namarekanan"_s, u"tipepasien"_s, u"nomor"_s, u"namaproduk"_s, u"jumlah"_s,
                              u"jumlah"_s, u"total"_s, u"ruangantindakan"_s, u"nobilling"_s,
                              u"objectdepartemenfk"_s, u"norec_pp"_s, u"penulisresep"_s};

// These follow the select list of kReceivablesSql, column for column.
const QStringList kReceivableColumns = {u"jenis"_s, u"nostruk"_s, u"namarekanan"_s, u"tglstruk"_s,
                                        u"totalppenjamin"_s};

// The totals section: the breakdown's total rounded to whole rupiah (a half to the even neighbour),
// the guarantor's share, the zeros and the amount to pay; then the words of the share when a guarantor
// bears one, else of the total as it is.
void Section14_Format(report::SectionFormat &f)
{
    // Built at the first formatting and reused after that. Each pair names the bound field that is
    // read and the text that shows it. FieldTotal has to stay the first pair, because the rounding
    // mode given at the end applies to the first amount only.
    static const report::FormatHandler amounts = breakdown::amountTextsHandler(
        {{u"FieldTotal"_s, u"TextTotal"_s},
         {u"FieldPrekanan"_s, u"TextPrekanan"_s},
         {u"FieldNol1"_s, u"TextNol1"_s},
         {u"FieldHarusDibayar"_s, u"TextHarusDibayar"_s},
         {u"FieldNol2"_s, u"TextNol2"_s}},
        breakdown::FirstAmount::RoundedWhole);
    // Fills the figures; the words are set separately below, since they start from the unrounded
    // field values.
    amounts(f);
    using namespace printing::texts;
    // Any share other than 0 wins over the total: with a share of 750000 on a total of 1000000 the
    // words spell 750000, and with a share of 0 they spell 1000000.
    const double share = toAmount(f.fieldValue(u"FieldPrekanan"_s));
    const double total = toAmount(f.fieldValue(u"FieldTotal"_s));
    // The fraction is kept here although the printed total is rounded: a total of 1250.5 without a
    // share is shown as 1250 but handed to the words as 1250.5.
    f.setText(u"TextTerbilang"_s, framed(amountInWords(share != 0 ? share : total, WordsRounding::KeepFraction)));
}

// Called at every print, yet the handler is registered once per process, because a function's
// static is initialised only the first time control reaches it.
void registerHandlers()
{
    static const bool registered = [] {
        report::registerFormatHandler(kDesign, u"Section14"_s, Section14_Format);
        return true;
    }();
    // Only the initialiser's side effect matters; the value itself is never read.
    Q_UNUSED(registered);
}

} // namespace


// The order of the steps matters in two places: the handler is registered before anything is
// presented, and the deposit passes through the totals mode before the totals are bound.
void frmCRCetakRincianBiayaRanap::CetakRincianBiayaRanap(const QString &strNoregistrasi, const QString &strNoStruk,
                                                         const QString &, const QString &strIdPegawai,
                                                         const QString &view)
{
    registerHandlers();
    LegacyScope<frmCRCetakRincianBiayaRanap> print;
    report::Report &r = print->addReport(kDesign);

    const breakdown::SepRow sep = breakdown::readSep(strNoregistrasi);
    // Not const, because the totals mode below may replace it.
    double deposit = breakdown::depositTotal(strNoregistrasi);
    const breakdown::DiscountSplit discounts = breakdown::discountSplit(strNoregistrasi);

    // kLinesSql opens with the bare expression "grouped as" and reads from "lines", so it cannot
    // run alone; withChargedLines has to put the definition of "lines" in front. The single bound
    // value is the registration number.
    breakdown::addReportData(r, recap::withChargedLines(kLinesSql), {strNoregistrasi});
    printing::texts::setLetterheadTexts(r, {u"TextNamaRS"_s, u"TextAlamatRS"_s, u"TextKontakRS"_s, u"TextKota"_s});
    breakdown::bindFields(r, breakdown::columnFields(u"Field"_s, kColumns));

    // The returned deposit is the one to print, so this has to stay ahead of bindTotals.
    deposit = breakdown::applyAllTotalsMode(r, strNoStruk, deposit);

    breakdown::applySepLine(r, sep, {u"TextSEP"_s, {u"TextSEPCaption"_s, u"TextSEPColon"_s}});

    recap::bindTotals(r, deposit, discounts, u"namauser"_s);
    breakdown::setBuildTagAndUser(r, u"TextBuildTag"_s, {u"TextUser"_s}, strIdPegawai);

    // The guarantors' receivables: their own rows, or no subreport at all when there are none.
    const QString receivablesSql = QString::fromUtf8(kReceivablesSql);
    // Read here only to learn whether there are rows; the subreport gets the same statement and
    // the same registration number as its own command. Keep the two alike, or the check no longer
    // speaks for what is printed.
    const RowSet receivables = Koneksi::ReadRs2(receivablesSql, {strNoregistrasi});
    report::ReportSubreport subreport = r.subreport(u"Subreport1"_s);
    if (receivables.rowCount() > 0) {
        subreport.setSuppress(false);
        subreport.addCommand({receivablesSql, {strNoregistrasi}, Koneksi::strConn()});
        // Bound through the main report, with the prefix SubField keeping these names apart from
        // the Field names of the breakdown.
        breakdown::bindFields(r, breakdown::columnFields(u"SubField"_s, kReceivableColumns));
    } else {
        subreport.setSuppress(true);
    }

    // Comes last, once every text, binding and suppression is in place.
    print.present(view);
}

} // namespace tallyhost::cashier
