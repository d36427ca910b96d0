#include "cashier/frmkasir.h"

#include "cashier/documents.h"
#include "cashier/reports/reportdocuments.h"

#include <QLocale>
#include <cmath>

namespace tallyhost::cashier {

namespace {

using doc::Document;
using doc::PrintCall;
using doc::pending;

const QString kBy = QStringLiteral("mo@lumen");

// The fee-for-service reports belong to a later desk: their selectors answer with "Error" saying
// the document is not available yet.
QList<Document> pendingReports()
{
    return {
        pending("frmCRLaporanffsIGD.CetakLaporan", {.text = "cetak-laporan-ffs-gawatdarurat", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p7"}}),
        pending("frmCRRekapffsIGD.CetakLaporan", {.text = "cetak-rekap-ffs-gawatdarurat", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p7"}}),
        pending("frmCRLaporanffsRI.CetakLaporan", {.text = "cetak-laporan-ffs-ranap", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p7"}}),
        pending("frmCRRekapffsRI.CetakLaporan", {.text = "cetak-rekap-ffs-ranap", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p7"}}),
        pending("frmCRLaporanffsPenunjangRad.CetakLaporan", {.text = "cetak-laporan-ffs-penunjangRad", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p7"}}),
        pending("frmCRRekapffsPenunjangRad.CetakLaporan", {.text = "cetak-rekap-ffs-penunjangRad", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p7"}}),
        pending("frmCRLaporanffsPenunjang.CetakLaporan", {.text = "cetak-laporan-ffs-penunjang", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p6"}}),
        pending("frmCRRekapffsPenunjang.CetakLaporan", {.text = "cetak-rekap-ffs-penunjang", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p6"}}),
        pending("frmLaporanffsRJ.CetakLaporan", {.text = "cetak-laporan-ffs-jalan", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p9"}}),
        pending("frmRekapffsRJ.CetakLaporan", {.text = "cetak-rekap-ffs-jalan", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p9"}}),
        pending("frmLaporanVodivoziFfs.CetakLaporan", {.text = "cetak-laporan-ffs-vodivozi", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p9"}}),
        pending("frmRekapVodivoziffs.CetakLaporan", {.text = "cetak-rekap-ffs-vodivozi", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p9"}}),
        // The theatre fee reports of the operator, the anaesthetist and the assistant (chosen by p6).
        pending("frmCRLaporanffsIBS.CetakLaporan", {}),
        pending("frmLaporanffsIBSAnes.CetakLaporan", {}),
        pending("frmLaporanffsIBSAsist.CetakLaporan", {}),
        pending("frmCRRekapffsIBS.CetakLaporan", {}),
        pending("frmRekapffsIBSAnes.CetakLaporan", {}),
        pending("frmRekapffsIBSAsist.CetakLaporan", {}),
    };
}

// The fee kind as the workstation reads a number: "," groups thousands, "." marks the decimals,
// blanks around it are allowed.
std::optional<double> feeKind(const QString &text)
{
    static const QLocale workstation(QLocale::English, QLocale::UnitedStates);
    bool isNumber = false;
    const double kind = workstation.toDouble(text.trimmed(), &isNumber);
    if (!isNumber || !std::isfinite(kind))
        return std::nullopt;
    return kind;
}

// The theatre fee reports pick the report of the operator, the anaesthetist or the assistant by the
// fee kind in p6. A p6 that is no number is taken as the operator's; another number prints nothing
// and answers nothing.
std::optional<int> byFeeKind(const dispatch::DispatchQuery &query)
{
    if (const auto p6 = query.valueIfAny(6)) {
        if (const std::optional<double> kind = feeKind(*p6)) {
            if (*kind != 1 && *kind != 2 && *kind != 3)
                return std::nullopt;
            return int(*kind) - 1;
        }
    }
    return 0;
}

QList<doc::Route> routes()
{
    return {
        // No document is bound to these two selectors: they answer their status and print nothing.
        {.selector = {.text = "cetak-kip", .status = "Cetak Kwitansi"}},
        {.selector = {.text = "cetak-setoranKasir", .status = "Cetak Laporan", .by = kBy}},
        {.selector = {.text = "cetak-laporan-ffs-bedah", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p7"}},
         .documents = {"frmCRLaporanffsIBS.CetakLaporan", "frmLaporanffsIBSAnes.CetakLaporan", "frmLaporanffsIBSAsist.CetakLaporan"},
         .choose = byFeeKind},
        {.selector = {.text = "cetak-rekap-ffs-bedah", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p7"}},
         .documents = {"frmCRRekapffsIBS.CetakLaporan", "frmRekapffsIBSAnes.CetakLaporan", "frmRekapffsIBSAsist.CetakLaporan"},
         .choose = byFeeKind},
    };
}

} // namespace

const doc::Module &frmKasir::module()
{
    static const doc::Module table({.name = "kasir", .dispatcher = {"\\printvb\\kasir"}},
                                   billDocuments() + receiptDocuments() + letterDocuments() + breakdownDocuments() + recapDocuments() + reports::reportDocuments() +
                                       pendingReports(), routes());
    return table;
}

QByteArray frmKasir::Kasir(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::cashier
