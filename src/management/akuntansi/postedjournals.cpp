// Journals already posted in the database, found by their internal journal number: per account with
// its debits and credits, and line by line with the documents they were posted from, in the form the
// kind of journal number asks for.
#include "management/akuntansi/documents.h"

#include "management/journalprint.h"
#include "management/querytext.h"
#include "printing/dispatcher.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management {

namespace {

using namespace doc;

// The journal's lines summed per account.
const Query kPerAccountQuery = queryText(R"sql(
    select pjd.objectaccountfk as accountid, coa.noaccount, coa.namaaccount, sum(pjd.hargasatuand) as hargasatuand,
           sum(pjd.hargasatuank) as hargasatuank, '' as keteranganlainnya, '' as nojurnal
    from postingjurnaltransaksi_t pj
    join postingjurnaltransaksid_t pjd on pjd.norecrelated = pj.norec
    join chartofaccount_m coa on coa.id = pjd.objectaccountfk
    where pj.nojurnal_intern = ?nojurnal
    group by pjd.objectaccountfk, coa.noaccount, coa.namaaccount
    order by coa.noaccount
)sql");

// The entries of the journal with their lines and accounts; each form joins its source documents.
const QString kJournalLines = uR"sql(
    from postingjurnaltransaksi_t pj
    join postingjurnaltransaksid_t pjd on pjd.norecrelated = pj.norec
    join chartofaccount_m coa on coa.id = pjd.objectaccountfk)sql"_s;

// Service lines posted into the journal, with their visit, registration, patient and the visit's room.
const QString kServiceLines = kJournalLines + uR"sql(
    join pelayananpasien_t pp on pp.norec = pj.norecrelated
    join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    join pasien_m ps on ps.id = pd.nocmfk
    join ruangan_m ru on ru.id = apd.objectruanganfk
    where pj.nojurnal_intern = ?nojurnal and pjd.hargasatuank <> 0)sql"_s;

// Payment lines posted into the journal, with their receipt and, where there is one, its bill.
const QString kPaymentLines = kJournalLines + uR"sql(
    join strukbuktipenerimaancarabayar_t sbmc on sbmc.norec = pj.norecrelated
    join strukbuktipenerimaan_t sbm on sbm.norec = sbmc.nosbmfk
    left join strukpelayanan_t sp on sp.norec = sbm.nostrukfk)sql"_s;

// The queries below are written with %1 for the journal's lines (kJournalLines), %2 for its service
// lines (kServiceLines) and %3 for its payment lines (kPaymentLines).
Query journalQuery(const QString &sql)
{
    return queryText(QString(sql).replace(u"%1"_s, kJournalLines).replace(u"%2"_s, kServiceLines).replace(u"%3"_s, kPaymentLines));
}

// A1: daily revenue: service lines and pharmacy sale lines. A sale line shows its unit price as hargaPP.
const Query kDailyRevenueQuery = journalQuery(uR"sql(
    select ru.namaruangan, pd.noregistrasi || '/' || ps.nocm as noMR, ps.namapasien, pp.produkfk,
           pj.namaproduktransaksi as keteranganlainnya, coalesce(pp.hargajual, 0) as hargaPP, pp.jumlah,
           coalesce(pp.hargajual, 0) * pp.jumlah + coalesce(pp.jasa, 0) as Total, pjd.objectaccountfk as accountid,
           pj.nojurnal, coa.noaccount, coa.namaaccount, pjd.hargasatuank, pjd.hargasatuand
    %2
    union all
    select ru.namaruangan, sp.nostruk, sp.namapasien_klien, spd.objectprodukfk, pj.namaproduktransaksi,
           spd.hargasatuan, spd.qtyproduk, spd.hargasatuan * spd.qtyproduk + spd.hargatambahan, pjd.objectaccountfk,
           pj.nojurnal, coa.noaccount, coa.namaaccount, pjd.hargasatuank, pjd.hargasatuand
    %1
    join strukpelayanandetail_t spd on spd.norec = pj.norecrelated
    join strukpelayanan_t sp on sp.norec = spd.nostrukfk
    join ruangan_m ru on ru.id = sp.objectruanganfk
    where pj.nojurnal_intern = ?nojurnal and pjd.hargasatuank <> 0 and sp.nostruk like 'OB%'
)sql"_s);

