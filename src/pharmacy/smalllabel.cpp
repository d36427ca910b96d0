// The small drug label: one entry for each drug and compounded preparation of a prescription, with
// its amount, dosage line, times of taking and expiry.
#include "pharmacy/documents.h"
#include "pharmacy/labelsequence.h"
#include "pharmacy/labelvariants.h"
#include "pharmacy/labelwindows.h"

namespace tallyhost::pharmacy {

namespace {

const DosageLineObjects kSmallDosageLine{"fldAturanPakai", "fldSatuanResep", "fldKeteranganPakai", "txtAturanPakai"};

} // namespace

QList<doc::Document> smallLabelDocuments()
{
    const printing::WindowSpec window = labelWindow("frmCetakLabelFarmasiKecil", "LabelFarmasi");
    // Each entry shows its own expiry (no one expiry for the whole label).
    return {
        labelDocument({.function = "frmCetakLabelFarmasiKecil.CetakLabelFarmasi",
                       .args = {"noRec", "view"},
                       .selector = {.text = "cetak-LabelFarmasiKecil", .status = "Cetak Label Farmasi", .calls = {"p0, p1"}},
                       .window = window,
                       .design = "Cr_cetakLabelKecil",
                       .record = "noRec",
                       .query = prescriptionLabelQuery(smallLabel(SmallLabel::Stocked), "noRec"),
                       .steps = {hospitalTexts({{"txtNamaRS", HospitalText::FullName}, {"txtAlamatRS", HospitalText::Address}}),
                                 joinedDosageLine(kSmallDosageLine, {1, 1})}}),
        labelDocument({.function = "frmCetakLabelFarmasiKecil.CetakLabelKecilCeklis",
                       .args = {"noRec", "listProduk", "view", "fourth"},
                       .selector = {.text = "cetak-LabelFarmasiKecil-ceklis", .status = "Cetak Label Farmasi", .calls = {"p0 to p3"}},
                       .window = window,
                       .design = "Cr_cetakLabelKecil",
                       .record = "noRec",
                       .query = prescriptionLabelQuery(smallLabel(SmallLabel::Checklist), "noRec",
                                                       {productsOf(QStringLiteral("listProduk"), LeadingSeparator::Dropped)}),
                       // The checklist's rows carry no identity number.
                       .fields = {{"fldNoIdentitas", kNone}},
                       .steps = {hospitalTexts({{"txtNamaRS", HospitalText::FullName}}), joinedDosageLine(kSmallDosageLine, {1, 1})}}),
    };
}

} // namespace tallyhost::pharmacy
