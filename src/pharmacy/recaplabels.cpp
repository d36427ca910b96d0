// The blue recap, dispensing and outpatient recap labels: a prescription's drugs under one header,
// a line each, continuing on further labels.
#include "pharmacy/documents.h"
#include "pharmacy/labelsequence.h"
#include "pharmacy/labelvariants.h"
#include "pharmacy/labelwindows.h"
#include "platform/apperror.h"
#include "printing/dispatchquery.h"

#include <cmath>

namespace tallyhost::pharmacy {

namespace {

// The checklist labels compare the prescription's key as given without blanks around it: a key with
// a blank after it would find no prescription.
doc::Query checklistQuery(const PrescriptionLabelOptions &options)
{
    return prescriptionLabelQuery(options, trimmedKey(QStringLiteral("noRec")),
                                  {productsOf(QStringLiteral("listProduk"), LeadingSeparator::Dropped)});
}

// The dispensing label's copies: the leading number of the text, a half going to the even neighbour
// ("2.5" is 2, "3.5" is 4, "2 lembar" is 2); none for a text without a number or a count below one.
// A count a 16-bit number cannot hold prints nothing and says so.
int dispensingCopies(const QString &text)
{
    const double copies = dispatch::roundHalfEven(dispatch::leadingNumber(text));
    if (!std::isfinite(copies) || copies > 32767 || copies < -32768)
        throw AppError(AppError::InvalidArgument, QStringLiteral("the number of copies is out of range (at most 32767)"));
    return copies < 1 ? 0 : int(copies);
}

} // namespace

QList<doc::Document> recapLabelDocuments()
{
    return {
        labelDocument({.function = "frmCetakLabelFarmasiBiru.CetakLabelFarmasiBiruCeklis",
                       .args = {"noRec", "listProduk", "view", "fourth"},
                       .selector = {.text = "cetak-LabelFarmasiBiru-ceklis", .status = "Cetak Label Farmasi", .calls = {"p0 to p3"}},
                       .window = labelWindow("frmCetakLabelFarmasiBiru", "RekapLabelFarmasiBiru"),
                       .design = "Cr_cetakLabelRekapBiru",
                       .record = "noRec",
                       .query = checklistQuery(blueRecapLabel()),
                       .steps = {hospitalTexts({{"txtHeader", HospitalText::PharmacyHeading}, {"txtAlamatRS", HospitalText::Address}}),
                                 fixedText(QStringLiteral("no time of taking"), "txtWaktuMinum", QStringLiteral(" ")),
                                 joinedDosageLine({"fldAturanPakai", "fldSatuanStandar", "fldKeteranganPakai", "txtAturanPakai"}, {2, 1})}}),
        labelDocument({.function = "frmCetakLabelDispensing.CetakLabelFarmasiBiruCeklis",
                       .args = {"noRec", "listProduk", "view", "fourth", "jumlahCetak"},
                       .selector = {.text = "cetak-LabelDispensing", .status = "Cetak Label Farmasi", .calls = {"p0 to p4"}},
                       .window = labelWindow("frmCetakLabelDispensing", "LabelDispensing"),
                       .design = "Cr_cetakLabelDispensing",
                       .record = "noRec",
                       .query = checklistQuery(dispensingLabel()),
                       .steps = {hospitalTexts({{"txtHeader", HospitalText::PharmacyHeading}})},
                       // A direct print sends each copy as a job of its own; a preview shows the label once.
                       .after = [](doc::PrintCall &call) {
                           if (!call.printsDirectly())
                               return;
                           const int copies = dispensingCopies(call.arg(QStringLiteral("jumlahCetak")));
                           if (copies == 0)
                               call.end();
                           call.setDirectJobs(copies);
                       }}),
        // Each row shows its own usage note and dosage line.
        labelDocument({.function = "frmCetakLabelFarmasiRajal.CetakLabelFarmasiRekapRajal",
                       .args = {"noRec", "view"},
                       .selector = {.text = "cetak-labelrekap-rajal", .status = "Cetak Label Farmasi", .calls = {"p0, p1"}},
                       .window = labelWindow("frmCetakLabelFarmasiRajal", "LabelFarmasi"),
                       .output = doc::Output::Direct,
                       .design = "Cr_cetakLabelRekapKecil",
                       .record = "noRec",
                       .query = prescriptionLabelQuery(outpatientRecapLabel(), "noRec"),
                       .steps = {hospitalTexts({{"txtNamaRS", HospitalText::FullName}}),
                                 parsedDosageLine({"fldAturanPakai", "fldSatuanStandar", QString(), "txtAturanPakai"})}}),
    };
}

} // namespace tallyhost::pharmacy
