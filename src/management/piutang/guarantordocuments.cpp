// The receipts and billing letters a guarantor gets for the receivables of one posting or of one
// patient's bill, and the billing report of a posting with its patients' charges.
#include "management/piutang/documents.h"

#include "core/koneksi.h"
#include "management/piutang/receivableamounts.h"
#include "management/querytext.h"
#include "platform/rowset.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management {

namespace {

using namespace doc;
using amounts::StampDuty;

// The guarantor shares posted under the posting number, each once with its posting header, however
// many posting lines or headers of that number it has.
constexpr auto kPostedShares = R"sql(
    with posted as (
        select distinct on (php.nostrukfk) php.nostrukfk as share, sh.noposting, sh.tglposting, sh.kdhistorylogins
        from postinghutangpiutang_t php
        join strukposting_t sh on sh.noposting = php.noposting
        where php.noposting = ?noposting
        order by php.nostrukfk, php.norec, sh.norec
    ))sql";

// One row per verified share of the posting: the registration and patient of its bill come from the
// bill's first service row, so a bill with many service rows still counts its share once.
const Query kPostingQuery = queryText(QString::fromUtf8(kPostedShares) + QString::fromUtf8(R"sql(,
    firstservice as (
        select distinct on (pp.strukfk) pp.strukfk, pd.noregistrasi, pd.tglregistrasi, pd.objectrekananfk,
               pd.objectkelompokpasienlastfk, ps.nocm, ps.namapasien
        from pelayananpasien_t pp
        join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
        join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
        join pasien_m ps on ps.id = pd.nocmfk
        where pp.strukfk in (select spp.nostrukfk from strukpelayananpenjamin_t spp join posted on posted.share = spp.norec)
        order by pp.strukfk, pp.norec
    )
    select kp.kelompokpasien, spp.norec, pst.tglposting, reg.noregistrasi, reg.tglregistrasi, reg.nocm,
           reg.namapasien, spp.totalppenjamin, spp.totalharusdibayar, spp.totalsudahdibayar, rk.namarekanan,
           spp.totalbiaya, spp.noverifikasi, pst.noposting, pst.kdhistorylogins
    from strukpelayananpenjamin_t spp
    join posted pst on pst.share = spp.norec
    join strukpelayanan_t sp on sp.norec = spp.nostrukfk
    join firstservice reg on reg.strukfk = sp.norec
    left join rekanan_m rk on rk.id = reg.objectrekananfk
    left join kelompokpasien_m kp on kp.id = reg.objectkelompokpasienlastfk
    where spp.noverifikasi is not null
    order by reg.tglregistrasi, spp.norec
)sql"));

// One line per service row of each share's bill, with its charge in the column of its kind; two
// equal service rows stay two lines. The bill's own totals stand on each of its lines.
const Query kBillingReportQuery = queryText(QString::fromUtf8(kPostedShares) + QString::fromUtf8(R"sql(
    select kp.kelompokpasien, spp.norec, pst.tglposting, pd.noregistrasi, pd.tglregistrasi, ps.nocm,
           ps.namapasien, ru.namaruangan,
           case when pr.id = {registrationTicket} then pp.hargajual * pp.jumlah else 0 end as karcis,
           case when pr.id = {cardEmbossing} then pp.hargajual * pp.jumlah else 0 end as embos,
           case when kpr.id = {consultationGroup} then pp.hargajual * pp.jumlah else 0 end as konsul,
           case when kpr.id in ({procedureGroups}) then pp.hargajual * pp.jumlah else 0 end as tindakan,
           coalesce(pp.hargadiscount, 0) * pp.jumlah as diskon,
           case when pr.objectdetailjenisprodukfk = {prescriptionDetailType} then pp.hargajual * pp.jumlah else 0 end
               as totalresep,
           sp.totalharusdibayar as aa, sp.totalprekanan as bb, spp.totalppenjamin, spp.totalharusdibayar,
           spp.totalsudahdibayar, rk.namarekanan, spp.totalbiaya, spp.noverifikasi, pst.noposting,
           pst.kdhistorylogins
    from strukpelayananpenjamin_t spp
    join posted pst on pst.share = spp.norec
    join strukpelayanan_t sp on sp.norec = spp.nostrukfk
    join pelayananpasien_t pp on pp.strukfk = sp.norec
    join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    join pasien_m ps on ps.id = pd.nocmfk
    left join rekanan_m rk on rk.id = pd.objectrekananfk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    left join produk_m pr on pr.id = pp.produkfk
    left join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
    left join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
    left join kelompokproduk_m kpr on kpr.id = jp.objectkelompokprodukfk
    left join ruangan_m ru on ru.id = apd.objectruanganfk
    where spp.noverifikasi is not null
    order by pd.tglregistrasi, spp.norec, pp.norec
)sql"));

// A company-guaranteed registration's first bill by key, with the bill's room: the guarantor's part
// of that bill is what a patient's receipt and letter ask for.
const Query kPatientQuery = queryText(R"sql(
    select ps.namapasien || '/ ' || ps.nocm || '/ ' || pd.noregistrasi as pasien, pd.noregistrasi,
           ps.namapasien, ps.nocm, bill.namaruangan, coalesce(bill.totalprekanan, 0) as totalppenjamin,
           coalesce(rk.namarekanan, '-') as namarekanan, coalesce(rk.alamatlengkap, '-') as alamat,
           bill.tglstruk
    from pasiendaftar_t pd
    join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    join pasien_m ps on ps.id = pd.nocmfk
    left join rekanan_m rk on rk.id = pd.objectrekananfk
    join lateral (select sp.norec, sp.totalprekanan, sp.tglstruk, ru.namaruangan
                  from antrianpasiendiperiksa_t apd
                  join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
                  join strukpelayanan_t sp on sp.norec = pp.strukfk
                  join ruangan_m ru on ru.id = sp.objectruanganfk
                  where apd.noregistrasifk = pd.norec
                  order by sp.norec
                  limit 1) bill on true
    where pd.noregistrasi = ?noregistrasi and kp.id in ({companyGroups})
)sql");

const WithoutRows kNoPatientBill{WithoutRows::Fail, u"the registration has no bill of a company guarantor"_s};

const printing::WindowSpec receiptWindow(const char *name)
{
    return {.name = QString::fromUtf8(name), .printerKey = u"Kwitansi"_s};
}

const printing::WindowSpec letterWindow(const char *name)
{
    return {.name = QString::fromUtf8(name), .printerKey = u"LaporanTagihanPenjamin"_s,
            .preselectionKey = u"LaporanPenerimaan"_s};
}

// The posting's receipt and letter sum every share and name the guarantor of the last one; with no
// share they print their letterhead alone.
void postingAmounts(PrintCall &c)
{
    if (c.rows().isEmpty())
        return;
    amounts::setGuarantorAmounts(c, c.sum(u"totalppenjamin"_s), StampDuty::Charged);
    c.setParam(u"NoPosting"_s, lastUpperOrDash(c.rows(), u"noposting"_s));
    c.setParam(u"NamaRekanan"_s, lastUpperOrDash(c.rows(), u"namarekanan"_s));
}

// The billing report lists the bills' service rows; its amounts are the posting's shares, each once.
void billingReportAmounts(PrintCall &c)
{
    const RowSet shares = Koneksi::ReadRs(kPostingQuery.sql, c.values(kPostingQuery.binds));
    Decimal sum;
    for (int row = 0; row < shares.rowCount(); ++row)
        sum += printing::texts::toAmount(shares.at(row, shares.columnIndex(u"totalppenjamin"_s)));
    amounts::setGuarantorAmounts(c, sum, StampDuty::Charged);
}

// A patient's receipt and letter bill the guarantor's part of the first bill, without stamp duty.
void patientAmounts(PrintCall &c)
{
    amounts::setGuarantorAmounts(c, printing::texts::toAmount(c.first(u"totalppenjamin"_s)), StampDuty::None);
    const std::pair<const char *, const char *> texts[] = {{"Pasien", "pasien"}, {"NamaRekanan", "namarekanan"}, {"NoCM", "nocm"},
                                                            {"NamaPasien", "namapasien"}, {"NoRegistrasi", "noregistrasi"}};
    for (const auto &[param, column] : texts)
        c.setParam(QString::fromLatin1(param), upperOrDash(c.first(QString::fromLatin1(column))));
    const QVariant room = c.first(u"namaruangan"_s);
    c.setParam(u"Perawatan"_s, (u"Biaya Perawatan "_s + (room.isNull() ? u"-"_s : room.toString())).toUpper());
}

} // namespace

QString upperOrDash(const QVariant &value)
{
    return value.isNull() ? u"-"_s : value.toString().toUpper();
}

QString lastUpperOrDash(const RowSet &rows, const QString &column)
{
    return upperOrDash(rows.at(rows.rowCount() - 1, rows.columnIndex(column)));
}

QList<Document> guarantorDocuments()
{
    return {
        {.function = "frmCetakKuitansiPiutangPenjamin.CetakKuitansiPiutangPenjamin",
         .args = {"pilihan", "noposting", "printedBy", "view"},
         .selectors = {{.text = "cetak-kwitansiPiutang", .status = "Cetak Kwitansi", .calls = {"p0 to p3"}}},
         .window = receiptWindow("frmCetakKuitansiPiutangPenjamin"),
         .design = "crKuitansiPiutangPenjamin",
         .query = kPostingQuery,
         .after = postingAmounts},

        {.function = "frmCetakKuitansiPiutangPenjaminPasien.CetakKuitansiPiutangPenjamin",
         .args = {"pilihan", "noregistrasi", "view"},
         .selectors = {{.text = "cetak-kwitansiPiutangPasien", .status = "Cetak Kwitansi", .calls = {"p0 to p2"}}},
         .window = receiptWindow("frmCetakKuitansiPiutangPenjaminPasien"),
         .design = "crKuitansiPiutangPenjaminPasien",
         .query = kPatientQuery,
         .withoutRows = kNoPatientBill,
         .after = patientAmounts},

        {.function = "frmCRLaporanTagihanPenjamin.CetakLaporanTagihanPenjamin",
         .args = {"pilihan", "noposting", "printedBy", "view"},
         .selectors = {{.text = "cetak-LaporanTagihanPenjamin", .status = "Cetak Laporan Tagihan Penjamin", .calls = {"p0 to p3"}},
                       {.text = "cetak-LaporanTagihanPenjaminAll", .status = "Cetak Laporan Tagihan Penjamin", .calls = {"p0 to p3"}}},
         .window = letterWindow("frmCRLaporanTagihanPenjamin"),
         .design = "crLaporanTagihanPenjamin",
         .query = kBillingReportQuery,
         .onError = OnError::ShowBox,
         .after = billingReportAmounts},

        {.function = "frmCRLaporanTagihanPenjaminSurat.CetakLaporanTagihanPenjaminSurat",
         .args = {"pilihan", "noposting", "pilihan2", "view"},
         .selectors = {{.text = "cetak-LaporanTagihanPenjaminSurat", .status = "Cetak Surat Tagihan Penjamin", .calls = {"p0 to p3"}}},
         .window = letterWindow("frmCRLaporanTagihanPenjaminSurat"),
         .design = "crLaporanTagihanPenjaminSurat",
         .query = kPostingQuery,
         .after = postingAmounts},

        {.function = "frmCRLaporanTagihanSuratPasien.CetakLaporanTagihanPenjaminSurat",
         .args = {"pilihan", "noregistrasi", "view"},
         .selectors = {{.text = "cetak-LaporanTagihanSuratPasien", .status = "Cetak Surat Tagihan Penjamin", .calls = {"p0 to p2"}}},
         .window = letterWindow("frmCRLaporanTagihanSuratPasien"),
         .design = "crLaporanTagihanSuratPasien",
         .query = kPatientQuery,
         .withoutRows = kNoPatientBill,
         .after = patientAmounts},
    };
}

} // namespace tallyhost::management
