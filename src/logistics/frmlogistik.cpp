#include "logistics/frmlogistik.h"

#include "core/koneksi.h"
#include "logistics/documents.h"
#include "logistics/uploadfile.h"
#include "printing/druglabel.h"

namespace tallyhost::logistics {

namespace {

const QString kPrinting = QStringLiteral("Sedang Dicetak!!");

// The documents this desk reaches that are the pharmacy counter's: its drug label, printed by the one
// label routine, and its return receipt, which the counter's desk has not brought yet.
QList<doc::Document> pharmacyDocuments()
{
    return {
        doc::pending("frmCetakFarmasiRetur.cetakStrukRetur",
                     {.text = "cetak-struk-retur", .status = kPrinting, .by = "mo@lumen", .calls = {"p1 to p3"}}),
        printing::druglabel::document(QStringLiteral("frmLogistik.CetakEtiketZpl"), QStringLiteral("frmLogistik"),
                                      {.text = "cetak-label-etiket", .status = kPrinting, .by = "mo@lumen", .calls = {"p1, p2"}}),
    };
}

QList<doc::Route> routes()
{
    return {
        // The connection check prints nothing; a database that cannot be reached is told in "Error".
        {.selector = {.text = "cek-konek", .status = "Ok!!"},
         .check = [](const dispatch::DispatchQuery &) {
             if (!Koneksi::isOpen())
                 dispatch::reportFailure(QStringLiteral("the database cannot be reached"));
         }},
        {.selector = {.text = "upload-file-so", .status = kPrinting, .by = "vtk@lumen"},
         .check = [](const dispatch::DispatchQuery &) { uploadFileSo(); }},
    };
}

} // namespace

const doc::Module &frmLogistik::module()
{
    static const doc::Module table({.name = "logistik", .dispatcher = {.path = "\\printvb\\logistik", .pairLimit = 10}},
                                   receiptDocuments() + issueDocuments() + orderDocuments() + recapDocuments()
                                       + pharmacyDocuments() + stockDocuments() + procurementDocuments()
                                       + proposalDocuments() + inventoryDocuments(),
                                   routes());
    return table;
}

QByteArray frmLogistik::Logistik(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::logistics
