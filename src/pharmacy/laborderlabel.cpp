// The laboratory order label: the patient, the ordering room, the order's date and the record number
// in plain text and as Code 39.
#include "pharmacy/documents.h"
#include "pharmacy/labelsequence.h"
#include "pharmacy/labelwindows.h"

namespace tallyhost::pharmacy {

namespace {

// One label for each registration-queue row that refers to the order (one when none does); an order
// whose rooms have no department or whose patient is missing gives none.
constexpr auto kLabOrderLabelSql = R"sql(
    select distinct so.norec as norec_so, apd.noreservasi as norec_reservasi, so.noorder, ps.nocm,
           '*' || ps.nocm || '*' as nocmbarcode, ps.namapasien, klm.jeniskelamin, ps.tgllahir, dp.namadepartemen,
           so.objectruangantujuanfk, so.objectruanganfk, ru.objectdepartemenfk, ru2.objectdepartemenfk as iddeptujuan,
           so.objectpegawaiorderfk, pg.namalengkap as pegawaiorder, ru.namaruangan, ru.id as ruid,
           ru2.namaruangan as ruangantujuan, so.tglorder, apd.norec as norec_apd, so.keteranganlainnya, so.cito,
           case when so.statusorder is null then 'MASUK' else 'SELESAI' end as status,
           '' as kddiagnosa, '' as namadiagnosa
    from strukpraorder_t so
    inner join pasien_m ps on ps.id = so.nocmfk
    inner join ruangan_m ru on ru.id = so.objectruanganfk
    inner join ruangan_m ru2 on ru2.id = so.objectruangantujuanfk
    inner join departemen_m dp on dp.id = ru.objectdepartemenfk
    inner join departemen_m dp2 on dp2.id = ru2.objectdepartemenfk
    left join jeniskelamin_m klm on klm.id = ps.objectjeniskelaminfk
    left join pegawai_m pg on pg.id = so.objectpegawaiorderfk
    left join antrianpasienregistrasi_t apd on apd.strukpraorderfk = so.norec
    where so.noorder = ?
)sql";

} // namespace

QList<doc::Document> labOrderLabelDocuments()
{
    return {
        labelDocument({.function = "frmCetakLabelLabNextorder.CetakLabel",
                       .args = {"first", "noOrder", "view"},
                       .selector = {.text = "cetak-label-nextorder", .status = "Cetak Label Lab Nextorder", .calls = {"p0 to p2"}},
                       .window = labelWindow("frmCetakLabelLabNextorder", "LabelLabNextorder"),
                       .design = "Cr_cetakLabelLabNextOrder",
                       .record = "noOrder",
                       .query = {kLabOrderLabelSql, {"noOrder"}},
                       .withoutRows = Label::WithoutRows::PrintEmpty}),
    };
}

} // namespace tallyhost::pharmacy