// A2: the service lines whose posted amount differs from their price times quantity plus fee.
const Query kPriceDifferenceQuery = journalQuery(uR"sql(
    select ru.namaruangan, pd.noregistrasi || '/' || ps.nocm as noMR, ps.namapasien, pp.produkfk,
           pj.namaproduktransaksi as keteranganlainnya,
           coalesce(pp.hargajual, 0) - coalesce(pp.hargadiscount, 0) as hargaPP, pp.jumlah,
           pjd.objectaccountfk as accountid, pj.nojurnal, coa.noaccount, coa.namaaccount,
           case when pjd.hargasatuand <> 0 then pjd.hargasatuand else pjd.hargasatuank end as hargaPJ,
           (coalesce(pp.hargajual, 0) - coalesce(pp.hargadiscount, 0)) * pp.jumlah as Total
    %2
      and case when pjd.hargasatuand <> 0 then pjd.hargasatuand else pjd.hargasatuank end
          <> coalesce(pp.hargajual, 0) * coalesce(pp.jumlah, 0) + coalesce(pp.jasa, 0)
    order by coa.namaaccount
)sql"_s);

// B: non-cash revenue: service discounts, bills (their guarantor after the account) and payments.
const Query kNonCashQuery = journalQuery(uR"sql(
    select ru.namaruangan, pd.noregistrasi || '/' || ps.nocm as noMR, ps.namapasien, pp.produkfk,
           pj.namaproduktransaksi as keteranganlainnya, pj.deskripsiproduktransaksi, pp.jumlah, pp.statusenabled,
           pp.norec, coalesce(pp.hargadiscount, 0) * pp.jumlah as Total, pjd.objectaccountfk as accountid, pj.nojurnal,
           coa.noaccount, coa.namaaccount, pjd.hargasatuank, pjd.hargasatuand, coalesce(pp.hargadiscount, 0) as hargaPP,
           0 as totalprekanan
    %2
    union all
    select rl.namaruangan, pd.noregistrasi || '/' || ps.nocm, ps.namapasien, 0, pj.namaproduktransaksi,
           pj.deskripsiproduktransaksi, 1, sp.statusenabled, sp.norec, pjd.hargasatuand, pjd.objectaccountfk,
           pj.nojurnal, coa.noaccount,
           case when rk.id is null then coa.namaaccount else coa.namaaccount || ' -> ' || rk.namarekanan end,
           pjd.hargasatuank, pjd.hargasatuand, pjd.hargasatuand, sp.totalprekanan
    %1
    join strukpelayanan_t sp on sp.norec = pj.norecrelated
    join pasiendaftar_t pd on pd.norec = sp.noregistrasifk
    left join rekanan_m rk on rk.id = pd.objectrekananfk
    join pasien_m ps on ps.id = pd.nocmfk
    join ruangan_m rl on rl.id = pd.objectruanganlastfk
    where pj.nojurnal_intern = ?nojurnal and pjd.hargasatuand <> 0
    union all
    select '-', ps.nocm, ps.namapasien, 0, pj.namaproduktransaksi, pj.deskripsiproduktransaksi, 1, sp.statusenabled,
           sp.norec, sbm.totaldibayar, pjd.objectaccountfk, pj.nojurnal, coa.noaccount, coa.namaaccount,
           pjd.hargasatuank, pjd.hargasatuand, sbm.totaldibayar, sp.totalprekanan
    %3
    left join pasien_m ps on ps.id = sp.nocmfk
    where pj.nojurnal_intern = ?nojurnal and pjd.hargasatuand <> 0
)sql"_s);

// C: cash receipts.
const Query kCashQuery = journalQuery(uR"sql(
    select rl.namaruangan, sbm.nosbm as noMR, ps.namapasien, '0' as produkfk, pj.namaproduktransaksi as keteranganlainnya,
           pj.deskripsiproduktransaksi, 1 as jumlah, sbm.statusenabled, sbmc.norec, sbmc.totaldibayar as Total,
           pjd.objectaccountfk as accountid, pj.nojurnal, coa.noaccount, coa.namaaccount, pjd.hargasatuank,
           pjd.hargasatuand, sbmc.totaldibayar as hargaPP, 0 as totalprekanan
    %3
    left join pasien_m ps on ps.id = sp.nocmfk
    left join pasiendaftar_t pd on pd.norec = sp.noregistrasifk
    left join ruangan_m rl on rl.id = pd.objectruanganlastfk
    where pj.nojurnal_intern = ?nojurnal and pjd.hargasatuand <> 0
)sql"_s);

