// The labels of an over-the-counter sale: the plain label of each line, printed straight away, and
// the small label with times of taking, units and expiry, always previewed.
#include "pharmacy/documents.h"
#include "pharmacy/labelsequence.h"
#include "pharmacy/labelwindows.h"

namespace tallyhost::pharmacy {

namespace {

// Each line of a known kind of packing gives a label with its own product name; the buyer's date of
// birth comes from the patient of the sale's internal number, when there is one.
constexpr auto kSaleLabelSql = R"sql(
    select sp.namapasien_klien as namapasien, ps.tgllahir, sp.nostruk as noresep, sp.tglstruk as tglresep,
           sp.nostruk_intern as nocm, pr.namaproduk, spd.aturanpakai, spd.resepke as rke
    from strukpelayanan_t sp
    inner join strukpelayanandetail_t spd on sp.norec = spd.nostrukfk
    inner join produk_m pr on pr.id = spd.objectprodukfk
    left join pasien_m ps on ps.nocm = sp.nostruk_intern
    where spd.objectjeniskemasanfk in (1, 2) and sp.norec = ?
)sql";

// The small label's rows: ready-made lines with their quantity, compounded lines named by their recipe
// with the quantity they make (prescribed quantity over dose, times the strength or 1, as the columns'
// own numbers divide). Expiry on the 24-hour clock. A line without a standard unit is left out.
constexpr auto kSmallSaleLabelSql = R"sql(
    select sp.namapasien_klien as namapasien, coalesce(to_char(sp.tglfaktur, 'DD-MM-YYYY'), '') as tgllahir,
           sp.nostruk as noresep, to_char(sp.tglstruk, 'DD-MM-YYYY') as tglresep, sp.nostruk_intern as nocm,
           pr.namaproduk || ' (' || spd.qtyproduk || ' )' as namaproduk, spd.aturanpakai,
           coalesce(sp.namatempattujuan, '-') as alamat, spd.resepke as rke,
           case when spd.issiang then 'Siang' end as siang, case when spd.ispagi then 'Pagi' end as pagi,
           case when spd.ismalam then 'Malam' else '-' end as malam, case when spd.issore then 'Sore' else '-' end as sore,
           spd.qtyproduk as jumlah, ss.satuanstandar,
           coalesce(to_char(spd.tglkadaluarsa, 'DD-MM-YYYY HH24:MI'), '') as tglkadaluarsa,
           coalesce(sn.satuanresep, ss.satuanstandar) as satuanresep, '' as keteranganpakai
    from strukpelayanan_t sp
    inner join strukpelayanandetail_t spd on sp.norec = spd.nostrukfk
    inner join satuanstandar_m ss on ss.id = spd.objectsatuanstandarfk
    inner join produk_m pr on pr.id = spd.objectprodukfk
    left join satuanresep_m sn on sn.id = spd.satuanresepfk
    where spd.objectjeniskemasanfk = 2 and sp.norec = ?
    union all
    select sp.namapasien_klien, coalesce(to_char(sp.tglfaktur, 'DD-MM-YYYY'), ''),
           sp.nostruk, to_char(sp.tglstruk, 'DD-MM-YYYY'), sp.nostruk_intern,
           'rke-' || spd.resepke || ' Racikan' || ' (' || n.jumlah || ' )', spd.aturanpakai,
           coalesce(sp.namatempattujuan, '-'), spd.resepke,
           case when spd.issiang then 'Siang' end, case when spd.ispagi then 'Pagi' end,
           case when spd.ismalam then 'Malam' else '-' end, case when spd.issore then 'Sore' else '-' end,
           n.jumlah, ss.satuanstandar,
           coalesce(to_char(spd.tglkadaluarsa, 'DD-MM-YYYY HH24:MI'), ''),
           coalesce(sn.satuanresep, ''), ''
    from strukpelayanan_t sp
    inner join strukpelayanandetail_t spd on sp.norec = spd.nostrukfk
    inner join satuanstandar_m ss on ss.id = spd.objectsatuanstandarfk
    inner join produk_m pr on pr.id = spd.objectprodukfk
    left join satuanresep_m sn on sn.id = spd.satuanresepfk
    cross join lateral (select trim_scale(spd.qtydetailresep / spd.dosis * coalesce(pr.kekuatan::int, 1)) as jumlah) n
    where spd.objectjeniskemasanfk = 1 and sp.norec = ?
)sql";

} // namespace

QList<doc::Document> saleLabelDocuments()
{
    return {
        // Lines of a sale that is not found give no label, yet the empty report goes out.
        labelDocument({.function = "frmCetakLabelFarmasiOB.CetakLabelFarmasiOB",
                       .args = {"noRecSP", "view"},
                       .selector = {.text = "cetak-LabelFarmasiOB", .status = "Cetak Label Farmasi", .calls = {"p0, p1"}},
                       .window = labelWindow("frmCetakLabelFarmasiOB", "LabelFarmasi"),
                       .output = doc::Output::Direct,
                       .design = "Cr_cetakLabelFarmasi",
                       .record = "noRecSP",
                       .query = {kSaleLabelSql, {"noRecSP"}},
                       .withoutRows = Label::WithoutRows::PrintEmpty}),
        labelDocument({.function = "frmCetakLabelFarmasiOB.CetakLabelFarmasiOBKecil",
                       .args = {"noRecSP", "view"},
                       .selector = {.text = "cetak-LabelFarmasiOBKecil", .status = "Cetak Label Farmasi", .calls = {"p0, p1"}},
                       .window = labelWindow("frmCetakLabelFarmasiOB", "LabelFarmasi"),
                       .output = doc::Output::Preview,
                       .design = "Cr_cetakLabelKecil",
                       .record = "noRecSP",
                       .query = {kSmallSaleLabelSql, {"noRecSP", "noRecSP"}},
                       // A sale has no identity number and no age at registration.
                       .fields = {{"fldNoIdentitas", kNone}, {"fldUmur", kNone}},
                       .steps = {hospitalTexts({{"txtNamaRS", HospitalText::FullName}, {"txtAlamatRS", HospitalText::Address}}),
                                 joinedDosageLine({"fldAturanPakai", "fldSatuanResep", "fldKeteranganPakai", "txtAturanPakai"}, {1, 1})}}),
    };
}

} // namespace tallyhost::pharmacy
