// The drug label: one label for every item of a prescription, or for the items ticked in the web
// application's checklist; always printed straight to the drug-label printer.
#include "pharmacy/documents.h"
#include "pharmacy/labelsequence.h"
#include "pharmacy/labelwindows.h"

namespace tallyhost::pharmacy {

namespace {

// Every ready-made item gives a label of its own; a compounded medicine one label per recipe and
// instruction, named "Racikan", on the prescription's own visit. One address per patient, the first.
// The checklist's product condition goes where {products} stands.
constexpr auto kDrugLabelSql = R"sql(
    select ps.nocm, ps.namapasien, ps.tgllahir, sr.noresep, sr.tglresep, pr.namaproduk, pp.aturanpakai, pp.rke,
           coalesce(alm.alamatlengkap, '-') as alamat, ps.notelepon
    from pelayananpasien_t pp
    inner join strukresep_t sr on sr.norec = pp.strukresepfk
    inner join produk_m pr on pr.id = pp.produkfk
    inner join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    inner join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    inner join pasien_m ps on ps.id = pd.nocmfk
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = ps.id order by a.id limit 1) alm on true
    where pp.jeniskemasanfk = 2 and sr.norec = ?{products}
    union all
    select distinct ps.nocm, ps.namapasien, ps.tgllahir, sr.noresep, sr.tglresep, 'Racikan', pp.aturanpakai, pp.rke,
           coalesce(alm.alamatlengkap, '-'), ps.notelepon
    from strukresep_t sr
    inner join pelayananpasien_t pp on sr.norec = pp.strukresepfk
    inner join antrianpasiendiperiksa_t apd on apd.norec = sr.pasienfk
    inner join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    inner join pasien_m ps on ps.id = pd.nocmfk
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = ps.id order by a.id limit 1) alm on true
    where pp.jeniskemasanfk = 1 and sr.norec = ?{products}
)sql";

doc::Query drugLabelQuery(const QList<doc::Clause> &products = {})
{
    return {.sql = QString::fromUtf8(kDrugLabelSql), .binds = {"noRec", "noRec"}, .places = {{QStringLiteral("products"), products}}};
}

} // namespace

QList<doc::Document> drugLabelDocuments()
{
    const printing::WindowSpec window = labelWindow("frmCetakLabelFarmasi", "LabelFarmasi");
    return {
        labelDocument({.function = "frmCetakLabelFarmasi.CetakLabelFarmasi",
                       .args = {"noRec", "view"},
                       .selector = {.text = "cetak-LabelFarmasi", .status = "Cetak Label Farmasi", .calls = {"p0, p1"}},
                       .window = window,
                       .output = doc::Output::Direct,
                       .design = "Cr_cetakLabelObatE",
                       .record = "noRec",
                       .query = drugLabelQuery(),
                       .steps = {hospitalTexts({{"txtNamaRS", HospitalText::FullName}, {"txtAlamatRS", HospitalText::AddressLine}})}}),
        // The ticked items only; the hospital texts stay as the design holds them.
        labelDocument({.function = "frmCetakLabelFarmasi.CetakLabelFarmasiCeklis",
                       .args = {"noRec", "listProduk", "third", "fourth"},
                       .selector = {.text = "cetak-LabelFarmasiCeklis", .status = "Cetak Label Farmasi", .calls = {"p0 to p3"}},
                       .window = window,
                       .output = doc::Output::Direct,
                       .design = "Cr_cetakLabelObatE",
                       .record = "noRec",
                       .query = drugLabelQuery({productsOf(QStringLiteral("listProduk"), LeadingSeparator::Dropped)})}),
    };
}

} // namespace tallyhost::pharmacy