// D: trade payables: records of amounts owed to a partner.
const Query kPayablesQuery = journalQuery(uR"sql(
    select ru.namaruangan, sp.nostruk as noMR, rk.namarekanan as namapasien, '0' as produkfk,
           pj.namaproduktransaksi as keteranganlainnya, pj.deskripsiproduktransaksi, 1 as jumlah, sp.statusenabled,
           sp.norec, sp.totalharusdibayar as Total, pjd.objectaccountfk as accountid, pj.nojurnal, coa.noaccount,
           coa.namaaccount, pjd.hargasatuank, pjd.hargasatuand, sp.totalharusdibayar as hargaPP, 0 as totalprekanan
    %1
    join strukpelayanan_t sp on sp.norec = pj.norecrelated
    join rekanan_m rk on rk.id = sp.objectrekananfk
    join ruangan_m ru on ru.id = sp.objectruanganfk
    where pj.nojurnal_intern = ?nojurnal and pjd.hargasatuand <> 0
)sql"_s);

// The columns the lines' design prints, and no row: what a journal number of no known kind shows.
const Query kNoLinesQuery = queryText(R"sql(
    select cast(null as text) as namaruangan, cast(null as text) as noMR, cast(null as text) as namapasien,
           cast(null as integer) as produkfk, cast(null as text) as keteranganlainnya, cast(null as numeric) as hargaPP,
           cast(null as numeric) as jumlah, cast(null as numeric) as Total, cast(null as text) as noaccount,
           cast(null as text) as namaaccount
    where false
)sql");

// A kind of internal journal number: its fifth and sixth characters and its last five, compared
// exactly.
struct JournalKind {
    const char *letters;
    QStringList endings;
    const char *title;
    const Query *query;
};

const JournalKind kKinds[] = {
    {"PN", {u"00001"_s, u"00002"_s}, "RINCIAN JURNAL PENDAPATAN HARIAN", &kDailyRevenueQuery},
    {"PN", {u"00003"_s, u"00004"_s}, "RINCIAN JURNAL PENDAPATAN NON TUNAI", &kNonCashQuery},
    {"KS", {u"00001"_s}, "RINCIAN JURNAL PENERIMAAN KAS", &kCashQuery},
    {"RS", {u"00001"_s}, "RINCIAN JURNAL HUTANG DAGANG", &kPayablesQuery},
};

// The form of the journal number's kind; the daily revenue kind lists its price differences for the
// mode "BEDAHARGA". A number of no known kind prints the lines' page without lines and says so.
void chooseForm(PrintCall &c)
{
    const QString number = c.arg(u"nojurnal"_s);
    for (const JournalKind &kind : kKinds) {
        if (number.mid(4, 2) == QLatin1String(kind.letters) && number.size() >= 6 && kind.endings.contains(number.right(5))) {
            const bool differences = kind.query == &kDailyRevenueQuery && c.arg(u"mode"_s) == u"BEDAHARGA"_s;
            c.setQuery(differences ? kPriceDifferenceQuery : *kind.query);
            c.setParam(u"Judul"_s, QString::fromUtf8(kind.title));
            return;
        }
    }
    c.setQuery(kNoLinesQuery);
    c.setParam(u"Judul"_s, QString());
    dispatch::reportFailure(u"the journal number is of no known kind"_s);
}

} // namespace

QList<Document> postedJournalDocuments()
{
    return {
        {.function = "frmLaporanJurnalRev.CetakLaporanJurnal",
         .args = {"nojurnal", "tanggal", "pilihan", "teks1", "teks2", "printedBy", "view"},
         .selectors = {{.text = "cetak-jurnal-rev", .status = "Cetak Jurnal", .calls = {"p0 to p6"}}},
         .window = journalWindow(u"frmLaporanJurnalRev"_s),
         .design = "crLaporanJurnalRev",
         .query = kPerAccountQuery,
         .params = {{"TglAwal", startDate("tanggal")}},
         .onError = OnError::ShowBox},

        {.function = "frmLaporanJurnalDetailRev.CetakLaporanJurnal",
         .args = {"nojurnal", "tanggal", "pilihan", "mode", "pilihan2", "printedBy", "view"},
         .selectors = {{.text = "cetak-jurnal-detail-rev", .status = "Cetak Jurnal", .calls = {"p0 to p6"}}},
         .window = journalWindow(u"frmLaporanJurnalDetailRev"_s),
         .design = "crLaporanJurnalDetailRev",
         .query = kNoLinesQuery,
         .params = {{"TglAwal", startDate("tanggal")}},
         .onError = OnError::ShowBox,
         .before = chooseForm},
    };
}

} // namespace tallyhost::management
