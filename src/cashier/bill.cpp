// The patient bill: every service of one registration, grouped by product kind under the design's
// header, closed by the total in words.
#include "cashier/documents.h"

namespace tallyhost::cashier {

namespace {

// One row per service of every visit of the registration, the registration's header values on every
// row. A service whose product, product kind, patient, gender or either room is missing is left out;
// class, both doctors, guarantor and the visit's bed room may be missing. The design orders the lines.
constexpr auto kBillSql = R"sql(
    select pd.noregistrasi,
           ps.nocm,
           concat(ps.namapasien, ' ( ', jk.reportdisplay, ' )') as namapasienjk,
           ru.namaruangan,
           kl.namakelas,
           dr.namalengkap,
           pd.tglregistrasi,
           pd.tglpulang,
           rk.namarekanan,
           pp.tglpelayanan,
           rt.namaruangan as ruanganTindakan,
           pr.namaproduk,
           jp.jenisproduk,
           dv.namalengkap as dokter,
           pp.jumlah,
           pp.hargajual,
           coalesce(pp.hargadiscount, 0) as diskon,
           pp.jumlah * (pp.hargajual - coalesce(pp.hargadiscount, 0)) as total,
           km.namakamar
    from pasiendaftar_t pd
    inner join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    inner join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
    inner join produk_m pr on pr.id = pp.produkfk
    inner join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
    inner join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
    inner join pasien_m ps on ps.id = pd.nocmfk
    inner join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    inner join ruangan_m ru on ru.id = pd.objectruanganlastfk
    inner join ruangan_m rt on rt.id = apd.objectruanganfk
    left join kelas_m kl on kl.id = pd.objectkelasfk
    left join pegawai_m dr on dr.id = pd.objectpegawaifk
    left join pegawai_m dv on dv.id = apd.objectpegawaifk
    left join rekanan_m rk on rk.id = pd.objectrekananfk
    left join kamar_m km on km.id = apd.objectkamarfk
    where pd.noregistrasi = ?
)sql";

} // namespace

QList<doc::Document> billDocuments()
{
    using namespace doc;
    return {
        // A registration without a service line has no total to spell: nothing prints. Every failure
        // ends the bill silently (no box); the reply still says why.
        {.function = "frmCRCetakBilling.CetakBilling",
         .args = {"strNoregistrasi", copies("jumlahCetak"), "view"},
         .selectors = {{.text = "cetak-billing", .status = "Cetak Billing!!", .calls = {"p1, copy, p2"}}},
         .window = {.name = "frmCRCetakBilling", .printerKey = "Billing"},
         .design = "crBilling",
         .query = {.sql = kBillSql, .binds = {"strNoregistrasi"}, .plan = dbpool::Plan::Once},
         .withoutRows = {WithoutRows::Fail, "the registration has no service line to bill"},
         .onError = OnError::EndSilently},
    };
}

} // namespace tallyhost::cashier
