#include "cashier/frmkasir.h"

#include "cashier/documents.h"

#include <QLocale>
#include <cmath>

namespace tallyhost::cashier {

namespace {

using doc::Document;
using doc::PrintCall;
using doc::pending;

const QString kBy = QStringLiteral("mo@lumen");

// The cashier's reports and the fee-for-service reports belong to later desks: their selectors answer
// with "Error" saying the document is not available yet.
QList<Document> pendingReports()
{
    return {
        pending("frmCRCetakLaporanPasienPulangTemp.CetakLaporanPasienPulang", {.text = "cetak-LaporanPasienPulang", .status = "Cetak Laporan Pasien Pulang", .calls = {"p1 to p8, p0"}}),
        pending("frmCRCetakLaporanPendapatanRuangan.CetakLaporanPendapatanRuangan", {.text = "cetak-LaporanPendapatanRuangan", .status = "Cetak Laporan Pendapatan Ruangan", .calls = {"p1 to p6"}}),
        pending("frmCRCetakLaporanPendapatanRuanganDetail.CetakLaporanPendapatanRuanganDetail", {.text = "cetak-LaporanPendapatanRuanganDetail", .status = "Cetak Laporan Pendapatan Ruangan Detail", .calls = {"p1 to p6"}}),
        pending("frmCRLaporanPenerimaan.CetakLaporanPenerimaan", {.text = "cetak-laporan-penerimaan", .status = "Cetak Laporan Penerimaan Kasir", .by = kBy, .calls = {"p0 to p6"}}),
        pending("frmCRLaporanPenerimaanFFS.CetakLaporanPenerimaan", {.text = "cetak-laporan-penerimaan-ffs", .status = "Cetak Laporan Penerimaan Kasir", .by = kBy, .calls = {"p0 to p6"}}),
        pending("frmCRLaporanPenerimaanRemun.CetakLaporanPenerimaan", {.text = "cetak-laporan-penerimaan-remun", .status = "Cetak Laporan Penerimaan Kasir", .by = kBy, .calls = {"p0 to p6"}}),
        pending("frmRekapPenerimaan.CetakRekapPenerimaan", {.text = "cetak-rekap-penerimaan", .status = "Cetak Rekap Penerimaan Kasir", .by = kBy, .calls = {"p0 to p6"}}),
        pending("frmCRLaporanPendapatan.CetakLaporanPendapatan", {.text = "cetak-laporan-pendapatan", .status = "Cetak Laporan Penerimaan Kasir", .by = kBy, .calls = {"p0 to p8"}, .reopenConnection = true}),
        pending("frmLaporanPendapatanPerDokter.CetakLaporanPendapatanPerDokter", {.text = "cetak-laporan-pendapatan-perdokter", .status = "Cetak Laporan Penerimaan Kasir", .by = kBy, .calls = {"p0 to p7"}, .reopenConnection = true}),
        pending("frmCRLaporanPendapatanFFS.CetakLaporanPendapatan", {.text = "cetak-laporan-pendapatan-ffs", .status = "Cetak Laporan Penerimaan Kasir", .by = kBy, .calls = {"p0 to p6"}, .reopenConnection = true}),
        pending("frmCRLaporanPendapatanRemun.CetakLaporanPendapatan", {.text = "cetak-laporan-pendapatan-remun", .status = "Cetak Laporan Penerimaan Kasir", .by = kBy, .calls = {"p0 to p6"}, .reopenConnection = true}),
        pending("frmRekapPendapatan.CetakRekapPendapatan", {.text = "cetak-rekap-pendapatan", .status = "Cetak Rekap Penerimaan Kasir", .by = kBy, .calls = {"p0 to p8"}}),
        pending("frmRekapPendapatanKeuangan.CetakRekapPendapatanKeuangan", {.text = "cetak-rekap-pendapatan-keuangan", .status = "Cetak Rekap Pendapatan", .by = kBy, .calls = {"p0 to p6"}}),
        pending("frmCRLaporanPenerimaanKasir.CetakLaporanPenerimaanKasir", {.text = "cetak-laporan-penerimaan-kasir", .status = "Cetak Laporan Penerimaan Kasir", .by = kBy, .calls = {"p0 to p7"}}),
        pending("frmLaporanPenerimaanKasirPerusahaan.CetakLaporanPenerimaanKasirPerusahaan", {.text = "cetak-laporan-penerimaan-kasir-perusahaan", .status = "Cetak Laporan Penerimaan Kasir Perusahaan", .by = kBy, .calls = {"p0 to p2, p5, p4, p3, p6"}}),
        pending("frmCRLaporanffsIGD.CetakLaporan", {.text = "cetak-laporan-ffs-gawatdarurat", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p7"}}),
        pending("frmCRRekapffsIGD.CetakLaporan", {.text = "cetak-rekap-ffs-gawatdarurat", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p7"}}),
        pending("frmCRLaporanffsRI.CetakLaporan", {.text = "cetak-laporan-ffs-ranap", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p7"}}),
        pending("frmCRRekapffsRI.CetakLaporan", {.text = "cetak-rekap-ffs-ranap", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p7"}}),
        pending("frmCRLaporanPendapatanAdminMaterai.CetakLaporan", {.text = "cetak-laporan-pendapatan-adminmaterai", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p6"}}),
        pending("frmCRLaporanffsPenunjangRad.CetakLaporan", {.text = "cetak-laporan-ffs-penunjangRad", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p7"}}),
        pending("frmCRRekapffsPenunjangRad.CetakLaporan", {.text = "cetak-rekap-ffs-penunjangRad", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p7"}}),
        pending("frmCRLaporanffsPenunjang.CetakLaporan", {.text = "cetak-laporan-ffs-penunjang", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p6"}}),
        pending("frmCRRekapffsPenunjang.CetakLaporan", {.text = "cetak-rekap-ffs-penunjang", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p6"}}),
        pending("frmCRLaporanPenerimaanPertransaksi.CetakLaporanPenerimaanPertransaksi", {.text = "cetak-laporan-penerimaan-pertransaksi", .status = "Cetak Laporan Penerimaan Kasir", .by = kBy, .calls = {"p0 to p6"}}),
        pending("frmCRLaporanHarianKasBank.Cetak", {.text = "cetak-laporan-harian-kasbank", .status = "Cetak Laporan Harian Kas Bank", .by = kBy, .calls = {"p0 to p5"}}),
        pending("frmPenerimaanPertransaksiDetail.Cetak", {.text = "cetak-lapporan-detailkasir-pertransaksi", .status = "Cetak Laporan Penerimaan Kasir Detail", .by = kBy, .calls = {"p0 to p6"}}),
        pending("frmCrPasienDalamPerawatan.Cetak", {.text = "cetak-lap-pasien-dalam-perawatan", .status = "Cetak Laporan Pasien Dalam Perawatan", .by = kBy, .calls = {"p0 to p8"}}),
        pending("frmLaporanffsRJ.CetakLaporan", {.text = "cetak-laporan-ffs-jalan", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p9"}}),
        pending("frmRekapffsRJ.CetakLaporan", {.text = "cetak-rekap-ffs-jalan", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p9"}}),
        pending("frmCrPenerimaanDeposit.Cetak", {.text = "cetak-penerimaan-deposit-pasienpulang", .status = "Cetak Laporan Penerimaan Deposit", .by = kBy, .calls = {"p0 to p8"}}),
        pending("frmLaporanVodivoziFfs.CetakLaporan", {.text = "cetak-laporan-ffs-vodivozi", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p9"}}),
        pending("frmRekapVodivoziffs.CetakLaporan", {.text = "cetak-rekap-ffs-vodivozi", .status = "Cetak Laporan", .by = kBy, .calls = {"p0 to p9"}}),
        pending("frmCRBeritaAcaraKasBank.Cetak", {.text = "cetak-berita-acara-kasbank", .status = "Cetak Laporan Harian Kas Bank", .by = kBy, .calls = {"p0 to p4"}}),
        pending("frmCRLampiranBeritaAcaraKasBank.Cetak", {.text = "cetak-lampiran-berita-acara-kasbank", .status = "Cetak Lampiran Berita Acara", .by = kBy, .calls = {"p0, p1"}}),
        pending("frmCRLaporanPenerimaanKasirLama.CetakLaporanPenerimaanKasirLama", {.text = "cetak-laporan-penerimaan-kasir-lama", .status = "Cetak Laporan Penerimaan Kasir", .by = kBy, .calls = {"p0 to p8"}}),
        pending("frmCRLaporanPenerimaanKasircafe.CetakLaporanPenerimaanKasircafe", {.text = "cetak-laporan-penerimaan-kasir-cafe", .status = "Cetak Laporan Penerimaan Kasir", .by = kBy, .calls = {"p0 to p8"}}),
        pending("frmCRLaporanPenerimaanKasirApd.Cetak", {.text = "cetak-laporan-penerimaan-kasir-apd", .status = "Cetak Laporan Penerimaan Kasir", .by = kBy, .calls = {"p0 to p8"}}),
        pending("frmLaporanPenerimaanPendaftaranKonsul.Cetak", {.text = "cetak-laporan-penerimaan-pendaftarankonsul", .status = "Cetak Laporan Penerimaan Kasir", .by = kBy, .calls = {"p0 to p6"}}),
        pending("frmLaporanPenerimaanTindakanPoli.Cetak", {.text = "cetak-laporan-penerimaan-tindakanpoli", .status = "Cetak Laporan Penerimaan Kasir", .by = kBy, .calls = {"p0 to p6"}}),
        pending("frmLaporanPenerimaanTindakanRanap.Cetak", {.text = "cetak-laporan-penerimaan-tindakanRanap", .status = "Cetak Laporan Penerimaan Kasir", .by = kBy, .calls = {"p0 to p6"}}),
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
                                   billDocuments() + receiptDocuments() + letterDocuments() + breakdownDocuments() + recapDocuments() + pendingReports(), routes());
    return table;
}

QByteArray frmKasir::Kasir(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::cashier
