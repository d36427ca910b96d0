// The pharmacy's receipt list of a period: one line per billed prescription or paid counter sale,
// with what was paid in cash and what a guarantor owes.
#include "pharmacy/reports/documents.h"
#include "pharmacy/reports/salesrowsets.h"

#include "printing/incomesql.h"
#include "printing/periodreport.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::pharmacy::reports {

namespace {

// A prescription counts once per bill that paid its lines, whatever the number of lines: the
// general patients' bill in cash (group 1), the insurer's share for BPJS (2), the whole bill for the
// other guarantors (3, 8, 11 to 17). A bill that paid several prescriptions is shared among them by
// what each one's lines on it come to (equally where they come to nothing), so the list adds up to
// the bills: "billshare" holds where this prescription's part of its bill begins and ends.
constexpr auto kBillShareSql = R"sql(
    cross join lateral (
        select case when sum(rx.amount) <> 0 then coalesce(sum(rx.amount) filter (where rx.prescription < sr.norec), 0) / sum(rx.amount)
                    else (count(*) filter (where rx.prescription < sr.norec))::numeric / count(*) end as fromshare,
               case when sum(rx.amount) <> 0 then coalesce(sum(rx.amount) filter (where rx.prescription <= sr.norec), 0) / sum(rx.amount)
                    else (count(*) filter (where rx.prescription <= sr.norec))::numeric / count(*) end as toshare
        from (select l.strukresepfk as prescription,
                     sum((coalesce(l.hargajual, 0) - coalesce(l.hargadiscount, 0)) * coalesce(l.jumlah, 0) + coalesce(l.jasa, 0)) as amount
              from pelayananpasien_t l
              where l.strukfk = sp.norec and l.strukresepfk is not null
              group by l.strukresepfk) rx) billshare)sql";

QString prescriptionPart(const char *amount)
{
    return printing::incomesql::partBetween(QString::fromUtf8(amount), u"billshare.fromshare"_s, u"billshare.toshare"_s) + u"::float8"_s;
}

