/*
 * Gathers the pharmacy's labels, queue ticket and reports into one print module and answers
 * decoded queries through it. The module is built on the first call of module() and shared by
 * later ones.
 */
#include "pharmacy/formfarmasi.h"

#include "pharmacy/documents.h"
#include "pharmacy/reports/documents.h"

namespace tallyhost::pharmacy {

namespace {

doc::Module *makeModule()
{
    QList<doc::Document> documents;
    // Groups are appended in the order listed; a new group must be added here to become part of
    // the module.
    for (const QList<doc::Document> &group :
         {drugLabelDocuments(), wardLabelDocuments(), saleLabelDocuments(), identityLabelDocuments(), labOrderLabelDocuments(),
          smallLabelDocuments(), recapLabelDocuments(), timeRecapLabelDocuments(), queueTicketDocuments(),
          reports::pharmacyReportDocuments()})
        documents << group;
    // Two selectors print nothing whatever their values.
    QList<doc::Route> routes = {
        {.selector = {.text = "cetak-label-lab-pa", .status = "Sedang Dicetak!!", .by = "ri@lumen"}},
        {.selector = {.text = "cetak-LabelFarmasiRekap-ceklis-putih", .status = "Cetak Label Farmasi"}},
    };
    return new doc::Module({.name = QStringLiteral("farmasi"),
                            .dispatcher = {.path = QStringLiteral("\\printvb\\farmasi"), .pairLimit = 8}},
                           std::move(documents), std::move(routes));
}

} // namespace

const doc::Module &FormFarmasi::module()
{
    // Initialised once even under concurrent first calls, and not deleted, so the returned
    // reference stays valid until the process ends.
    static const doc::Module *table = makeModule();
    return *table;
}

QByteArray FormFarmasi::Farmasi(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::pharmacy
