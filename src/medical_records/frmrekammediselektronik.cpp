#include "medical_records/frmrekammediselektronik.h"

#include "core/koneksi.h"
#include "medical_records/consentforms.h"
#include "medical_records/formcatalogue.h"
#include "medical_records/formprint.h"
#include "platform/apperror.h"
#include "printing/dispatcher.h"

#include <array>

namespace tallyhost::medical_records {

namespace {

using dispatch::CallArgs;

// The values a print function takes, by position after the selector's own pair: A (nocm, view),
// B (nocm, form norec, view), C (nocm, visit norec, form norec, view), D (nocm, form norec,
// registration number, view).
enum class Shape { None, A, B, C, D };

struct Row {
    const char *selector;
    const char *window; // nullptr: the selector prints nothing
    Shape shape;
};

constexpr std::array<Row, 103> kRows{{
    {"cetak-tindakan-anastersi-Umum", "frmCetakTindakanAnastesiUmum", Shape::A},
    {"cetak-tindakan-fiksasi-mekanik", "frmCetakTindakanFiksasi", Shape::A},
    {"cetak-tindakan-injeksi", "frmCetakTindakanInjeksi", Shape::A},
    {"cetak-tindakan-ECT", "frmCetakTindakanECT", Shape::A},
    {"cetak-surat-pernyataan-penolakan", "frmCetakSuratPernyataanPenolakan", Shape::A},
    {"cetak-pemberian-informasi", "frmCetakPemberianInformasi", Shape::A},
    {"cetak-barang-milik-pasien", "frmCetakSuratBarangMilikPasien", Shape::A},
    {"cetak-kebutuhan-rencana-pulang", "frmCetakKebutuhanRencanaPulang", Shape::A},
    {"cetak-tindakan-infus", "frmCetakTindakanInfus", Shape::A},
    {"cetak-tindakan-kateter", "frmCetakTindakanKateter", Shape::A},
    {"cetak-surat-permintaan-ri", "frmCetakSuratPermintaanRawatInap", Shape::B},
    {"cetak-emr-asesmen-gd", "frmCetakEmrAsesmenMedisGadar", Shape::B},
    {"cetak-emr-asesmen-rj", "frmCetakEmrAsesmenMedisRaJal", Shape::B},
    {"cetak-emr-asesmen-keperawatan-jiwa-anakremaja-rj", "frmCetakEmrAsesmenKeperawatanJiwaARRaJal", Shape::B},
    {"cetak-emr-hasilrad", nullptr, Shape::None},
    {"cetak-emr-skrining-pasien", "frmCetakEmrSkriningPasien", Shape::B},
    {"cetak-emr-skrining-pasien-igd", "frmCetakEmrSkriningPasienIGD", Shape::B},
    {"cetak-emr-triase-pengkajian-igd", "frmCetakEmrTriasePengkajianIGD", Shape::B},
    {"cetak-emr-asesmen-awal-keperawatan-igd", "frmCetakEmrAsesmenAwalKeperawatanIGD", Shape::B},
    {"cetak-emr-laporan-operasi", "frmCetakLaporanOperasi", Shape::D},
    {"cetak-emr-pemulasaraan-jenazah", "frmCetakEmrPemulasaranJenazah", Shape::B},
    {"cetak-emr-cppt-ranap", "frmCetakEmrCpptRanap", Shape::C},
    {"cetak-emr-cppt-ranap2", "frmCetakEmrCpptRanap2", Shape::C},
    {"cetak-emr-cppt-rajal", "frmCetakEmrCppt", Shape::C},
    {"cetak-emr-cppt-rajal-new", "frmCetakEmrCpptNew", Shape::C},
    {"cetak-emr-asesmen-awal-medis-igd", "frmCetakEmrAsesmenAwalMedisIGD", Shape::B},
    {"cetak-emr-asesmen-awal-medis-ranap", "frmCetakEmrAsesmenAwalMedisRanap", Shape::B},
    {"cetak-emr-catatan-edukasi", "frmCetakEmrCatatanEdukasi", Shape::B},
    {"cetak-emr-assesmen-awal-medis-neonatus", "frmCetakEmrAsesmenAwalRINeonatus", Shape::B},
    {"cetak-emr-asesmen-awal-medis-anak", "frmCetakEmrAsesmenAwalMedisAnak", Shape::B},
    {"cetak-emr-laporan-kematian", "frmCetakEmrLaporanKematian", Shape::B},
    {"cetak-emr-skrining-gizi-lanjut", "frmCetakEmrSkriningGiziLanjut", Shape::B},
    {"cetak-emr-surat-kontrol-umum", "frmCetakEmrSuratKontrolUmum", Shape::B},
    {"cetak-emr-surat-lepas-rawat", "frmCetakEmrSuratLepasRawat", Shape::B},
    {"cetak-emr-keterangan-kelahiran", "frmCetakEmrKeteranganKelahiran", Shape::B},
    {"cetak-emr-formulir-verifikasi", "frmCetakEmrFormulirVerifikasi", Shape::B},
    {"cetak-emr-lembar-bukti-pelayanan", "frmCetakEmrLembarBuktiPelayanan", Shape::B},
    {"cetak-emr-formulir-pengantar-ranap", "frmCetakEmrFormulirPengatarRanap", Shape::B},
    {"cetak-emr-catatan-pengawasan-pasien", "frmCetakEmrCatatanPengawasanPasien", Shape::C},
    {"cetak-emr-formulir-konsultasi", "frmCetakEmrFormulirKonsultasiRanap", Shape::B},
    {"cetak-emr-catatan-pelaksanaan-tranfusi-darah", "frmCetakEmrCatatanPelaksanaanTranfusiDarah", Shape::B},
    {"cetak-emr-permohonan-obat-khusus", "frmCetakEmrPermohonanObatKhusus", Shape::B},
    {"cetak-emr-surat-pelimpahan-ipj", "frmCetakEmrPelimpahanJenazah", Shape::B},
    {"cetak-emr-surat-keterangan-kematian", "frmCetakEmrSuratKeteranganKematian", Shape::B},
    {"cetak-emr-ringkasan-masuk-keluar", "frmCetakEmrRingkasanMasukKeluar", Shape::B},
    {"cetak-laporan-hemodialisa", "frmCetakLaporanHemodialisa", Shape::B},
    {"cetak-formulir-transfer-antar-ruangan", "frmCetakFormulirTransferAntarRuangan", Shape::B},
    {"cetak-formulir-transfer-antar-ruangan2", "frmCetakFormulirTransferAntarRuangan2", Shape::B},
    {"cetak-formulir-transfer-antar-ruangan3", "frmCetakFormulirTransferAntarRuangan3", Shape::B},
    {"cetak-formulir-transfer-antar-ruangan4", "frmCetakFormulirTransferAntarRuangan4", Shape::B},
    {"cetak-formulir-transfer-antar-ruangan5", "frmCetakFormulirTransferAntarRuangan5", Shape::B},
    {"cetak-formulir-transfer-antar-ruangan6", "frmCetakFormulirTransferAntarRuangan6", Shape::B},
    {"cetak-surat-keterangan-sehat", "frmCetakSuratKeteranganSehat", Shape::B},
    {"cetak-surat-keterangan-istirahat-sakit", "frmCetakSuratKeteranganIstirahatSakit", Shape::B},
    {"cetak-surat-keterangan-lepas-rawat", "frmCetakSuratLepasRawat", Shape::B},
    {"cetak-surat-keterangan-rawat-inap", "frmCetakSuratKeteranganRawatInap", Shape::B},
    {"cetak-surat-rujukan", "frmCetakSuratRujukan", Shape::B},
    {"cetak-emr-formulir-konsultasi2", "frmCetakEmrFormulirKonsultasiRanap2", Shape::B},
    {"cetak-emr-formulir-konsultasi3", "frmCetakEmrFormulirKonsultasiRanap3", Shape::B},
    {"cetak-emr-formulir-konsultasi4", "frmCetakEmrFormulirKonsultasiRanap4", Shape::B},
    {"cetak-emr-formulir-konsultasi5", "frmCetakEmrFormulirKonsultasiRanap5", Shape::B},
    {"cetak-emr-formulir-konsultasi6", "frmCetakEmrFormulirKonsultasiRanap6", Shape::B},
    {"cetak-pemeriksaan-histopatologi", "frmCetakEmrPemeriksaanHispatologi", Shape::B},
    {"cetak-emr-obat-admisi", "frmCetakEmrRekonsiliasiObatAdmisi", Shape::B},
    {"cetak-emr-obat-transfer", "frmCetakEmrRekonsiliasiObatTransfer", Shape::B},
    {"cetak-emr-obat-pulang", "frmCetakEmrRekonsiliasiObatPulang", Shape::B},
    {"cetak-emr-registrasi-pitc", "frmCetakEmrLayananPITC", Shape::B},
    {"cetak-emr-pencegahan-hiv-ibu-anak", "frmCetakEmrFormulirPPIA", Shape::B},
    {"cetak-emr-ims", "frmCetakEmrFormulirIMS", Shape::B},
    {"cetak-emr-konseling-hiv", "frmCetakEmrFormulirKonselingHIV", Shape::B},
    {"cetak-emr-skrining-gizi-anak-lanjut", "frmCetakEmrSkriningGiziAnakLanjut", Shape::B},
    {"cetak-emr-skrining-gizi-mna", "frmCetakEmrSkriningGiziMNA", Shape::B},
    {"cetak-emr-skrining-gizi-obgyn", "frmCetakEmrSkriningGiziObgyn", Shape::B},
    {"cetak-emr-ikhtisar-perawatan", "frmCetakEmrIkhtisarPerawatan", Shape::B},
    {"cetak-emr-notifikasi-pasangan", "frmCetakEmrNotifikasiPasangan", Shape::B},
    {"cetak-pemeriksaan-sitologi", "frmCetakEmrPemeriksaanSitologi", Shape::B},
    {"cetak-pengkajian-awal-skor-jatuh-pasien-anak", nullptr, Shape::None},
    {"cetak-TerapiList", nullptr, Shape::None},
    {"cetak-transfer-rumah-sakit-lain", "frmCetakEmrRujukKeRumahSakitLain", Shape::B},
    {"cetak-TerapiListInjeksi", nullptr, Shape::None},
    {"cetak-asesmen-awal-medis-rawat-jalan-jiwa", "frmCetakEmrAsesmenAwalMedisRawatJalanJiwa", Shape::B},
    {"cetak-asesmen-awal-medis-rawat-jalan-anak", "frmCetakEmrAsesmenAwalMedisRawatJalanAnak", Shape::B},
    {"cetak-emr-asesmen-medisObsetriGInekologi", "frmCetakEmrAsesmenAwalMedisObsetriGInekologi", Shape::B},
    {"cetak-emr-AsesmenMedisAwalKeperawatanMedikalBedah", "frmCetakEmrAsesmenMedisAwalKeperawatanMedikalBedah", Shape::B},
    {"cetak-emr-AsesmenMedisAwalKeperawatanRJ", "frmCetakEmrAsesmenMedisAwalKeperawatanRJ", Shape::B},
    {"cetak-emr-asesmen-ulang-keperawatan-rj", nullptr, Shape::None},
    {"cetak-emr-asesmen-awal-medis-pasien-dialisis", "frmCetakEmrAsesmenMedisPasienDialisis", Shape::B},
    {"cetak-emr-asesmen-awal-medis-eswl", "frmCetakEmrAsesmenMedisEswl", Shape::B},
    {"cetak-emr-asesmen-awal-medis-rawat-jalan-jiwa", "frmCetakEmrAsesmenAwalMedisRawatJalanJiwa", Shape::B},
    {"cetak-emr-asesmen-ulang-keperawatan-rajal-anak", "frmCetakEmrAsesmenUlangKeperawatanRajalAnak", Shape::B},
    {"cetak-emr-formulir-kriteria-keluar-ruang-iccu", "frmCetakEmrFormulirKriteriaKeluarICCU", Shape::B},
    {"cetak-emr-formulir-kriteria-masuk-ruang-iccu", "frmCetakEmrFormulirKriteriaMasukICCU", Shape::B},
    {"cetak-emr-skrinning-pasien-mpp", "frmCetakEmrSkrinningPasienMPP", Shape::B},
    {"cetak-asesmen-awal-keperawatan-rawat-jalan-jiwa", "frmCetakEmrAsesmenMedisAwalKeperawatanRawatJalanJiwa", Shape::B},
    {"cetak-emr-AsesmenMedisAwalKeperawatan-Rawat-Jalan-Kebidanan", "frmCetakEmrAsesmenMedisAwalKeperawatanRawatJalanKebidanan", Shape::B},
    {"cetak-asesmen-ulang-keperawatan-rawat-jalan-jiwa", "frmCetakEmrAsesmenMedisUlangKeperawatanRawatJalanJiwa", Shape::B},
    {"cetak-emr-asesmen-prabedah", "frmCetakEmrAsesmenPrabedahh", Shape::B},
    {"cetak-emr-rencana-pemulangan-pasien", "frmCetakEmrRencanaPemulanganPasien", Shape::B},
    {"cetak-emr-sign-out", "frmCetakEmrSignOut", Shape::B},
    {"cetak-emr-sign-in", "frmCetakEmrSignIn", Shape::B},
    {"cetak-emr-timeout", "frmCetakEmrTimeout", Shape::B},
    {"cetak-emr-LaporanTindakanKateterisasi", nullptr, Shape::None},
    {"cetak-emr-DaftarTIlikPasienTindakanESWL", "frmCetakEmrDaftarTIlikPasienTindakanESWL", Shape::B},
}};

QString notation(Shape shape)
{
    switch (shape) {
    case Shape::A:
        return QStringLiteral("p1, p2");
    case Shape::B:
        return QStringLiteral("p1 to p3");
    case Shape::C:
    case Shape::D:
        return QStringLiteral("p1 to p4");
    case Shape::None:
        break;
    }
    return QString();
}

FormDescription::Arguments argumentsOf(Shape shape)
{
    switch (shape) {
    case Shape::C:
        return FormDescription::Arguments::NocmVisitEmr;
    case Shape::D:
        return FormDescription::Arguments::NocmEmrRegistration;
    default:
        return FormDescription::Arguments::NocmEmr;
    }
}

// A window's print function: the consent forms' table, else the window's form description.
dispatch::PrintFunction printFunction(const QString &window, Shape shape)
{
    return [window, shape](const CallArgs &a) {
        if (shape == Shape::A) {
            consentforms::Cetak(window, a[0], a[1]);
            return;
        }
        const FormDescription *form = FormCatalogue::instance().find(window);
        if (!form)
            dispatch::notAvailable(window + QStringLiteral(".Cetak"));
        if (form->arguments != argumentsOf(shape))
            throw AppError(AppError::InvalidArgument,
                           QStringLiteral("the description of %1 takes other request values than its selector passes").arg(window));
        FormRequest request;
        request.nocm = a[0];
        switch (shape) {
        case Shape::C:
            request.visit = a[1];
            request.emr = a[2];
            break;
        case Shape::D:
            request.emr = a[1];
            request.registration = a[2];
            break;
        default:
            request.emr = a[1];
            break;
        }
        printForm(*form, request, a[a.size() - 1]);
    };
}

QList<dispatch::SelectorRow> selectorRows()
{
    const QString printing = QStringLiteral("Sedang Dicetak!!");
    QList<dispatch::SelectorRow> rows;
    // The connection check prints nothing; a database that cannot be reached is told in "Error".
    rows.append(dispatch::SelectorRow(QStringLiteral("cek-konek"), QStringLiteral("Ok!!"), false,
                                      [](const dispatch::DispatchQuery &) {
                                          if (!Koneksi::isOpen())
                                              dispatch::reportFailure(QStringLiteral("the database cannot be reached"));
                                          return true;
                                      }));
    for (const Row &row : kRows) {
        const QString selector = QString::fromLatin1(row.selector);
        const bool by = selector != QLatin1String("cetak-TerapiListInjeksi");
        if (!row.window) {
            rows.append(dispatch::SelectorRow(selector, printing, by));
            continue;
        }
        rows.append(dispatch::SelectorRow(selector, printing, by,
                                          {{notation(row.shape), printFunction(QString::fromLatin1(row.window), row.shape)}}));
    }
    return rows;
}

} // namespace

const dispatch::Dispatcher &frmRekamMedisElektronik::dispatcher()
{
    static const dispatch::Dispatcher instance(
        {.path = QStringLiteral("\\printvb\\e-rekammedis"), .pairLimit = 5, .byText = QStringLiteral("vtk@lumen")},
        selectorRows());
    return instance;
}

QByteArray frmRekamMedisElektronik::Fungsi(const QString &decodedQuery)
{
    return dispatcher().dispatch(decodedQuery);
}

} // namespace tallyhost::medical_records
