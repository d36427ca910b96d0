// The drug-administration delegation form of one registration: every entry of its drug forms, with
// who gave it, when, by which route and for which times of day.
#include "pharmacy/reports/documents.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::pharmacy::reports {

namespace {

// The time of an entry is a drug time: on the 24-hour clock, so an afternoon dose never reads as a
// morning one.
constexpr auto kDelegationSql = R"sql(
    select ps.nocm, ps.namapasien, jk.jeniskelamin, to_char(ps.tgllahir, 'DD-MM-YYYY') as tgllahir,
           dp.namalengkap as dpjp, fod.produkfk, pr.namaproduk, fod.dosis, rt.name as rute,
           to_char(fod.tglpelayanan, 'DD-MM-YYYY') as tgl, to_char(fod.tglpelayanan, 'HH24:MI:SS') as jam,
           pf.namalengkap as pegawaifarmasi, pw.namalengkap as perawat, fo.alergi,
           case when fod.ispagi = 1 then 'P' else '' end as pagi,
           case when fod.issiang = 1 then 'S' else '' end as siang,
           case when fod.issore = 1 then 'SR' else '' end as sore,
           case when fod.ismalam = 1 then 'M' else '' end as malam
    from formulirobat_t fo
    join formulirobatdetail_t fod on fod.formulirobatfk = fo.norec
    join pasiendaftar_t pd on pd.norec = fo.norec_pd
    join produk_m pr on pr.id = fod.produkfk
    left join pegawai_m pf on pf.id = fod.pegawaifarmasifk
    left join pegawai_m pw on pw.id = fod.perawatfk
    left join pegawai_m dp on dp.id = pd.objectpegawaifk
    join pasien_m ps on ps.id = pd.nocmfk
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    left join routefarmasi rt on rt.id = fod.routefk
    where pd.noregistrasi = ?
    order by fod.tglpelayanan, fod.norec
)sql";

} // namespace

doc::Document delegationFormDocument()
{
    // The form takes the second and third values: the first pair needs no value at all.
    return {.function = "frmCetakFormasiDelegasiPemberianObat.Cetak",
            .args = {"noregistrasi", "view"},
            .selectors = {{.text = "cetak-formulir-delegasi-pemberi-obat", .status = "Delegasi Pemberian Obat", .by = "vtk@lumen",
                           .calls = {"p1, p2"}}},
            .window = {.name = u"frmCetakFormasiDelegasiPemberianObat"_s, .printerKey = u"FRM-DelegasiPemberianObat"_s},
            .design = "crFormulirPendelegasianPemberianObat",
            .query = {QString::fromUtf8(kDelegationSql), {"noregistrasi"}}};
}

} // namespace tallyhost::pharmacy::reports