const SalesSets kReceiptSets = {
    .prescriptions = {
        .columns = uR"sql(to_char(sr.tglresep, 'YYYY-MM-DD') as tglresep, sr.noresep, pd.noregistrasi, ps.nocm,
           upper(ps.namapasien) as namapasien, upper(jk.reportdisplay) as jeniskelamin, kp.kelompokpasien,
           coalesce(pg.namalengkap, '-') as namalengkap, ru.namaruangan as ruanganapotik,
           case when pd.objectkelompokpasienlastfk = 1 then %1 else 0 end as tunai,
           case when pd.objectkelompokpasienlastfk = 2 then %2
                when pd.objectkelompokpasienlastfk in (3, 8, 11, 12, 13, 14, 15, 16, 17) then %1
                else 0 end as penjamin)sql"_s.arg(prescriptionPart("sp.totalharusdibayar"), prescriptionPart("sp.totalprekanan")),
        .from = uR"sql(from strukresep_t sr
    join pelayananpasien_t pp on pp.strukresepfk = sr.norec
    join antrianpasiendiperiksa_t apd on apd.norec = sr.pasienfk
    join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    join pasien_m ps on ps.id = pd.nocmfk
    join strukpelayanan_t sp on sp.norec = pp.strukfk%1
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    left join pegawai_m pg on pg.id = sr.penulisresepfk
    left join ruangan_m ru on ru.id = sr.ruanganfk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk)sql"_s.arg(QString::fromUtf8(kBillShareSql)),
        .groupBy = u"sr.tglresep, sr.noresep, pd.noregistrasi, ps.nocm, ps.namapasien, jk.reportdisplay, kp.kelompokpasien, "
                   u"pg.namalengkap, ru.namaruangan, pd.objectkelompokpasienlastfk, sp.totalharusdibayar, sp.totalprekanan, "
                   u"billshare.fromshare, billshare.toshare"_s},
    // Paid sales only: a sale without a payment receipt is no receipt of the pharmacy's.
    .anonymousSales = {
        .columns = uR"sql(to_char(sp.tglstruk, 'YYYY-MM-DD'), sp.nostruk, '-', '-', upper(sp.namapasien_klien), '-',
           'Umum/Pribadi', coalesce(pg.namalengkap, '-'), ru.namaruangan, sp.totalharusdibayar::float8, 0::float8)sql"_s,
        .from = uR"sql(from strukpelayanan_t sp
    left join strukpelayanandetail_t spd on spd.nostrukfk = sp.norec
    left join pegawai_m pg on pg.id = sp.objectpegawaipenanggungjawabfk
    left join ruangan_m ru on ru.id = sp.objectruanganfk
    join strukbuktipenerimaan_t sbm on sbm.norec = sp.nosbmlastfk)sql"_s,
        .groupBy = u"sp.tglstruk, sp.nostruk, sp.namapasien_klien, pg.namalengkap, ru.namaruangan, sp.totalharusdibayar"_s},
    .patientSales = {
        .columns = uR"sql(to_char(sp.tglstruk, 'YYYY-MM-DD'), sp.nostruk, '-', ps.nocm, upper(sp.namapasien_klien),
           upper(jk.reportdisplay), 'Umum/Pribadi', coalesce(pg.namalengkap, '-'), ru.namaruangan,
           sp.totalharusdibayar::float8, 0::float8)sql"_s,
        .from = uR"sql(from strukpelayanan_t sp
    join strukpelayanandetail_t spd on spd.nostrukfk = sp.norec
    join strukbuktipenerimaan_t sbm on sbm.norec = sp.nosbmlastfk
    left join pasien_m ps on ps.nocm = sp.nostruk_intern
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    left join pegawai_m pg on pg.id = sp.objectpegawaipenanggungjawabfk
    left join ruangan_m ru on ru.id = sp.objectruanganfk)sql"_s,
        .groupBy = u"sp.tglstruk, sp.nostruk, sp.namapasien_klien, jk.reportdisplay, ps.nocm, pg.namalengkap, ru.namaruangan, "
                   u"sp.totalharusdibayar"_s},
};

// Lines equal in every text column are added up into one.
doc::Query receiptList()
{
    return salesRowSets(kReceiptSets,
                        {.dateFrom = u"dateFrom"_s, .dateTo = u"dateTo"_s, .roomId = u"roomId"_s, .patientGroupId = u"patientGroupId"_s,
                         .staffId = u"staffId"_s},
                        u"select tglresep, noresep, noregistrasi, nocm, namapasien, jeniskelamin, kelompokpasien, namalengkap, "
                        u"ruanganapotik, sum(tunai) as tunai, sum(penjamin) as penjamin from ("_s,
                        u") receipts group by tglresep, noresep, noregistrasi, nocm, namapasien, jeniskelamin, kelompokpasien, "
                        u"namalengkap, ruanganapotik order by kelompokpasien, tglresep, noresep"_s);
}

} // namespace

doc::Document receiptListDocument()
{
    return {.function = "frmKwitansiApotik.Cetak",
            .args = {"printedBy", "dateFrom", "dateTo", "roomId", "patientGroupId", "staffId", "view"},
            .selectors = {{.text = "cetak-KwitansiApotik", .status = "Cetak Detail Penjualan Obat", .calls = {"p0 to p6"}}},
            .window = {.name = u"frmKwitansiApotik"_s, .printerKey = u"LaporanPenjualanObatPerDokter"_s,
                       .preselectionKey = u"LaporanPenjualan"_s, .maximized = true},
            .design = "crLapKwitansiApotik",
            .query = receiptList(),
            .params = printing::periodreport::periodAndPrintedBy(printing::reporttexts::period::kAsReceived)
                      + QList<doc::Param>{{"RoomText", roomText(u"roomId"_s)}}};
}

} // namespace tallyhost::pharmacy::reports
