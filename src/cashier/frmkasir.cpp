#include "cashier/frmkasir.h"

#include "cashier/frmcetakkuitansisbk.h"
#include "cashier/frmcrcetakbilling.h"
#include "cashier/frmcrcetakkuitansipasien.h"
#include "cashier/frmcrcetakkuitansipasienv2.h"
#include "cashier/frmcrcetakrekapbiaya.h"
#include "cashier/frmcrcetakrekapbilling.h"
#include "cashier/frmcrcetakrekaprincianbiaya.h"
#include "cashier/frmcrcetakrincianbiaya.h"
#include "cashier/frmcrcetakrincianbiaya_kelasdijamin.h"
#include "cashier/frmcrcetakrincianbiayabpjs.h"
#include "cashier/frmcrcetakrincianbiayakwitansilayanan.h"
#include "cashier/frmcrcetakrincianbiayaobat.h"
#include "cashier/frmcrcetakrincianbiayaranap.h"
#include "cashier/frmcrkip.h"
#include "cashier/frmcrsurattagihandeposit.h"
#include "cashier/frmkwitansilayanan.h"
#include "cashier/frmsuratperintahbayar.h"
#include "printing/dispatcher.h"

#include <QLocale>

#include <array>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {

namespace {

using dispatch::CallArgs;
using dispatch::DispatchQuery;
using dispatch::PrintFunction;

// A document whose print window this service does not have yet.
PrintFunction pending(const QString &printFunction)
{
    return [printFunction](const CallArgs &) { dispatch::notAvailable(printFunction); };
}

PrintFunction billing()
{
    return [](const CallArgs &a) { frmCRCetakBilling::CetakBilling(a[0], a.copies(), a[1]); };
}

// The cost breakdowns, the recaps and the service receipt take the five texts p1 to p5.
using FiveTextPrint = void (*)(const QString &, const QString &, const QString &, const QString &, const QString &);
PrintFunction fiveTexts(FiveTextPrint print)
{
    return [print](const CallArgs &a) { print(a[0], a[1], a[2], a[3], a[4]); };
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
dispatch::CustomStep byFeeKind(const QString &args, std::array<PrintFunction, 3> reports)
{
    return [args, reports](const DispatchQuery &query) {
        int choice = 1;
        if (const auto p6 = query.valueIfAny(6)) {
            if (const std::optional<double> kind = feeKind(*p6)) {
                if (*kind != 1 && *kind != 2 && *kind != 3)
                    return false;
                choice = int(*kind);
            }
        }
        reports.at(choice - 1)(dispatch::gatherArgs(query, args));
        return true;
    };
}

dispatch::Dispatcher *makeDispatcher()
{
    QList<dispatch::SelectorRow> rows = {
        {u"cetak-billing"_s, u"Cetak Billing!!"_s, false, {{u"p1, copy, p2"_s, billing()}}},
        {u"cetak-kwitansi"_s, u"Cetak Kwitansi"_s, false, {{u"p1, copy, p2"_s, [](const CallArgs &a) { frmCRCetakKuitansiPasien::CetakUlangJenisKuitansi(a[0], a.copies(), a[1]); }}}},
        {u"cetak-kwitansiv2"_s, u"Cetak Kwitansi"_s, false, {{u"p1, copy, p2 to p4"_s, [](const CallArgs &a) { frmCRCetakKuitansiPasienV2::CetakUlangJenisKuitansi(a[0], a.copies(), a[1], a[2], a[3]); }}}},
        // A deposit return prints the receipt of the payment and then of the returned deposit.
        {u"cetak-kwitansiv2-kembali-deposit"_s, u"Cetak Kwitansi"_s, false,
         {{u"p1, copy, p2 to p4"_s, [](const CallArgs &a) { frmCRCetakKuitansiPasienV2::CetakUlangJenisKuitansi(a[0], a.copies(), a[1], a[2], a[3]); }},
          {u"p5, copy, p2 to p4"_s, [](const CallArgs &a) { frmCRCetakKuitansiPasienV2::CetakUlangJenisKuitansi(a[0], a.copies(), a[1], a[2], a[3]); }}}},
        // No document is bound to this selector: it answers its status and prints nothing.
        {u"cetak-kip"_s, u"Cetak Kwitansi"_s, false},
        {u"cetak-kip-pasien"_s, u"Cetak Kartu Pulang Pasien"_s, false, {{u"p1, copy, p2, p3"_s, [](const CallArgs &a) { frmCRKIP::CetakKIP(a[0], a.copies(), a[1], a[2]); }}}},
        {u"cetak-LaporanPasienPulang"_s, u"Cetak Laporan Pasien Pulang"_s, false, {{u"p1 to p8, p0"_s, pending(u"frmCRCetakLaporanPasienPulangTemp.CetakLaporanPasienPulang"_s)}}},
        {u"cetak-LaporanPendapatanRuangan"_s, u"Cetak Laporan Pendapatan Ruangan"_s, false, {{u"p1 to p6"_s, pending(u"frmCRCetakLaporanPendapatanRuangan.CetakLaporanPendapatanRuangan"_s)}}},
        {u"cetak-RincianBiaya"_s, u"Cetak Rincian Biaya"_s, false, {{u"p1 to p5"_s, fiveTexts(&frmCRCetakRincianBiaya::CetakRincianBiaya)}}},
        {u"cetak-RincianBiaya-Kwitansi-layanan"_s, u"Cetak Rincian Biaya"_s, false, {{u"p1 to p5"_s, fiveTexts(&frmCRCetakRincianBiayaKwitansiLayanan::CetakRincianBiaya)}}},
        {u"cetak-RincianBiaya-kelas-dijamin"_s, u"Cetak Rincian Biaya"_s, false, {{u"p1 to p5"_s, fiveTexts(&frmCRCetakRincianBiaya_kelasdijamin::CetakRincianBiaya)}}},
        {u"cetak-LaporanPendapatanRuanganDetail"_s, u"Cetak Laporan Pendapatan Ruangan Detail"_s, false, {{u"p1 to p6"_s, pending(u"frmCRCetakLaporanPendapatanRuanganDetail.CetakLaporanPendapatanRuanganDetail"_s)}}},
        {u"cetak-laporan-penerimaan"_s, u"Cetak Laporan Penerimaan Kasir"_s, true, {{u"p0 to p6"_s, pending(u"frmCRLaporanPenerimaan.CetakLaporanPenerimaan"_s)}}},
        {u"cetak-laporan-penerimaan-ffs"_s, u"Cetak Laporan Penerimaan Kasir"_s, true, {{u"p0 to p6"_s, pending(u"frmCRLaporanPenerimaanFFS.CetakLaporanPenerimaan"_s)}}},
        {u"cetak-laporan-penerimaan-remun"_s, u"Cetak Laporan Penerimaan Kasir"_s, true, {{u"p0 to p6"_s, pending(u"frmCRLaporanPenerimaanRemun.CetakLaporanPenerimaan"_s)}}},
        {u"cetak-rekap-penerimaan"_s, u"Cetak Rekap Penerimaan Kasir"_s, true, {{u"p0 to p6"_s, pending(u"frmRekapPenerimaan.CetakRekapPenerimaan"_s)}}},
        {u"cetak-laporan-pendapatan"_s, u"Cetak Laporan Penerimaan Kasir"_s, true, {{u"p0 to p8"_s, pending(u"frmCRLaporanPendapatan.CetakLaporanPendapatan"_s)}}, true},
        {u"cetak-laporan-pendapatan-perdokter"_s, u"Cetak Laporan Penerimaan Kasir"_s, true, {{u"p0 to p7"_s, pending(u"frmLaporanPendapatanPerDokter.CetakLaporanPendapatanPerDokter"_s)}}, true},
        {u"cetak-laporan-pendapatan-ffs"_s, u"Cetak Laporan Penerimaan Kasir"_s, true, {{u"p0 to p6"_s, pending(u"frmCRLaporanPendapatanFFS.CetakLaporanPendapatan"_s)}}, true},
        {u"cetak-laporan-pendapatan-remun"_s, u"Cetak Laporan Penerimaan Kasir"_s, true, {{u"p0 to p6"_s, pending(u"frmCRLaporanPendapatanRemun.CetakLaporanPendapatan"_s)}}, true},
        {u"cetak-rekap-pendapatan"_s, u"Cetak Rekap Penerimaan Kasir"_s, true, {{u"p0 to p8"_s, pending(u"frmRekapPendapatan.CetakRekapPendapatan"_s)}}},
        {u"cetak-rekap-pendapatan-keuangan"_s, u"Cetak Rekap Pendapatan"_s, true, {{u"p0 to p6"_s, pending(u"frmRekapPendapatanKeuangan.CetakRekapPendapatanKeuangan"_s)}}},
        {u"cetak-laporan-penerimaan-kasir"_s, u"Cetak Laporan Penerimaan Kasir"_s, true, {{u"p0 to p7"_s, pending(u"frmCRLaporanPenerimaanKasir.CetakLaporanPenerimaanKasir"_s)}}},
        {u"cetak-laporan-penerimaan-kasir-perusahaan"_s, u"Cetak Laporan Penerimaan Kasir Perusahaan"_s, true, {{u"p0 to p2, p5, p4, p3, p6"_s, pending(u"frmLaporanPenerimaanKasirPerusahaan.CetakLaporanPenerimaanKasirPerusahaan"_s)}}},
        {u"cetak-laporan-ffs-gawatdarurat"_s, u"Cetak Laporan"_s, true, {{u"p0 to p7"_s, pending(u"frmCRLaporanffsIGD.CetakLaporan"_s)}}},
        {u"cetak-rekap-ffs-gawatdarurat"_s, u"Cetak Laporan"_s, true, {{u"p0 to p7"_s, pending(u"frmCRRekapffsIGD.CetakLaporan"_s)}}},
        {u"cetak-laporan-ffs-ranap"_s, u"Cetak Laporan"_s, true, {{u"p0 to p7"_s, pending(u"frmCRLaporanffsRI.CetakLaporan"_s)}}},
        {u"cetak-rekap-ffs-ranap"_s, u"Cetak Laporan"_s, true, {{u"p0 to p7"_s, pending(u"frmCRRekapffsRI.CetakLaporan"_s)}}},
        {u"cetak-laporan-ffs-bedah"_s, u"Cetak Laporan"_s, true,
         byFeeKind(u"p0 to p7"_s, {pending(u"frmCRLaporanffsIBS.CetakLaporan"_s), pending(u"frmLaporanffsIBSAnes.CetakLaporan"_s), pending(u"frmLaporanffsIBSAsist.CetakLaporan"_s)})},
        {u"cetak-rekap-ffs-bedah"_s, u"Cetak Laporan"_s, true,
         byFeeKind(u"p0 to p7"_s, {pending(u"frmCRRekapffsIBS.CetakLaporan"_s), pending(u"frmRekapffsIBSAnes.CetakLaporan"_s), pending(u"frmRekapffsIBSAsist.CetakLaporan"_s)})},
        {u"cetak-laporan-pendapatan-adminmaterai"_s, u"Cetak Laporan"_s, true, {{u"p0 to p6"_s, pending(u"frmCRLaporanPendapatanAdminMaterai.CetakLaporan"_s)}}},
        {u"cetak-laporan-ffs-penunjangRad"_s, u"Cetak Laporan"_s, true, {{u"p0 to p7"_s, pending(u"frmCRLaporanffsPenunjangRad.CetakLaporan"_s)}}},
        {u"cetak-rekap-ffs-penunjangRad"_s, u"Cetak Laporan"_s, true, {{u"p0 to p7"_s, pending(u"frmCRRekapffsPenunjangRad.CetakLaporan"_s)}}},
        {u"cetak-laporan-ffs-penunjang"_s, u"Cetak Laporan"_s, true, {{u"p0 to p6"_s, pending(u"frmCRLaporanffsPenunjang.CetakLaporan"_s)}}},
        {u"cetak-rekap-ffs-penunjang"_s, u"Cetak Laporan"_s, true, {{u"p0 to p6"_s, pending(u"frmCRRekapffsPenunjang.CetakLaporan"_s)}}},
        {u"cetak-RekapBiaya"_s, u"Cetak Rincian Biaya"_s, false, {{u"p1 to p5"_s, fiveTexts(&frmCRCetakRekapBiaya::CetakRincianBiaya)}}},
        {u"cetak-RekapBiayaPelayanan"_s, u"Cetak Rincian Biaya"_s, false, {{u"p1 to p5"_s, fiveTexts(&frmCRCetakRekapBilling::CetakRincianBiaya)}}},
        {u"xxx"_s, u"Cetak Rincian Biaya"_s, false, {{u"p1 to p5"_s, fiveTexts(&frmCRCetakRincianBiayaBPJS::CetakRincianBiaya)}}},
        {u"cetak-suratTagihanDeposit"_s, u"Cetak Laporan"_s, true, {{u"p1 to p4"_s, [](const CallArgs &a) { frmCRSuratTagihanDeposit::Cetak(a[0], a[1], a[2], a[3]); }}}},
        // No document is bound to this selector: it answers its status and prints nothing.
        {u"cetak-setoranKasir"_s, u"Cetak Laporan"_s, true},
        {u"cetak-laporan-penerimaan-pertransaksi"_s, u"Cetak Laporan Penerimaan Kasir"_s, true, {{u"p0 to p6"_s, pending(u"frmCRLaporanPenerimaanPertransaksi.CetakLaporanPenerimaanPertransaksi"_s)}}},
        {u"cetak-laporan-harian-kasbank"_s, u"Cetak Laporan Harian Kas Bank"_s, true, {{u"p0 to p5"_s, pending(u"frmCRLaporanHarianKasBank.Cetak"_s)}}},
        {u"cetak-lapporan-detailkasir-pertransaksi"_s, u"Cetak Laporan Penerimaan Kasir Detail"_s, true, {{u"p0 to p6"_s, pending(u"frmPenerimaanPertransaksiDetail.Cetak"_s)}}},
        {u"cetak-lap-pasien-dalam-perawatan"_s, u"Cetak Laporan Pasien Dalam Perawatan"_s, true, {{u"p0 to p8"_s, pending(u"frmCrPasienDalamPerawatan.Cetak"_s)}}},
        {u"cetak-laporan-ffs-jalan"_s, u"Cetak Laporan"_s, true, {{u"p0 to p9"_s, pending(u"frmLaporanffsRJ.CetakLaporan"_s)}}},
        {u"cetak-rekap-ffs-jalan"_s, u"Cetak Laporan"_s, true, {{u"p0 to p9"_s, pending(u"frmRekapffsRJ.CetakLaporan"_s)}}},
        {u"cetak-penerimaan-deposit-pasienpulang"_s, u"Cetak Laporan Penerimaan Deposit"_s, true, {{u"p0 to p8"_s, pending(u"frmCrPenerimaanDeposit.Cetak"_s)}}},
        {u"cetak-kwitansi-sbk"_s, u"Cetak Kwitansi"_s, false, {{u"p1, copy, p2 to p4"_s, [](const CallArgs &a) { frmCetakKuitansiSbk::CetakUlangJenisKuitansi(a[0], a.copies(), a[1], a[2], a[3]); }}}},
        {u"cetak-laporan-ffs-vodivozi"_s, u"Cetak Laporan"_s, true, {{u"p0 to p9"_s, pending(u"frmLaporanVodivoziFfs.CetakLaporan"_s)}}},
        {u"cetak-rekap-ffs-vodivozi"_s, u"Cetak Laporan"_s, true, {{u"p0 to p9"_s, pending(u"frmRekapVodivoziffs.CetakLaporan"_s)}}},
        {u"cetak-berita-acara-kasbank"_s, u"Cetak Laporan Harian Kas Bank"_s, true, {{u"p0 to p4"_s, pending(u"frmCRBeritaAcaraKasBank.Cetak"_s)}}},
        {u"cetak-lampiran-berita-acara-kasbank"_s, u"Cetak Lampiran Berita Acara"_s, true, {{u"p0, p1"_s, pending(u"frmCRLampiranBeritaAcaraKasBank.Cetak"_s)}}},
        {u"cetak-kwitansi-layanan"_s, u"Cetak Kwitansi Layanan"_s, true, {{u"p1 to p5"_s, fiveTexts(&frmKwitansiLayanan::Cetak)}}},
        {u"cetak-RincianBiayaRanap"_s, u"Cetak Rincian Biaya"_s, false, {{u"p1 to p5"_s, fiveTexts(&frmCRCetakRincianBiayaRanap::CetakRincianBiayaRanap)}}},
        {u"cetak-RincianBiayaObatAlkes"_s, u"Cetak Rincian Biaya"_s, false, {{u"p1 to p5"_s, fiveTexts(&frmCRCetakRincianBiayaObat::CetakRincianBiayaObat)}}},
        {u"cetak-laporan-penerimaan-kasir-lama"_s, u"Cetak Laporan Penerimaan Kasir"_s, true, {{u"p0 to p8"_s, pending(u"frmCRLaporanPenerimaanKasirLama.CetakLaporanPenerimaanKasirLama"_s)}}},
        {u"cetak-laporan-penerimaan-kasir-cafe"_s, u"Cetak Laporan Penerimaan Kasir"_s, true, {{u"p0 to p8"_s, pending(u"frmCRLaporanPenerimaanKasircafe.CetakLaporanPenerimaanKasircafe"_s)}}},
        {u"cetak-laporan-penerimaan-kasir-apd"_s, u"Cetak Laporan Penerimaan Kasir"_s, true, {{u"p0 to p8"_s, pending(u"frmCRLaporanPenerimaanKasirApd.Cetak"_s)}}},
        {u"cetak-RekapRincianBiaya"_s, u"Cetak Rincian Biaya"_s, false, {{u"p1 to p5"_s, fiveTexts(&frmCRCetakRekapRincianBiaya::Cetak)}}},
        {u"cetak-laporan-penerimaan-pendaftarankonsul"_s, u"Cetak Laporan Penerimaan Kasir"_s, true, {{u"p0 to p6"_s, pending(u"frmLaporanPenerimaanPendaftaranKonsul.Cetak"_s)}}},
        {u"cetak-laporan-penerimaan-tindakanpoli"_s, u"Cetak Laporan Penerimaan Kasir"_s, true, {{u"p0 to p6"_s, pending(u"frmLaporanPenerimaanTindakanPoli.Cetak"_s)}}},
        {u"cetak-laporan-penerimaan-tindakanRanap"_s, u"Cetak Laporan Penerimaan Kasir"_s, true, {{u"p0 to p6"_s, pending(u"frmLaporanPenerimaanTindakanRanap.Cetak"_s)}}},
        {u"cetak-surat-perintah-bayar"_s, u"Cetak Surat Perintah Bayar"_s, true, {{u"p1 to p5"_s, [](const CallArgs &a) { frmSuratPerintahBayar::Cetak(a[0], a[1], a[2], a[3], a[4]); }}}},    };
    return new dispatch::Dispatcher({u"\\printvb\\kasir"_s}, std::move(rows));
}

} // namespace

const dispatch::Dispatcher &frmKasir::dispatcher()
{
    static const dispatch::Dispatcher *table = makeDispatcher();
    return *table;
}

QByteArray frmKasir::Kasir(const QString &decodedQuery)
{
    return dispatcher().dispatch(decodedQuery);
}

} // namespace tallyhost::cashier
