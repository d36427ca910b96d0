// The admin, chemotherapy and parenteral-nutrition labels: every line of a prescription with the room
// of its visit, one family of three windows and designs.
#include "pharmacy/documents.h"
#include "pharmacy/labelsequence.h"
#include "pharmacy/labelwindows.h"

namespace tallyhost::pharmacy {

namespace {

// Every line, ready-made or compounded, by its own name; a line whose visit, room, product or patient
// is missing gets no label.
constexpr auto kWardLabelSql = R"sql(
    select ps.namapasien, ps.nocm, ps.tgllahir, ru.namaruangan, sr.tglresep, pr.namaproduk
    from pelayananpasien_t pp
    inner join strukresep_t sr on sr.norec = pp.strukresepfk
    inner join produk_m pr on pr.id = pp.produkfk
    inner join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    inner join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    inner join pasien_m ps on ps.id = pd.nocmfk
    inner join ruangan_m ru on ru.id = apd.objectruanganfk
    where sr.norec = ?
    order by sr.noresep, pp.norec
)sql";

doc::Document wardLabel(const char *function, const char *window, const char *selector, const char *design)
{
    return labelDocument({.function = function,
                          .args = {"noRec", "view"},
                          .selector = {.text = selector, .status = "Cetak Label Farmasi", .calls = {"p0, p1"}},
                          .window = labelWindow(window, "LabelFarmasi"),
                          .design = design,
                          .record = "noRec",
                          .query = {kWardLabelSql, {"noRec"}},
                          .withoutRows = Label::WithoutRows::PrintEmpty});
}

} // namespace

QList<doc::Document> wardLabelDocuments()
{
    return {
        wardLabel("frmCetakLabelFarmasiAdmin.CetakLabelFarmasi", "frmCetakLabelFarmasiAdmin", "cetak-LabelFarmasiAdmin",
                  "Cr_cetakLabelFarmasiAdmin"),
        // The chemotherapy and parenteral-nutrition designs leave the prescription date out.
        wardLabel("frmCetakLabelFarmasiKemo.CetakLabelFarmasi", "frmCetakLabelFarmasiKemo", "cetak-LabelFarmasiKemo",
                  "Cr_cetakLabelFarmasiKemo"),
        wardLabel("frmCetakLabelFarmasiTPN.CetakLabelFarmasi", "frmCetakLabelFarmasiTPN", "cetak-LabelFarmasiTPN",
                  "Cr_cetakLabelFarmasiTPN"),
    };
}

} // namespace tallyhost::pharmacy
