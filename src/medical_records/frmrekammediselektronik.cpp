/*
 * Answers the e-record print queries from one constant table that pairs a selector with a window
 * and the shape of its request values. On first use, documents() groups the rows that name a
 * window into one entry per window, and routes() turns the remaining rows, with the connection
 * check, into selectors that answer without printing. An entry prints as a consent form, through
 * the form engine or not yet, depending on where its window name is found. The finished module
 * then dispatches each query, so the table and the form descriptions have to agree before the
 * first one can be answered.
 */
#include "medical_records/frmrekammediselektronik.h"

#include "core/koneksi.h"
#include "medical_records/consentforms.h"
#include "medical_records/formcatalogue.h"
#include "medical_records/formprint.h"

#include <array>

namespace tallyhost::medical_records {

namespace {

// The values a print function takes, by position after the selector's own pair: A (nocm, view),
// B (nocm, form norec, view), C (nocm, visit norec, form norec, view), D (nocm, form norec,
// registration number, view).
enum class Shape { None, A, B, C, D };

// One selector and what it leads to. The window name is also the key under which documents() looks
// for a consent form or a description, so it has to be the name they use, odd spelling included. A
// row with a null window carries Shape::None.
struct Row {
    const char *selector;
    const char *window; // nullptr: the selector prints nothing
    Shape shape;
};

// The size is written out: a row too many does not compile, but a row too few leaves an empty one
// at the end, which routes() would take for a selector without a window. Change the number with
// every row added or removed. Selectors may share a window, as
// "cetak-asesmen-awal-medis-rawat-jalan-jiwa" and "cetak-emr-asesmen-awal-medis-rawat-jalan-jiwa"
// do.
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

const QString kStatus = QStringLiteral("Sedang Dicetak!!");
const QString kBy = QStringLiteral("vtk@lumen");

// Positions count from the first pair after the selector, so the three values of shape B give "p1
// to p3". C and D read alike because both pass four values and differ only in the middle two.
// Shape::None would give an empty text, but documents() skips its rows before asking.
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

// The order of the names ties a position to a meaning, so it has to follow the order in the
// request. With the pairs p1 to p4, C reads p2 as "norec_apd" and p3 as "emr", while D reads p2 as
// "emr" and p3 as "noregistrasi". Swapping two names would hand one key to the lookup of another.
QList<doc::Arg> argsOf(Shape shape)
{
    switch (shape) {
    case Shape::A:
        return {"nocm", "view"};
    case Shape::C:
        return {"nocm", "norec_apd", "emr", "view"};
    case Shape::D:
        return {"nocm", "emr", "noregistrasi", "view"};
    default:
        return {"nocm", "emr", "view"};
    }
}

// The shape in the terms of a form description, so that formDocument() can compare what the
// description expects with what the selectors send.
FormDescription::Arguments formArguments(Shape shape)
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

// A window with a form description prints through the form engine: its entry is the description's
// window, design and printer key, and the engine's print.
doc::Document formDocument(const FormDescription &form, Shape shape, QList<doc::Selector> selectors)
{
    // Checked while the table is built, not when a form is printed: a description that expects a
    // registration number under a row of shape B stops the whole module. Without the check the
    // engine would get a request whose registration was never set.
    if (form.arguments != formArguments(shape))
        throw doc::TableError(QStringLiteral("%1: the description takes other request values than its selectors pass").arg(form.fileName));
    doc::Document d;
    d.function = form.window + QStringLiteral(".Cetak");
    d.args = argsOf(shape);
    d.selectors = std::move(selectors);
    d.window = windowSpec(form);
    d.kind = doc::Kind::Custom;
    d.design = form.design;
    // The entry keeps its own copy of the description: the table lives as long as the service.
    d.custom = [form, shape](doc::PrintCall &c) {
        // The form engine takes its keys by name, not by position. Visit and registration are
        // filled only for C and D, the shapes whose argument lists hold them; for the others they
        // keep their defaults.
        FormRequest request{c.arg(QStringLiteral("nocm")), c.arg(QStringLiteral("emr"))};
        if (shape == Shape::C)
            request.visit = c.arg(QStringLiteral("norec_apd"));
        if (shape == Shape::D)
            request.registration = c.arg(QStringLiteral("noregistrasi"));
        printForm(form, request, c.view());
    };
    return d;
}

// Works in two passes: the first gathers the selectors and the shape of each window, the second
// picks the way each window prints. A window reached by two selectors, such as
// frmCetakEmrAsesmenAwalMedisRawatJalanJiwa, becomes one entry with two selectors instead of two
// entries with the same function name.
QList<doc::Document> documents()
{
    // One entry per window, with every selector that reaches it, in the table's order.
    QStringList windows;
    QHash<QString, QList<doc::Selector>> selectors;
    QHash<QString, Shape> shapes;
    for (const Row &row : kRows) {
        if (!row.window)
            continue;
        const QString window = QString::fromLatin1(row.window);
        // The list keeps the order of first appearance, which the hashes do not.
        if (!windows.contains(window))
            windows << window;
        selectors[window] << doc::Selector{QString::fromLatin1(row.selector), kStatus, kBy, {notation(row.shape)}};
        // A later row overwrites the shape of an earlier one with the same window, so rows that
        // share a window have to carry the same shape; otherwise the argument names would fit only
        // the last selector.
        shapes.insert(window, row.shape);
    }
    QList<doc::Document> list;
    for (const QString &window : std::as_const(windows)) {
        // The order of the tests decides: a window known to the consent forms is taken from there
        // even if a description of that name exists. What neither source knows stays in the table
        // as Pending, with its arguments and selectors, so its selectors are still recognised.
        if (std::optional<doc::Document> consent = consentforms::document(window, selectors.value(window)))
            list << *consent;
        else if (const FormDescription *form = FormCatalogue::instance().find(window))
            list << formDocument(*form, shapes.value(window), selectors.value(window));
        else
            list << doc::Document{.function = window + QStringLiteral(".Cetak"), .args = argsOf(shapes.value(window)),
                                  .selectors = selectors.value(window), .kind = doc::Kind::Pending};
    }
    return list;
}

QList<doc::Route> routes()
{
    QList<doc::Route> list;
    // The connection check prints nothing; a database that cannot be reached is told in "Error".
    list << doc::Route{.selector = {QStringLiteral("cek-konek"), QStringLiteral("Ok!!")},
                       .check = [](const dispatch::DispatchQuery &) {
                           if (!Koneksi::isOpen())
                               dispatch::reportFailure(QStringLiteral("the database cannot be reached"));
                       }};
    // Takes the rows that documents() passes over, by the opposite test on the window, so each row
    // ends up in exactly one of the two lists.
    for (const Row &row : kRows) {
        if (row.window)
            continue;
        const QString selector = QString::fromLatin1(row.selector);
        // The therapy-list injection selector answers without "by".
        list << doc::Route{.selector = {selector, kStatus, selector == QLatin1String("cetak-TerapiListInjeksi") ? QString() : kBy}};
    }
    return list;
}

} // namespace

const doc::Module &frmRekamMedisElektronik::module()
{
    // A local static is built by the first caller and kept for the rest of the program, while
    // other threads wait for it. If building it throws, it stays unset and the next call tries
    // again, so a description error comes back on each call as long as its cause remains.
    static const doc::Module instance = [] {
        try {
            // The limit of five is the selector's own pair plus the four values of the widest
            // shapes, C and D: 1 + 4 = 5. A shape with a fifth value needs a higher limit here.
            return doc::Module({.name = QStringLiteral("e-rekammedis"),
                                .dispatcher = {.path = QStringLiteral("\\printvb\\e-rekammedis"), .pairLimit = 5}},
                               documents(), routes());
        } catch (const DescriptionError &e) {
            // documents() runs inside the try, so an error in a form description reaches the
            // caller as the same exception type as a mismatch found by formDocument().
            throw doc::TableError(e.message());
        }
    }();
    return instance;
}

QByteArray frmRekamMedisElektronik::Fungsi(const QString &decodedQuery)
{
    // The first query also builds the module, so a TableError can come out of this call before the
    // selector is looked at.
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::medical_records
