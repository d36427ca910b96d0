/*
 * Answers bridging requests from one table of documents. Fungsi fetches that table through
 * module() and lets its dispatch turn the decoded query into the reply. The archive hand-overs
 * defined here are custom entries without query or design: their functions pass request values
 * straight to the archive code. The result prints come from resultDocuments() and join them in the
 * same table.
 */
#include "bridge/bridging/frmbridging.h"

#include "bridge/bridging/archive.h"
#include "bridge/bridging/documents.h"
#include "printing/dispatcher.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::bridge {

namespace {

using namespace doc;

const QString kHandedOver = u"Sedang Dicetak!!"_s;
const QString kArchiveBy = u"mo@lumen"_s;

} // namespace

QList<Document> archiveDocuments()
{
    return {
        // The order's examinations; any kind but exactly "order" is refused, as it would file the
        // order's key as a result.
        {.function = u"frmBridging.TulisFilePacs order"_s,
         .args = {"kind", "strukorder"},
         .selectors = {{.text = u"cetak-pacs-order"_s, .status = kHandedOver, .by = kArchiveBy, .calls = {u"p1, p2"_s}}},
         .kind = Kind::Custom,
         .custom =
             [](PrintCall &call) {
                 // The comparison is case-sensitive, so "Order" or an empty kind throws too,
                 // before handOverOrder can run.
                 if (call.arg(u"kind"_s) != u"order"_s)
                     throw dispatch::PlainError(AppError::InvalidArgument, u"an order hand-over must name the kind \"order\""_s);
                 archive::handOverOrder(call.arg(u"strukorder"_s));
             }},
        {.function = u"frmBridging.TulisFilePacs report"_s,
         .args = {"pelayananpasien", "nomor"},
         .selectors = {{.text = u"cetak-pacs-report"_s, .status = kHandedOver, .by = kArchiveBy, .calls = {u"p2, p3"_s}}},
         .kind = Kind::Custom,
         .custom = [](PrintCall &call) { archive::handOverResults(call.arg(u"pelayananpasien"_s), call.arg(u"nomor"_s)); }},
    };
}

const Module &frmBridging::module()
{
    // Built on the first call and shared by later ones, so both document lists are assembled once;
    // initialisation of a local static is thread-safe.
    static const Module table({.name = u"bridging"_s,
                               .dispatcher = {.path = u"\\printvb\\bridging"_s, .pairLimit = 4, .minimumPairs = 4,
                                              .failureEmptiesReply = true}},
                              archiveDocuments() + resultDocuments(),
                              {{.selector = {.text = u"cek-konek"_s, .status = u"Ok!!"_s}}});
    return table;
}

QByteArray frmBridging::Fungsi(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::bridge
