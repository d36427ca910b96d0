// The receipt of one drug return: the returned lines under the patient, visit and guarantor of the
// prescription the drugs came from.
#include "printing/pharmacyreceipts.h"

using namespace Qt::Literals::StringLiterals;
using namespace tallyhost::doc;

namespace tallyhost::printing::pharmacyreceipts {

namespace {

// Every partner joins as an outer join, so a return without lines still gives its one row, and a
// prescription that lost its visit still prints its lines with dashes. `total` is the line's net, the
// amount the return recap lists for it; the receipt's total adds it up. A line prints its quantity
// times its price, and the receipt's discount (`diskon`) and fee (`jasa`) stand above its total, so
// the lines, less the discount and with the fee, make the total.
constexpr auto kReturnSql = R"sql(
    select sr.norec, sr.tglretur, sr.noretur, pd.tglregistrasi, pd.noregistrasi, ps.nocm, ps.namapasien,
           pg.namalengkap, ru.namaruangan, rv.namaruangan as ruanganpasien, sr.keteranganlainnya, ps.tgllahir,
           kp.kelompokpasien as penjamin, dk.namalengkap as dokter, pr.namaproduk, jk.jeniskemasan,
           ppr.rke, ppr.jumlah, ppr.hargasatuan, coalesce(ppr.hargadiscount, 0) * ppr.jumlah as diskon,
           coalesce(ppr.jasa, 0) as jasa, {net} as total
    from strukretur_t sr
    left join strukresep_t rs on rs.norec = sr.strukresepfk
    left join pelayananpasienretur_t ppr on ppr.strukreturfk = sr.norec
    left join produk_m pr on pr.id = ppr.produkfk
    left join jeniskemasan_m jk on jk.id = ppr.jeniskemasanfk
    left join antrianpasiendiperiksa_t apd on apd.norec = rs.pasienfk
    left join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    left join pasien_m ps on ps.id = pd.nocmfk
    left join pegawai_m pg on pg.id = sr.objectpegawaifk
    left join pegawai_m dk on dk.id = apd.objectpegawaifk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    left join ruangan_m ru on ru.id = sr.objectruanganfk
    left join ruangan_m rv on rv.id = apd.objectruanganfk
    where sr.norec = ?
    order by ppr.rke, ppr.norec
)sql";

} // namespace

Document returnReceiptDocument()
{
    return {.function = "frmCetakFarmasiRetur.cetakStrukRetur",
            .args = {"norec", "view", "petugas"},
            .selectors = {{.text = "cetak-struk-retur", .status = "Sedang Dicetak!!", .by = "mo@lumen", .calls = {"p1, p2, p3"}}},
            .window = receiptWindow(u"frmCetakFarmasiRetur"_s),
            .design = "cr_RincianRetur",
            .query = {QString::fromUtf8(kReturnSql).replace(u"{net}"_s, QLatin1String(kReturnedLineNet)), {"norec"}},
            .params = {{"umurHari", ageAtRegistration()}},
            .withoutRows = {WithoutRows::Fail, u"no drug return has that key"_s}};
}

} // namespace tallyhost::printing::pharmacyreceipts
