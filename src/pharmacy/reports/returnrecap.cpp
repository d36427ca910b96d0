// The recap of the drug returns of a period: every returned line of every enabled return, with the
// patient and registration of the prescription its drugs came from.
#include "pharmacy/reports/documents.h"

#include "printing/periodreport.h"
#include "printing/pharmacyreceipts.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::pharmacy::reports {

using printing::pharmacyreceipts::kReturnedLineNet;

namespace {

using namespace printing::periodreport::builder;

// A return whose prescription is gone is listed with empty patient columns; a line whose product,
// packaging or unit is missing is not. A null discount or fee counts 0, so the line keeps its total.
constexpr auto kReturnRecapSql = R"sql(
    select sr.tglretur, sr.noretur, pd.noregistrasi, ps.nocm, ps.namapasien, rl.namaruangan as ruangan,
           kp.kelompokpasien, pg.namalengkap, ru.namaruangan, sr.norec, sr.keteranganlainnya,
           ppr.tglpelayanan, ppr.rke, jk.jeniskemasan, pr.id as idproduk, pr.namaproduk, ss.satuanstandar,
           ppr.jumlah, ppr.hargajual, ppr.hargadiscount, ppr.jasa, {net} as total
    from strukretur_t sr
    left join strukresep_t rs on rs.norec = sr.strukresepfk
    join pelayananpasienretur_t ppr on ppr.strukreturfk = sr.norec
    join produk_m pr on pr.id = ppr.produkfk
    join jeniskemasan_m jk on jk.id = ppr.jeniskemasanfk
    join satuanstandar_m ss on ss.id = ppr.satuanviewfk
    left join antrianpasiendiperiksa_t apd on apd.norec = rs.pasienfk
    left join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    left join pasien_m ps on ps.id = pd.nocmfk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    left join ruangan_m rl on rl.id = pd.objectruanganlastfk
    left join pegawai_m pg on pg.id = sr.objectpegawaifk
    left join ruangan_m ru on ru.id = sr.objectruanganfk
    where sr.tglretur >= cast(? as timestamp) and sr.tglretur < cast(? as timestamp) and sr.statusenabled
    order by sr.noretur, ppr.rke, ppr.norec
)sql";

Prepared returnRecap(const Args &a)
{
    Prepared p;
    p.data = Statement(QString::fromUtf8(kReturnRecapSql).replace(u"{net}"_s, QLatin1String(kReturnedLineNet)), bounds(a).values());
    addPeriodAndPrintedBy(p, a, period::kAsReceived);
    return p;
}

} // namespace

doc::Document returnRecapDocument()
{
    return {.function = "frmCRLaporanRekapRetur.Cetak",
         .args = {"selectorValue", "dateFrom", "dateTo", "printedBy", "view"},
         .selectors = {{.text = "cetak-RekapReturObat", .status = "Cetak Detail Penjualan Obat Non Layanan", .calls = {"p0 to p4"}}},
         .window = {.name = u"frmCRLaporanRekapRetur"_s, .printerKey = u"LaporanPenjualanHarianFarmasi"_s,
                    .preselectionKey = u"LaporanPenerimaan"_s, .maximized = true},
         .design = "crDetailReturObatAlkes",
         .before = printing::periodreport::prepare(&returnRecap)};
}

} // namespace tallyhost::pharmacy::reports
