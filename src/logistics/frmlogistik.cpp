/*
 * Joins the desk's document lists and two further routes into one table, and answers each decoded
 * query by handing it to that table's dispatch.
 */
#include "logistics/frmlogistik.h"

#include "logistics/documents.h"
#include "logistics/uploadfile.h"
#include "printing/druglabel.h"
#include "printing/pharmacyreceipts.h"

namespace tallyhost::logistics {

namespace {

const QString kPrinting = QStringLiteral("Sedang Dicetak!!");

// The documents this desk prints as the pharmacy counter does: the return receipt, the counter's own
// entry, and the drug label, printed by the one label routine.
QList<doc::Document> pharmacyDocuments()
{
    return {
        printing::pharmacyreceipts::returnReceiptDocument(),
        printing::druglabel::document(QStringLiteral("frmLogistik.CetakEtiketZpl"), QStringLiteral("frmLogistik"),
                                      {.text = "cetak-label-etiket", .status = kPrinting, .by = "mo@lumen", .calls = {"p1, p2"}}),
    };
}

// The upload route ignores the query it is handed: uploadFileSo() takes no arguments.
QList<doc::Route> routes()
{
    return {
        doc::connectionCheck(),
        {.selector = {.text = "upload-file-so", .status = kPrinting, .by = "vtk@lumen"},
         .check = [](const dispatch::DispatchQuery &) { uploadFileSo(); }},
    };
}

} // namespace

// The table is built on the first call and shared by all later ones. Don't call this from another
// file's static initializer: kPrinting and texts such as kIssueSql are namespace-scope QStrings
// and might not be constructed yet.
const doc::Module &frmLogistik::module()
{
    // The issue voucher names ten arguments, p0 to p9, so it needs the whole pairLimit of 10.
    static const doc::Module table({.name = "logistik", .dispatcher = {.path = "\\printvb\\logistik", .pairLimit = 10}},
                                   receiptDocuments() + issueDocuments() + orderDocuments() + recapDocuments()
                                       + pharmacyDocuments() + stockDocuments() + procurementDocuments()
                                       + proposalDocuments() + inventoryDocuments(),
                                   routes());
    return table;
}

// Passes the query on unchanged, so the caller must have decoded it.
QByteArray frmLogistik::Logistik(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::logistics
