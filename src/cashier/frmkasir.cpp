#include "cashier/frmkasir.h"

#include "cashier/documents.h"
#include "cashier/ffs/feeforservice.h"
#include "cashier/reports/reportdocuments.h"

namespace tallyhost::cashier {

namespace {

const QString kBy = QStringLiteral("mo@lumen");

QList<doc::Route> routes()
{
    return {
        // No document is bound to these two selectors: they answer their status and print nothing.
        {.selector = {.text = "cetak-kip", .status = "Cetak Kwitansi"}},
        {.selector = {.text = "cetak-setoranKasir", .status = "Cetak Laporan", .by = kBy}},
        // The theatre fee reports of the operator, the anaesthetist or the assistant, by the service-fee
        // code in p6; another number prints nothing and answers nothing.
        {.selector = {.text = "cetak-laporan-ffs-bedah", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p7"}},
         .documents = ffs::theatreReports(),
         .choose = ffs::theatreWindow},
        {.selector = {.text = "cetak-rekap-ffs-bedah", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p7"}},
         .documents = ffs::theatreRecaps(),
         .choose = ffs::theatreWindow},
    };
}

} // namespace

const doc::Module &frmKasir::module()
{
    static const doc::Module table({.name = "kasir", .dispatcher = {"\\printvb\\kasir"}},
                                   billDocuments() + receiptDocuments() + letterDocuments() + breakdownDocuments() + recapDocuments() + reports::reportDocuments() +
                                       ffs::feeForServiceDocuments(), routes());
    return table;
}

QByteArray frmKasir::Kasir(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::cashier
