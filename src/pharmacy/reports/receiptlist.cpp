// The pharmacy's receipt list of a period: one line per billed prescription or paid counter sale,
// with what was paid in cash and what a guarantor owes.
#include "pharmacy/reports/documents.h"
#include "pharmacy/reports/salesrowsets.h"

#include "printing/periodreport.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::pharmacy::reports {

namespace {

using namespace printing::periodreport::builder;

// A prescription counts once per bill that paid its lines, whatever the number of lines: the
// general patients' bill in cash (group 1), the insurer's share for BPJS (2), the whole bill for the
// other guarantors (3, 8, 11 to 17).
const SalesSets kReceiptSets = {
    .prescriptions = {
        .columns = uR"sql(to_char(sr.tglresep, 'YYYY-MM-DD') as tglresep, sr.noresep, pd.noregistrasi, ps.nocm,
           upper(ps.namapasien) as namapasien, upper(jk.reportdisplay) as jeniskelamin, kp.kelompokpasien,
           coalesce(pg.namalengkap, '-') as namalengkap, ru.namaruangan as ruanganapotik,
           case when pd.objectkelompokpasienlastfk = 1 then sp.totalharusdibayar::float8 else 0 end as tunai,
           case when pd.objectkelompokpasienlastfk = 2 then sp.totalprekanan::float8
                when pd.objectkelompokpasienlastfk in (3, 8, 11, 12, 13, 14, 15, 16, 17) then sp.totalharusdibayar::float8
                else 0 end as penjamin)sql"_s,
        .from = uR"sql(from strukresep_t sr
    join pelayananpasien_t pp on pp.strukresepfk = sr.norec
    join antrianpasiendiperiksa_t apd on apd.norec = sr.pasienfk
    join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    join pasien_m ps on ps.id = pd.nocmfk
    join strukpelayanan_t sp on sp.norec = pp.strukfk
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    left join pegawai_m pg on pg.id = sr.penulisresepfk
    left join ruangan_m ru on ru.id = sr.ruanganfk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk)sql"_s,
        .groupBy = u"sr.tglresep, sr.noresep, pd.noregistrasi, ps.nocm, ps.namapasien, jk.reportdisplay, kp.kelompokpasien, "
                   u"pg.namalengkap, ru.namaruangan, pd.objectkelompokpasienlastfk, sp.totalharusdibayar, sp.totalprekanan"_s},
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
Prepared receiptList(const Args &a)
{
    Prepared p;
    p.data = Statement(u"select tglresep, noresep, noregistrasi, nocm, namapasien, jeniskelamin, kelompokpasien, namalengkap, "
                       u"ruanganapotik, sum(tunai) as tunai, sum(penjamin) as penjamin from ("_s);
    p.data.append(salesRowSets(kReceiptSets, {.dateFrom = arg(a, u"dateFrom"_s), .dateTo = arg(a, u"dateTo"_s),
                                              .roomId = arg(a, u"roomId"_s), .patientGroupId = arg(a, u"patientGroupId"_s),
                                              .staffId = arg(a, u"staffId"_s)}));
    p.data.append(u") receipts group by tglresep, noresep, noregistrasi, nocm, namapasien, jeniskelamin, kelompokpasien, "
                  u"namalengkap, ruanganapotik order by kelompokpasien, tglresep, noresep"_s);
    addPeriodAndPrintedBy(p, a, period::kAsReceived);
    p.parameters.insert(u"RoomText"_s, roomText(arg(a, u"roomId"_s)));
    return p;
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
            .before = printing::periodreport::prepare(&receiptList)};
}

} // namespace tallyhost::pharmacy::reports
