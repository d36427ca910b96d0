// The recap drug labels by time of taking: for one time of the day, the items of a prescription to
// take then, under the pharmacy's header.
#include "pharmacy/documents.h"
#include "pharmacy/labelsequence.h"
#include "pharmacy/labelvariants.h"
#include "pharmacy/labelwindows.h"
#include "platform/apperror.h"

namespace tallyhost::pharmacy {

namespace {

const QString kTime = QStringLiteral("waktuMinum");

// The time the request names, compared exactly: any other word ("pagi", an empty one) has no query,
// and no label is printed.
TimeOfTaking requestedTime(const doc::PrintCall &call)
{
    const std::optional<TimeOfTaking> time = timeOfTaking(call.arg(kTime));
    if (!time)
        throw AppError(AppError::InvalidArgument,
                       QStringLiteral("no label: the time of taking is none of Pagi, Siang, Sore, Malam and -"));
    return *time;
}

const doc::Check kKnownTime{{kTime}, [](const doc::PrintCall &call) { requestedTime(call); }};

// The label's query for the time the request names.
doc::QueryChoice byTime(WithIdentity identity, const doc::Bind &prescription, LeadingSeparator separator)
{
    doc::QueryChoice choice{.argument = kTime};
    for (const TimeOfTaking &time : timesOfTheDay())
        choice.cases.append({time.word, prescriptionLabelQuery(recapLabel(time, identity), prescription,
                                                               {productsOf(QStringLiteral("listProduk"), separator)})});
    return choice;
}

const doc::Step kTimeText{QStringLiteral("time of taking"), [](doc::PrintCall &call) {
                              call.report().setText(QStringLiteral("txtWaktuMinum"), requestedTime(call).labelText);
                          }};

QList<doc::Step> recapSteps()
{
    return {hospitalTexts({{"txtHeader", HospitalText::PharmacyHeading}, {"txtAlamatRS", HospitalText::Address}}), kTimeText,
            joinedDosageLine({"fldDosis", "fldSatuanResep", "fldKeteranganPakai", "txtAturanPakai"}, {1, 2})};
}

// The plain and the white label are one print: every listed product (no separator in front), always
// printed on the recap printer.
doc::Document printedRecap(const char *function, const char *selector)
{
    return labelDocument({.function = function,
                          .args = {"noRec", "listProduk", kTime, "view"},
                          .checks = {kKnownTime},
                          .selector = {.text = selector, .status = "Cetak Label Farmasi", .calls = {"p0 to p3"}},
                          .window = labelWindow("frmCetakLabelFarmasiRekap", "RekapLabelFarmasi"),
                          .output = doc::Output::Direct,
                          .design = "Cr_cetakLabelRekap",
                          .record = "noRec",
                          .queryByArgument = byTime(WithIdentity::Yes, "noRec", LeadingSeparator::Kept),
                          .steps = recapSteps()});
}

} // namespace

QList<doc::Document> timeRecapLabelDocuments()
{
    return {
        printedRecap("frmCetakLabelFarmasiRekap.CetakLabelFarmasi", "cetak-LabelFarmasiRekap"),
        printedRecap("frmCetakLabelFarmasiRekap.CetakLabelFarmasiPutih", "cetak-LabelFarmasiRekapPutih"),
        // The checklist label: the ticked products after the list's separator, on the blue recap's
        // printer or in the preview.
        labelDocument({.function = "frmCetakLabelFarmasiRekap.CetakLabelFarmasiRekapCeklis",
                       .args = {"noRec", "listProduk", kTime, "view", "fifth"},
                       .checks = {kKnownTime},
                       .selector = {.text = "cetak-LabelFarmasiRekap-ceklis", .status = "Cetak Label Farmasi", .calls = {"p0 to p4"}},
                       .window = labelWindow("frmCetakLabelFarmasiRekap", "RekapLabelFarmasiBiru"),
                       .design = "Cr_cetakLabelRekap",
                       .record = "noRec",
                       .queryByArgument = byTime(WithIdentity::No, trimmedKey(QStringLiteral("noRec")), LeadingSeparator::Dropped),
                       .fields = {{"fldNoIdentitas", kNone}},
                       .steps = recapSteps()}),
    };
}

} // namespace tallyhost::pharmacy
