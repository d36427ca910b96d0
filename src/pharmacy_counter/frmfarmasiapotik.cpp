/*
 * Builds the counter's document table on first use and answers requests from it. A decoded query
 * passes from farmasiApotik through module to the table's dispatch, whose bytes go back unchanged.
 */
#include "pharmacy_counter/frmfarmasiapotik.h"

#include "pharmacy_counter/documents.h"
#include "printing/druglabel.h"
#include "printing/pharmacyreceipts.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::pharmacy_counter {

namespace {

doc::Module *makeModule()
{
    QList<doc::Document> documents = counterReceiptDocuments();
    documents << olderReceiptDocument() << printing::pharmacyreceipts::returnReceiptDocument();
    // The prescription labels: the one drug-label routine the logistics desk prints with too.
    documents << printing::druglabel::document(u"frmFarmasiApotik.CetakEtiketZpl"_s, u"frmFarmasiApotik"_s,
                                               {.text = "cetak-label-etiket", .status = "Sedang Dicetak!!", .by = "mo@lumen",
                                                .calls = {"p1, p2"}});
    // The list is moved into the module, so every document has to be appended before this point.
    return new doc::Module({.name = u"farmasiApotik"_s, .dispatcher = {.path = u"\\printvb\\farmasiApotik"_s, .pairLimit = 4}},
                           std::move(documents), {doc::connectionCheck()});
}

} // namespace

const doc::Module &frmFarmasiApotik::module()
{
    // Initialised once, even if the first calls come from several threads; the table is never
    // deleted, so references to it stay valid.
    static const doc::Module *table = makeModule();
    return *table;
}

QByteArray frmFarmasiApotik::farmasiApotik(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::pharmacy_counter
