/*
 * Decides what sort of value a database column or form field holds, and makes values of that sort.
 * An ordered table of patterns over "table.column" gives the kind; a form caption is first reduced
 * to a column name and sent through the same table. The kind then selects a length, a set of
 * phrases or a number shape. ValueMaker turns an original value into either a realistic one of its
 * kind's longest length or a randomly drawn one, depending on its mode. It remembers what it made
 * per kind, so a repeated original gets the same value again, and later values depend on the calls
 * before them.
 */
#include "valuekinds.h"

#include "platform/report/textfit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>

namespace tallyhost::test {

namespace {

struct KindInfo {
    ValueKind kind;
    const char *name;
    // For texts this counts printed units as printedLength does, so 60 units hold 60 Latin letters
    // but only 30 ideographs. For amounts, quantities and counts it is the number of whole digits,
    // with the fraction on top of it.
    int longest;
};

// The longest value a hospital's own column of each kind holds.
const KindInfo kKinds[] = {
    {ValueKind::PersonName, "a person's name", 60},
    {ValueKind::StaffName, "a doctor's or signer's name with every title", 60},
    {ValueKind::ShortName, "a short name", 30},
    {ValueKind::HospitalName, "the hospital's or its government's name", 70},
    {ValueKind::HospitalAddress, "the hospital's address", 110},
    {ValueKind::Room, "a room or unit", 45},
    {ValueKind::ClassName, "a care class", 18},
    {ValueKind::Guarantor, "a guarantor or facility", 50},
    {ValueKind::Product, "a drug or service", 50},
    {ValueKind::DosageRule, "a dosage rule", 30},
    {ValueKind::Diagnosis, "a diagnosis", 60},
    {ValueKind::Allergies, "a list of allergies", 60},
    {ValueKind::CauseOfDeath, "a cause of death", 150},
    {ValueKind::Address, "an address with line breaks and tabs", 150},
    {ValueKind::Region, "a village, district, city or province", 40},
    {ValueKind::Narrative, "a clinical free text", 2000},
    {ValueKind::Note, "a remark", 100},
    {ValueKind::Designation, "an item of a list", 30},
    {ValueKind::Status, "an item of a short list", 15},
    {ValueKind::Unit, "a unit", 15},
    {ValueKind::Title, "a position, profession, department or account", 50},
    {ValueKind::LabResult, "a laboratory result", 30},
    {ValueKind::FormAnswer, "a form's answer", 60},
    {ValueKind::AmountInWords, "an amount in words", 170},
    {ValueKind::Age, "an age", 26},
    {ValueKind::IdentityNumber, "an identity number (NIK)", 16},
    {ValueKind::CardNumber, "a card number", 20},
    {ValueKind::EmployeeNumber, "an employee number (NIP)", 18},
    {ValueKind::RecordNumber, "a medical record number", 10},
    {ValueKind::RegistrationNumber, "a registration number", 12},
    {ValueKind::DocumentNumber, "a document's number", 25},
    {ValueKind::LicenceNumber, "a licence number", 30},
    {ValueKind::Phone, "a phone number", 18},
    {ValueKind::Email, "an e-mail address", 40},
    {ValueKind::Website, "a website", 40},
    {ValueKind::Code, "a code", 15},
    {ValueKind::PostalCode, "a postal code", 5},
    {ValueKind::Amount, "an amount", 13},
    {ValueKind::Quantity, "a quantity", 4},
    {ValueKind::Count, "a count", 4},
    {ValueKind::Percent, "a percentage", 3},
};

// Looks the kind up by a linear search, so the order of the rows does not matter.
const KindInfo &info(ValueKind kind)
{
    for (const KindInfo &k : kKinds)
        if (k.kind == kind)
            return k;
    // Reaching this point is undefined behaviour, not an error the caller can catch: a new
    // ValueKind needs its row in kKinds before anything asks for its name or length.
    Q_UNREACHABLE();
}

// Whether the column's type is text or a number. The same column name can mean different things in
// each: a text "dosis" is a dosage rule, a numeric one a quantity, so the two sets of patterns are
// kept apart.
enum class Holds { Text, Number };

// One row of the ordered table below. Order carries meaning: "produk_m.namaexternal" must meet its
// own row (a product) before the general row for "namaexternal" (a short name), and "noregistrasi"
// its own before the catch-all for names that begin with "no". A new general row placed too high
// silently takes columns from the rows beneath it.
struct Pattern {
    Holds holds;
    const char *pattern; // over "table.column"
    // Empty for a column whose values are to be left as they are; such a row carries a reason in
    // `kept` instead.
    std::optional<ValueKind> kind;
    // The reason a column is left alone. In the table it is set exactly where `kind` is empty, and
    // the default lets the other rows omit it.
    const char *kept = nullptr;
};

constexpr auto T = Holds::Text;
constexpr auto N = Holds::Number;
using K = ValueKind;

// The first pattern that matches a column decides its kind. Table-bound patterns stand before the
// general ones they refine.
const Pattern kPatterns[] = {
    // Kept: what rows are joined by, what the program reads as its own settings, what a form ticks.
    {T, R"(\.(norec\w*|\w*fk|id\w*)$)", {}, "a key rows are joined by"},
    {N, R"(\.(\w*fk|id\w*)$)", {}, "a key rows are joined by"},
    {T, R"(^(emr_t|emrd_t|settingdatafixed_m)\.)", {}, "a form's or setting's definition the program reads"},
    {T, R"(^detailcatatanodonto_t\.)", {}, "a mark of the tooth chart, read by the chart"},
    {T, R"(^laporaninsideninternal_t\.(akibatinsiden|dilakukanoleh|grading|insidenpenyangkut|jenisinsiden|jiwa|kejadiansama|pelaporinsiden|umur)$)",
     {}, "the number of the box the report ticks"},
    {N, R"(^evaluasi\w*\.)", {}, "a score the evaluation form ticks"},
    {N, R"(^((pelayananpasien_t|strukpelayanandetail_t)\.(dosis|qtydetailresep)|produk_m\.kekuatan)$)", {},
     "a factor of the count a compounded medicine's label computes (and divides)"},
    {T, R"(^emrpasiend_t\.value$)", K::FormAnswer}, // decided by the field (kindOfFormField)

    // Table-bound.
    {T, R"(^profile_m\.(namalengkap|namapemerintahan)$)", K::HospitalName},
    {T, R"(^profile_m\.namaexternal$)", K::ShortName},
    {T, R"(^profile_m\.alamatlengkap$)", K::HospitalAddress},
    {T, R"(^produk_m\.(namaexternal|reportdisplay)$)", K::Product},
    {T, R"(^(penyebabkematian_m\.penyebabkematian|pasiendaftar_t\.keteranganpenyebabkematian)$)", K::CauseOfDeath},
    {T, R"(^(resumemedisdetaildiagnosa_t|detaildiagnosapasien_t)\.keterangan$)", K::Diagnosis},
    {T, R"(^(resumemedis_t|hasilpemeriksaanlab_t|hasilradiologi_t|laporaninsideninternal_t|suratketerangan_t|catatanodonto_t)\.)"
        R"((keterangan\w*|catatan|hasil\w+|kronologisinsiden|penanganan|langkahpenanganan|insiden|terapi|ringkasanriwayatpenyakit|)"
        R"(riwayatlalu|makroskopik|mikroskopik|anjuran|instruksianjuran|desc\w+|pemeriksaan\w*|tindakanprosedur|diet|jenispemeriksaan)$)",
     K::Narrative},
    {T, R"(^(pegawai_m|narasumber_m|v_pendapatan)\.namalengkap$)", K::StaffName},
    {N, R"(^(temp_ba_kasbank_t\.jumlah|rekappersediaan_t\.jumlah\w+)$)", K::Amount},
    // Numbers kept as text.
    {T, R"(^resumemedisdetail_t\.jumlah$)", K::Quantity},

    // Names.
    {T, R"(\.(nama(pasien|pasien_klien|pasienjk|ayah|ibu|keluarga|suamiistri|peserta|kurirpengirim)|penanggungjawab)$)", K::PersonName},
    {T, R"(\.(dokter\w*|namadokter|namadjpjp\w*|penulisresep|penerimalaporan|pembuatlaporan|namarekanansales)$)", K::StaffName},
    {T, R"(\.(namaexternal|namauser|user)$)", K::ShortName},
    // Places, classes, guarantors.
    {T, R"(\.alamatemail$)", K::Email},
    {T, R"(\.alamat\w*$)", K::Address},
    {T, R"(\.(namaruangan|ruangan\w*|unit|unitterkait|namakamar|tempat|tempatinsiden|namapolitujuan|polirujukannama|namatempattujuan|namadepartemen)$)", K::Room},
    {T, R"(\.(kelas|namakelas\w*|nama_kelasasal)$)", K::ClassName},
    {T, R"(\.(namarekanan|rekanan|nmprovider|ppkrujukan|asalrujukan|rumahsakittujuan)$)", K::Guarantor},
    {T, R"(\.(kecamatan|namakecamatan|kotakabupaten|namakotakabupaten|namakota|namapropinsi|namadesakelurahan|tempatlahir)$)", K::Region},
    // Drugs and services.
    {T, R"(\.(namaproduk|namaobat|layanan|namaproduktransaksi|detailpemeriksaan)$)", K::Product},
    {T, R"(\.(aturanpakai|keteranganpakai\d*|frekuensi|carapemberian|dosis|satuanresep)$)", K::DosageRule},
    {T, R"(\.(kddiagnosa\w*|icd|kd\w*|\w*kode\w*|topografi|morfologi|koders)$)", K::Code},
    {T, R"(\.(\w*alergi\w*)$)", K::Allergies},
    {T, R"(\.(namadiagnosa\w*|diagnos\w*|alasandirawat|kesimpulan|keluhan\w*|keteranganklinik)$)", K::Diagnosis},
    // Numbers kept as text.
    {T, R"(\.(noidentitas|ktp\w*|nik)$)", K::IdentityNumber},
    {T, R"(\.(nobpjs|nokartu|nokepesertaan|noasuransilain|paspor)$)", K::CardNumber},
    {T, R"(\.(nip|nippns)$)", K::EmployeeNumber},
    {T, R"(\.nosip$)", K::LicenceNumber},
    {T, R"(\.nocm$)", K::RecordNumber},
    {T, R"(\.(noregistrasi|nobilling)$)", K::RegistrationNumber},
    {T, R"(\.(\w*telp\w*|\w*telepon\w*|nohp|mobilephone\w*|fixedphone|faksimile)$)", K::Phone},
    {T, R"(\.(no\w+|nodaftar)$)", K::DocumentNumber},
    {T, R"(\.website$)", K::Website},
    {T, R"(\.kodepos$)", K::PostalCode},
    // Free texts and lists.
    {T, R"(\.terbilang\w*$)", K::AmountInWords},
    {T, R"(\.umur\w*$)", K::Age},
    {T, R"(\.(hasil|nilaitext|nilaimin|nilaimax)$)", K::LabResult},
    {T, R"(\.(namajabatan|jenispegawai|namaaccount|namaperkiraan|detailjenisproduk|jenisproduk\w*|kelompokproduk|kelompoktransaksi|detailjenispagu|jeniskeselamatan|namakeselamatan)$)", K::Title},
    {T, R"(\.(keterangan\w*|kettransaksi|catatan|deskripsi\w*|saran|materi|namaplanning|sesikegiatan|memohasil|jenislog)$)", K::Note},
    {T, R"(\.(jeniskelamin\w*|statusperkawinan|golongandarah|status\w*|suku|bahasa|inap|paid|prolanisprb|penjaminlaka|pj|nonpj|verif|)"
        R"(icdversion|prefixnoantrian|lamaistrahat|type)$)",
     K::Status},
    {T, R"(\.satuan\w*$)", K::Unit},
    {T, R"(\.(agama|pendidikan|pekerjaan\w*|hubungankeluarga\w*|jenis\w*|kelompok\w*|kategory\w*|kondisi\w*|carabayar|asalproduk|sumberdana|)"
        R"(name|regrading|tipepasien|pengobatandilanjutkan|reportdisplay|arrjenisdiet)$)",
     K::Designation},
    // Numbers.
    {N, R"(\.persen\w*$)", K::Percent},
    {N, R"(\.(harga\w*|total\w*|diskon|\w*discount|saldo\w*|debit|kredit|penerimaan|pengeluaran|tarif|jasa|biaya|jumlahbiaya|jumlahdeposit|)"
        R"(pendapatan\w*|ttl\w*|bribank|depositobank|karcis|konsul|tindakan|embos|jenispag\w*nilai\w*)$)",
     K::Amount},
    {N, R"(\.(qty\w*|jumlah|dosis|kekuatan|b(awal|akhir|penerimaan|pengeluaran))$)", K::Quantity},
    {N, R"(\.(pecahan\w*|vol\w*|jpl)$)", K::Count},
};

// Tells the characters that take two printed units: Hangul, CJK ideographs and full-width forms
// among them. The supplementary planes are covered too, which is why callers pass whole code
// points and not the halves of a surrogate pair.
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    // Spacing marks are left out on purpose of the count: a Devanagari vowel sign that takes room
    // of its own, such as U+093E, counts as one unit like a letter.
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

// The mark test comes first, so a combining mark inside one of the wide ranges still counts
// nothing.
int widthOf(char32_t c)
{
    return isMark(c) ? 0 : isWide(c) ? 2 : 1;
}

// The text's start that is `units` wide, marks kept with their letter.
QString fitted(const QString &text, int units)
{
    // Working on code points keeps a character outside the basic plane from being cut in half.
    const QList<uint> codes = text.toUcs4();
    QList<uint> kept;
    int width = 0;
    for (const uint c : codes) {
        const int w = widthOf(c);
        // Stops at the first character that would overshoot, so the result can be one unit short:
        // three ideographs fitted to 5 units give two, 4 wide. A mark adds 0 and so still passes
        // when the width is already full, which keeps "e" and its accent together.
        if (width + w > units)
            break;
        width += w;
        kept << c;
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), kept.size());
}

// Realistic values of each text kind; the longest value is made of them, one after another, to its
// kind's length. Names come in several scripts, Latin ones with their marks decomposed.
QStringList phrasesOf(ValueKind kind)
{
    // The phrases need not have the kind's length, since worstText strings them together and cuts
    // the result. Each list must hold at least one phrase that prints wider than nothing, or that
    // joining would not end.
    switch (kind) {
    case K::PersonName:
        // Decomposing turns "é" into "e" and a separate accent: two UTF-16 units, one printed
        // unit. The value is therefore longer in storage than in print, and code that mixes up the
        // two measures shows it.
        return {QStringLiteral("Raden Roro Théresia Margaretha Kusumawardhani Sastrowijoyo binti Hadi").normalized(QString::NormalizationForm_D),
                QStringLiteral("عبد الرحمن بن محمد بن عبد الله بن إبراهيم الحسيني الهاشمي القرشي الأنصاري"),
                QStringLiteral("欧阳志明 (Auwyang Tjie Beng) 林美玲 Lim Mei Ling 陈建國 Tan Kian Kok Hadisurya"),
                QStringLiteral("श्रीमती लक्ष्मीनारायणी देवी शर्मा चतुर्वेदी त्रिपाठी मिश्रा पाण्डेय उपाध्याय"),
                QStringLiteral("Ni Luh Putu Ayu Ratna Déwi Kartika Sari Wulandari Suryaningsih Pérez").normalized(QString::NormalizationForm_D)};
    case K::StaffName:
        return {QStringLiteral("Prof. Dr. dr. Bambang Sutrisno Hadiwijoyo, Sp.PD-KGH, FINASIM, M.Kes."),
                QStringLiteral("dr. Raden Ayu Kartika Sékarwangi Wulandari, M.Kes., Sp.OG(K), FICS").normalized(QString::NormalizationForm_D),
                QStringLiteral("Dr. dr. Muhammad Ilham Syahputra Nasution, M.Kes., Sp.An-KIC, FIPM"),
                QStringLiteral("apt. Dewi Anggraini Puspitasari Hakim, S.Farm., M.Sc., Ph.D., FAPhA")};
    case K::ShortName:
        return {QStringLiteral("Sinta Rahmawati (Kasir Lantai 2 Gedung B)"), QStringLiteral("RSUD dr. H. Soemarno Sosroatmodjo Kapuas")};
    case K::HospitalName:
        return {QStringLiteral("Rumah Sakit Umum Daerah dr. H. Soemarno Sosroatmodjo Kabupaten Kapuas Hulu Kalimantan Barat"),
                QStringLiteral("Pemerintah Daerah Provinsi Daerah Khusus Ibukota Jakarta Dinas Kesehatan Suku Dinas Jakarta Selatan")};
    case K::HospitalAddress:
        return {QStringLiteral("Jl. Prof. Dr. Soepomo, S.H. No. 27, Kelurahan Tebet Barat, Kecamatan Tebet, Kota Jakarta Selatan, DKI Jakarta 12810")};
    case K::Status:
        return {QStringLiteral("Tidak Diketahui"), QStringLiteral("Cerai Hidup"), QStringLiteral("AB Rhesus Negatif")};
    case K::Unit:
        return {QStringLiteral("Sendok Makan 15 ml"), QStringLiteral("Tablet Salut Film"), QStringLiteral("Kapsul Lunak")};
    case K::Room:
        return {QStringLiteral("Ruang Rawat Inap Paviliun Kenanga Lantai 3 Kelas VIP Utama"),
                QStringLiteral("Instalasi Gawat Darurat Ponek Gedung Ibu dan Anak Lantai Dasar"),
                QStringLiteral("Unit Perawatan Intensif Jantung (ICCU) Gedung Utama Lantai 4"),
                QStringLiteral("Poliklinik Spesialis Penyakit Dalam Eksekutif Lantai 2 Gedung B")};
    case K::ClassName:
        return {QStringLiteral("Kelas VVIP Utama A"), QStringLiteral("Kelas I Paviliun B2"), QStringLiteral("Kelas III Perawatan"),
                QStringLiteral("Non Kelas Isolasi A")};
    case K::Guarantor:
        return {QStringLiteral("PT Asuransi Jiwa dan Kesehatan Sinar Mas Mitra Sejahtera Tbk"),
                QStringLiteral("BPJS Kesehatan Kantor Cabang Utama Kabupaten Sukamaju Jawa Barat"),
                QStringLiteral("PT Perkebunan Nusantara VIII (Persero) Kebun Malabar Pangalengan")};
    case K::Product:
        return {QStringLiteral("Amoxicillin trihidrat 500 mg kapsul salut enterik (generik)"),
                QStringLiteral("Seftriakson natrium 1 gram serbuk injeksi intravena vial 10 ml"),
                QStringLiteral("Pemeriksaan Darah Lengkap dengan Hitung Jenis Leukosit Otomatis")};
    case K::DosageRule:
        return {QStringLiteral("3 x 1 tablet sesudah makan pagi siang malam"), QStringLiteral("2 x 1 sendok takar sebelum makan pagi"),
                QStringLiteral("setiap 8 jam 1 kapsul bila demam di atas 38")};
    case K::Diagnosis:
        return {QStringLiteral("Diabetes melitus tipe 2 dengan komplikasi ginjal multipel dan ulkus diabetik"),
                QStringLiteral("Pneumonia komunitas berat dengan gagal napas tipe 1 dan syok sepsis"),
                QStringLiteral("Hipertensi emergensi dengan penyakit jantung dan gagal ginjal kronik")};
    case K::Allergies:
        return {QStringLiteral("Amoksisilin, seftriakson, kotrimoksazol, udang, kepiting, kacang tanah"),
                QStringLiteral("Ibuprofen (ruam), asam mefenamat, telur ayam, susu sapi, debu rumah")};
    case K::CauseOfDeath:
        return {QStringLiteral("Syok septik yang disebabkan oleh pneumonia komunitas berat dengan gagal napas akut tipe 1 pada pasien dengan "
                               "diabetes melitus tipe 2 yang tidak terkontrol dan gagal ginjal kronik"),
                QStringLiteral("Gagal jantung kongestif dekompensasi akut akibat penyakit jantung hipertensif dan penyakit ginjal kronik "
                               "stadium 5 dengan hiperkalemia berat dan asidosis metabolik")};
    case K::Address:
        // The line breaks and tabs are part of the test value; this kind is the one whose phrases
        // contain tabs.
        return {QStringLiteral("Jl. Raya Cibeureum Permai Gang Haji Sulaeman No. 127 Blok C-14\nRT 005 RW 012, Kelurahan Cibeureum\t"
                               "Kecamatan Cimahi Selatan\nKota Cimahi, Jawa Barat 40535 (belakang masjid)"),
                QStringLiteral("Perumahan Griya Bumi Antapani Asri Cluster Flamboyan\tBlok F-7 No. 21\nRT 003 RW 018, Kelurahan Antapani Kidul, "
                               "Kecamatan Antapani\nKota Bandung 40291, Jawa Barat")};
    case K::Region:
        return {QStringLiteral("Kabupaten Kepulauan Siau Tagulandang Biaro"), QStringLiteral("Kabupaten Penukal Abab Lematang Ilir"),
                QStringLiteral("Kota Administrasi Jakarta Selatan")};
    case K::Narrative:
        // Each narrative phrase ends in a line break, some "\r\n" and some "\n", so a joined text
        // holds both sorts. worstText relies on the ending to leave out the blank between two
        // phrases.
        return {QStringLiteral("Pasien datang dengan keluhan sesak napas sejak tiga hari sebelum masuk rumah sakit, memberat saat aktivitas "
                               "ringan dan berkurang dengan istirahat; disertai batuk berdahak kental berwarna kuning kehijauan, demam naik "
                               "turun, mual tanpa muntah dan nafsu makan menurun.\r\n"),
                QStringLiteral("Pada pemeriksaan didapatkan keadaan umum tampak sakit sedang, kesadaran kompos mentis, tekanan darah 168/96 "
                               "mmHg, nadi 112 kali per menit reguler, napas 28 kali per menit, suhu 38,4 derajat, saturasi oksigen 91 persen "
                               "udara ruangan; ronki basah kasar di kedua lapang paru bawah.\n"),
                QStringLiteral("Rencana: oksigen nasal kanul 4 liter per menit, seftriakson 2 x 1 gram intravena, furosemid 40 mg intravena "
                               "pagi, pantau keseimbangan cairan, cek darah lengkap, elektrolit dan analisa gas darah ulang besok pagi.\r\n")};
    case K::Note:
        return {QStringLiteral("Pembayaran sebagian tagihan rawat inap, sisa dilunasi saat pasien pulang sesuai kesepakatan dengan keluarga pasien"),
                QStringLiteral("Barang diterima lengkap dalam keadaan baik, faktur asli menyusul bersama surat jalan dari distributor resmi")};
    case K::Designation:
        return {QStringLiteral("Kepercayaan terhadap Tuhan YME"), QStringLiteral("Pegawai Negeri Sipil/TNI/POLRI"),
                QStringLiteral("Cerai Hidup (belum menikah lagi)")};
    case K::Title:
        return {QStringLiteral("Kepala Instalasi Rawat Inap dan Pelayanan Intensif Terpadu"),
                QStringLiteral("Dokter Spesialis Penyakit Dalam Konsultan Ginjal Hipertensi"),
                QStringLiteral("Pendapatan Jasa Pelayanan Rawat Inap Kelas VIP Utama Paviliun")};
    case K::LabResult:
        return {QStringLiteral("Positif 2 (+2), eritrosit lisis sebagian"), QStringLiteral("Reaktif lemah, ulang 2 minggu lagi")};
    case K::FormAnswer:
        return {QStringLiteral("Pasien tampak gelisah, mengeluh nyeri ulu hati sejak pagi hari disertai mual"),
                QStringLiteral("Keluarga menolak tindakan setelah dijelaskan risiko dan manfaatnya oleh dokter")};
    case K::AmountInWords:
        return {QStringLiteral("SATU TRILIUN DUA RATUS TIGA PULUH EMPAT MILIAR LIMA RATUS ENAM PULUH TUJUH JUTA DELAPAN RATUS SEMBILAN PULUH "
                               "RIBU SERATUS DUA PULUH TIGA RUPIAH EMPAT PULUH LIMA SEN")};
    case K::Age:
        return {QStringLiteral("100 tahun 11 bulan 30 hari")};
    // Kinds with a row in kNumberShapes, and the amounts, quantities, counts and percentages, have
    // no phrases. worstText takes the shape first, so it does not see the empty list for the
    // former; the latter belong to ValueMaker::number.
    default:
        return {};
    }
}

// The characters of the numbers kept as text, and one realistic longest value of each.
struct NumberShape {
    ValueKind kind;
    // Drawn from at random, except for the kinds numbered by a pattern. An alphabet of exactly the
    // ten digits also marks a kind whose counter must be decimal.
    const char *alphabet;
    // May be longer than the kind's limit in kKinds; worstText cuts it to that limit. randomText
    // also takes it as the pattern of the kinds whose letters stay.
    const char *longest;
};

const NumberShape kNumberShapes[] = {
    {K::IdentityNumber, "0123456789", "3273011506780001"},
    {K::CardNumber, "0123456789", "00011100000112345678"},
    {K::EmployeeNumber, "0123456789", "196801011995031001"},
    {K::RecordNumber, "0123456789", "2550000123"},
    {K::RegistrationNumber, "0123456789", "261215300123"},
    {K::DocumentNumber, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ/-.", "01042/SKD/RSUD-SS/XII/2026"},
    {K::LicenceNumber, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ/-.", "503/SIP/DPMPTSP/0140001/XII/2026"},
    {K::Phone, "0123456789 -()+", "+62 812-3456-78901"},
    {K::Email, "abcdefghijklmnopqrstuvwxyz0123456789._-", "instalasi.rekam.medis@rsudsehatsentosa.go.id"},
    {K::Website, "abcdefghijklmnopqrstuvwxyz0123456789.-/", "https://www.rsudsehatsentosa.jabarprov.go.id"},
    {K::Code, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.-", "OBT-GEN-0170012"},
    {K::PostalCode, "0123456789", "40535"},
};

// A null result is the normal answer for kinds written in words, and callers branch on it to
// choose between shape and phrases.
const NumberShape *numberShape(ValueKind kind)
{
    for (const NumberShape &s : kNumberShapes)
        if (s.kind == kind)
            return &s;
    return nullptr;
}

// Shapes a program reads out of a text, which a value made in its place keeps.
bool keepsShape(ValueKind kind, const QString &original)
{
    // Empty, blank and one-unit texts are returned as they are: there is nothing to lengthen in
    // the first two, and a single character is likely to be a flag or a mark.
    if (original.trimmed().isEmpty() || printedLength(original) <= 1)
        return true;
    // The date or time need only begin the text, so "2026-12-15 08:30" and "08:30 WIB" are both
    // kept whole. The closing (\D|$) refuses a longer run of digits, as in "1-2-34567".
    static const QRegularExpression dateOrTime(QStringLiteral(R"(^\s*(\d{1,4}[-/.]\d{1,2}[-/.]\d{1,4}|\d{1,2}:\d{2})(\D|$))"));
    // Needs at least one comma: "12, 15,20" is a list of ids, while a lone "12" goes on to the
    // later tests.
    static const QRegularExpression idList(QStringLiteral(R"(^\d+(\s*,\s*\d+)+$)"));
    static const QRegularExpression yesNo(QStringLiteral(R"(^(true|false|ya|tidak|yes|no)$)"), QRegularExpression::CaseInsensitiveOption);
    if (dateOrTime.match(original).hasMatch() || idList.match(original).hasMatch() || yesNo.match(original).hasMatch())
        return true;
    // The first character is checked before parsing, so ordinary text is not handed to the JSON
    // parser. A text that opens with a bracket but does not parse is treated as words.
    const QString trimmed = original.trimmed();
    if ((trimmed.startsWith(u'{') || trimmed.startsWith(u'[')) && !QJsonDocument::fromJson(trimmed.toUtf8()).isNull())
        return true;
    // A number or a measurement ("120/80 mmHg", "11,2 kg") in a free text is read, compared or
    // printed as the figure it is.
    static const QRegularExpression measurement(QStringLiteral(R"(^[-+]?\d[\d.,/:]*(\s*[^\s\d]\S{0,11}){0,2}$)"));
    // Only kinds that mix words and figures keep a measurement. For the others a figure is the
    // very value to replace: an identity number consists of digits alone and would otherwise
    // always come back unchanged. "3 x 1 tablet" is no measurement here, because a word after the
    // figure may not begin with a digit.
    switch (kind) {
    case K::Narrative:
    case K::Note:
    case K::Designation:
    case K::LabResult:
    case K::FormAnswer:
    case K::Title:
    case K::Age:
        return measurement.match(trimmed).hasMatch();
    default:
        return false;
    }
}

QString counterText(int n)
{
    // Base 36 keeps the counter short: 35 gives "Z" and 36 gives "10", so it takes little of the
    // value it is put into.
    return QString::number(n, 36).toUpper();
}

} // namespace

QString kindName(ValueKind kind)
{
    return QString::fromUtf8(info(kind).name);
}

int longestOf(ValueKind kind)
{
    return info(kind).longest;
}

bool isNumberKind(ValueKind kind)
{
    return kind == K::Amount || kind == K::Quantity || kind == K::Count || kind == K::Percent;
}

// Returns nothing when no pattern matches, which differs from a ColumnKind with an empty kind: the
// first means the column is unknown, the second that it is known and must be kept, with the reason
// given.
std::optional<ColumnKind> kindOfColumn(const QString &table, const QString &column, bool number)
{
    const QString name = table + u'.' + column;
    for (const Pattern &p : kPatterns) {
        // Skipped rows do not count as matches, so a numeric column falls through the text rows
        // even where the names agree.
        if ((p.holds == Holds::Number) != number)
            continue;
        // The search may hit anywhere in the name, so each pattern sets its own bounds: a
        // table-bound one starts at "^", a general one at the dot, and "$" ends the column.
        // Matching is case-sensitive and the patterns are in lower case.
        if (QRegularExpression(QString::fromUtf8(p.pattern)).match(name).hasMatch())
            return ColumnKind{p.kind, p.kept ? QString::fromUtf8(p.kept) : QString()};
    }
    return std::nullopt;
}

// Gives a kind in every case, unlike kindOfColumn: a caption the table does not know falls back on
// the field's type.
ValueKind kindOfFormField(const QString &caption, const QString &fieldType)
{
    QString name = caption.toLower();
    // Captions are written for people, so blanks, stops and digits go: "No. Telepon" becomes
    // "notelepon", which the table knows as a phone number, and "Keterangan 2" becomes
    // "keterangan", a remark.
    name.remove(QRegularExpression(QStringLiteral("[^a-z]")));
    // No table-bound pattern names "form", so only the general ones can match. A kept match has no
    // kind and is passed over: "Identitas" looks like a key because it begins with "id", yet ends
    // up with the fallback below.
    if (const std::optional<ColumnKind> k = kindOfColumn(QStringLiteral("form"), name, false); k && k->kind)
        return *k->kind;
    return fieldType == QLatin1String("textarea") ? K::Narrative : K::FormAnswer;
}

// Counts printed units, not characters: "é" in two code points is 1 and an ideograph is 2. This is
// the measure of every text length in kKinds, while a column's maxLength is in UTF-16 units.
int printedLength(const QString &text)
{
    int width = 0;
    for (const uint c : text.toUcs4())
        width += widthOf(c);
    return width;
}

// Draws come from one generator, so the same seed repeats the same values only if the calls are
// made in the same order too.
ValueMaker::ValueMaker(Mode mode, quint64 seed) : m_mode(mode), m_random(seed) {}

int ValueMaker::below(int n)
{
    // Gives 0 to n - 1. For n of 1 or less it returns 0 without drawing, which leaves the
    // generator's state untouched and avoids a distribution whose upper bound lies below its
    // lower.
    return n <= 1 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(m_random));
}

// A maxLength of 0 or less means no limit. The order of the tests matters: shapes that must
// survive are returned before anything is remembered, and a pick-list id is split off before the
// lookup, so the same answer under two ids gets one value.
QString ValueMaker::text(ValueKind kind, const QString &original, int maxLength)
{
    if (keepsShape(kind, original))
        return original;
    // A pick-list answer keeps the id the form reads before its "~".
    static const QRegularExpression picked(QStringLiteral(R"(^(\d+~)(.*)$)"), QRegularExpression::DotMatchesEverythingOption);
    // With maxLength 10, "12~Kenanga" keeps "12~" and leaves 7 for the rest. The remainder is held
    // at 1 or more because 0 would lift the limit. The rest runs through this method again, so a
    // date or a figure after the "~" is still recognised.
    if (const QRegularExpressionMatch m = picked.match(original); m.hasMatch())
        return m.captured(1) + text(kind, m.captured(2), maxLength > 0 ? qMax(1, maxLength - int(m.capturedLength(1))) : 0);
    QHash<QString, QString> &made = m_made[kind];
    if (const auto found = made.constFind(original); found != made.constEnd())
        return *found;
    QSet<QString> &taken = m_taken[kind];
    QString value;
    // Starting at the number of originals already met gives a new original a variant that is
    // usually free, instead of trying again all those handed out before.
    for (int variant = int(made.size());; ++variant) {
        value = fresh(kind, variant, maxLength);
        // Two originals must not share a value, or rows that differ would look alike in a
        // document; nor may the original itself come back, or a replaced value could not be told
        // from one left alone.
        if (!taken.contains(value) && value != original)
            break;
    }
    taken << value;
    made.insert(original, value);
    return value;
}

QString ValueMaker::fresh(ValueKind kind, int variant, int maxLength)
{
    // The variant plays no part here: when text() rejects a value, its next pass simply draws
    // another.
    if (m_mode == Mode::Random)
        return randomText(kind, maxLength);
    QString value = worstText(kind, variant);
    // The worst text is measured in printed units, so one with decomposed marks can fit its kind
    // and still be too long for the column, whose limit counts UTF-16 units.
    if (maxLength > 0 && value.size() > maxLength)
        value.truncate(maxLength);
    return value;
}

// Builds the value from the kind and the variant alone, without the generator, so it is the same
// on every run. The kind must have either a shape or phrases: with neither, the modulo below would
// divide by zero.
QString ValueMaker::worstText(ValueKind kind, int variant) const
{
    const int longest = longestOf(kind);
    if (const NumberShape *shape = numberShape(kind)) {
        // Variants differ in their last characters, which stay of the kind's alphabet.
        QString value = QString::fromLatin1(shape->longest);
        const QString alphabet = QString::fromLatin1(shape->alphabet);
        const bool digits = alphabet.startsWith(QLatin1String("0123456789")) && alphabet.size() == 10;
        const QString counter = digits ? QString::number(variant) : counterText(variant);
        // The cut comes before the counter. The sample licence number has 32 characters for a
        // limit of 30, and cutting afterwards would remove the very characters that make the
        // variants differ.
        value = fitted(value, longest);
        // The counter overwrites the tail instead of being appended, so the length stays: variant
        // 12 of the identity number turns 3273011506780001 into 3273011506780012.
        return value.left(value.size() - counter.size()) + counter;
    }
    const QStringList phrases = phrasesOf(kind);
    // One script or phrase after another from the variant's own, and past the phrases a counter at
    // the start, so every variant differs and keeps the kind's length.
    QString text;
    // Joins whole phrases until the limit is reached or passed; the surplus is cut below. The
    // modulo lets the list go round as often as a long kind needs.
    for (int i = 0; printedLength(text) < longest; ++i)
        text += (text.isEmpty() || text.endsWith(u'\n') ? QString() : QStringLiteral(" ")) + phrases[(variant + i) % phrases.size()];
    // With the five phrases for a person's name, variants 0 to 4 each start with a different
    // phrase. Variant 7 starts with the third again (7 % 5 = 2) and gets the counter 7 / 5 = 1 in
    // front. At the end it would fall to the cut that follows.
    if (variant >= phrases.size())
        text = counterText(variant / int(phrases.size())) + u' ' + text;
    text = fitted(text, longest);
    // A value ending in a blank or a line break would be trimmed by what prints it.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// A hospital numbers its letters, licences and codes by a pattern of its own ("01042/SKD/RSUD-SS/XII/2026"):
// a drawn one keeps the pattern of the kind's longest, its letters too, its digits drawn afresh, up to
// a drawn length.
bool ValueMaker::numberedByPattern(ValueKind kind)
{
    return kind == K::DocumentNumber || kind == K::LicenceNumber || kind == K::Code;
}

// A length of 11 for "OBT-GEN-0170012" keeps "OBT-GEN-" and draws three digits after it. A length
// beyond the pattern gives the whole pattern, and a short one may hold letters only.
QString ValueMaker::inThePatternOf(const QString &longest, int length)
{
    QString value = longest.left(length);
    for (QChar &c : value)
        if (c.isDigit())
            c = QChar(u'0' + below(10));
    return value;
}

// Each position is drawn on its own from the whole alphabet, so leading zeros and neighbouring
// separators do occur. The alphabet must not be empty.
QString ValueMaker::randomFrom(const QString &alphabet, int length)
{
    QString value;
    for (int i = 0; i < length; ++i)
        value += alphabet[below(int(alphabet.size()))];
    return value;
}

// Words of several scripts (Latin, with decomposed marks too, Arabic, CJK, Devanagari) and digits,
// between blanks and punctuation; a text of several lines and tabs where its kind has them.
QString ValueMaker::randomWords(int length, bool lineBreaks, bool tabs)
{
    static const QString latin = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The repeated blanks weight the draw: words are more often parted by a plain blank than by
    // any single punctuation mark.
    static const QString separators = QStringLiteral("      ,.-/()'&:;");
    QString text;
    // The width is measured after each whole word, so the last one may overshoot; the cut after
    // the loop brings the text back to the length asked for.
    while (printedLength(text) < length) {
        if (!text.isEmpty()) {
            // Drawn whether or not breaks and tabs are allowed. Where they are, each comes about
            // once in twenty gaps; where they are not, the same picks fall through to an ordinary
            // separator.
            const int pick = below(20);
            if (lineBreaks && pick == 0)
                text += below(2) ? QStringLiteral("\r\n") : QStringLiteral("\n");
            else if (tabs && pick == 1)
                text += u'\t';
            else {
                const QChar s = separators[below(int(separators.size()))];
                text += s == u' ' ? QString(s) : QString(s) + u' ';
            }
        }
        const int wordLength = 1 + below(10);
        // Chosen once per word, so scripts change between words and not inside them. Five of the
        // ten picks give plain Latin, the other five one special case each.
        const int script = below(10);
        QString word;
        for (int i = 0; i < wordLength; ++i) {
            switch (script) {
            case 0: // Arabic letters
                word += QChar(0x0627 + below(0x064A - 0x0627 + 1));
                break;
            case 1: // CJK ideographs
                word += QChar(0x4E00 + below(0x9FA5 - 0x4E00 + 1));
                break;
            // The vowel signs mix marks that take room with marks that do not, so a word's printed
            // width can differ from its count of characters.
            case 2: // Devanagari consonants, now and then a vowel sign or a virama
                word += QChar(0x0915 + below(0x0939 - 0x0915 + 1));
                if (below(3) == 0)
                    word += QChar(0x093E + below(0x094D - 0x093E + 1));
                break;
            case 3: // digits
                word += QChar(u'0' + below(10));
                break;
            case 4: // Latin with a decomposed mark
                word += latin[below(int(latin.size()))];
                if (below(2) == 0)
                    word += QChar(0x0300 + below(0x0308 - 0x0300 + 1));
                break;
            default:
                word += latin[below(int(latin.size()))];
            }
        }
        text += word;
    }
    text = fitted(text, length);
    // One character is left even if it is a blank, so trimming by itself does not empty the text.
    while (text.size() > 1 && text.back().isSpace())
        text.chop(1);
    return text;
}

namespace {

// How wide a text prints, its lines one after another, in the font most designs use.
qreal advance(const QString &text)
{
    // Built once, on the first call, so a QGuiApplication must exist by then: Qt needs one for
    // fonts. Where Arial is missing, Qt measures with the font it substitutes.
    static const QFontMetricsF metrics(QFont(QStringLiteral("Arial"), 10));
    QString line = text;
    // A run of breaks and tabs becomes a single blank, because the metrics measure one line and a
    // control character has no meaningful width there.
    line.replace(QRegularExpression(QStringLiteral("[\\r\\n\\t]+")), QStringLiteral(" "));
    return metrics.horizontalAdvance(line);
}

} // namespace

QString ValueMaker::randomText(ValueKind kind, int maxLength)
{
    const NumberShape *shape = numberShape(kind);
    // Variant 0 serves as the yardstick of the kind. It is measured once, before the loop, since
    // it does not change between draws.
    const qreal widest = advance(worstText(kind, 0));
    QString value;
    // A name, a room, a unit is written in words: never digits alone or a code of more digits than
    // letters, which the engine rightly prints as a figure; nor is what is left of one cut to its
    // width or its column's length.
    do {
        // From 1 up to and including the kind's longest, each length equally likely, so short
        // values are tried as well as full ones.
        const int length = 1 + below(longestOf(kind));
        value = shape ? (numberedByPattern(kind) ? inThePatternOf(QString::fromLatin1(shape->longest), length)
                                                 : randomFrom(QString::fromLatin1(shape->alphabet), length))
                      : randomWords(length, kind == K::Address || kind == K::Narrative || kind == K::CauseOfDeath, kind == K::Address);
        // Drawn letters are wider on the whole than a language's words or a number's digits: a value
        // prints no wider than its kind's longest realistic one.
        if (advance(value) > widest) {
            // A bisection over printed units: the text cut at `over` is known to be too wide, and
            // `fits` starts from one unit, taken to fit. Each step moves one bound to the middle
            // until they are neighbours; a text of 60 units takes about six measurements instead
            // of up to sixty.
            int fits = 1, over = printedLength(value);
            while (over - fits > 1) {
                const int middle = (fits + over) / 2;
                (advance(fitted(value, middle)) > widest ? over : fits) = middle;
            }
            // The cut may land just after a word, so the blanks it exposes are removed again, as
            // randomWords did for its own cut.
            value = fitted(value, fits);
            while (value.size() > 1 && value.back().isSpace())
                value.chop(1);
        }
        // Comes last in the loop body, so the test for a figure sees the text as it will be
        // stored. "12 ab" cut to two characters would be left as "12" and is drawn again. Number
        // kinds are exempt, being figures by nature.
        if (maxLength > 0 && value.size() > maxLength)
            value.truncate(maxLength);
    } while (!shape && report::fill::isFigure(value, false));
    return value;
}

int ValueMaker::wholeDigitsOf(ValueKind kind)
{
    // A percentage gets two whole digits although its kind allows three, so what is made for it
    // stays below 100: 99.75 at worst and 99.99 at most when drawn.
    return kind == K::Percent ? 2 : longestOf(kind);
}

// wholeDigits is the room the column has before the point, and 0 or less means it sets no limit.
// The sign of the original is kept, and the fraction's length follows the kind, not the original.
QString ValueMaker::number(ValueKind kind, const QString &original, int wholeDigits)
{
    // A zero is none (no discount, no fee), as a null is: documents add and compare the two alike.
    bool isNumber = false;
    if (original.trimmed().toDouble(&isNumber) == 0 && isNumber)
        return original;
    const bool negative = original.trimmed().startsWith(u'-');
    // The smaller of the two limits holds: an amount in a column with 8 whole digits gets 8, not
    // its kind's 13.
    const int most = wholeDigits > 0 ? qMin(wholeDigits, wholeDigitsOf(kind)) : wholeDigitsOf(kind);
    // Like a text, the same original gives the same number and different ones different numbers, so
    // what a statement groups or tells apart by an amount stays so.
    QString figure = original.trimmed(); // 15000 and 15000.00 are one figure
    // Zeros are stripped only behind a decimal point. Without this test 15000 would shrink to 15
    // and share its value with a real 15.
    if (figure.contains(u'.')) {
        while (figure.endsWith(u'0'))
            figure.chop(1);
        if (figure.endsWith(u'.'))
            figure.chop(1);
    }
    // The digit limit is part of the key, because a value made for 13 digits would not fit a
    // column of 8. The same figure in columns of different size is therefore remembered
    // separately. The minus sign stays in the figure, so 5 and -5 are two entries.
    const QString key = QString::number(most) + u' ' + figure;
    QHash<QString, QString> &made = m_made[kind];
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    QSet<QString> &taken = m_taken[kind];
    QString value;
    for (int variant = 0;; ++variant) {
        QString whole, fraction;
        if (m_mode == Mode::Worst) {
            // 1,234,567,890,123.45: every digit its own, so a lost one shows; sums of a few stay at the
            // same number of digits. Variants count down from it.
            // Quantities far apart, so what a statement divides or rounds them to stays apart too.
            const QString longest = kind == K::Percent ? QStringLiteral("99") : QStringLiteral("1234567890123").left(most);
            // Quantities go up from 1234 in steps of 200: 1234.5, then 1434.5, then 1634.5.
            // Amounts and percentages take the other branch below and go down by one:
            // 1234567890123.45, then 1234567890122.45.
            const qint64 step = kind == K::Quantity || kind == K::Count ? 200 : 1;
            whole = QString::number(kind == K::Quantity || kind == K::Count ? longest.toLongLong() + step * variant
                                                                              : longest.toLongLong() - variant);
            fraction = kind == K::Amount ? QStringLiteral("45") : kind == K::Quantity ? QStringLiteral("5")
                     : kind == K::Percent ? QStringLiteral("75") : QString();
        } else {
            // Of a drawn number of digits; an amount or a quantity never above the worst one, so the
            // sums and products a document prints keep the digits they have at the worst values.
            const int digits = 1 + below(most);
            // The smallest number with that many digits, 100 for three. It is at least 1, so a
            // drawn value does not turn a figure into the zero that documents read as none.
            const qint64 least = qint64(std::pow(10, digits - 1));
            const bool summed = kind == K::Amount || kind == K::Quantity || kind == K::Count;
            const qint64 worstWhole = summed ? QStringLiteral("1234567890123").left(most).toLongLong()
                                             : qint64(std::pow(10, most)) - 1;
            // For a quantity of at most four digits, a draw of three gives 100 to 999, while a
            // draw of four stops at 1234 instead of 9999.
            const qint64 highest = qMin(qint64(std::pow(10, digits)) - 1, worstWhole);
            // The distribution requires its lower bound not to exceed its upper one, and the inner
            // qMin guarantees that whatever the two limits are.
            whole = QString::number(std::uniform_int_distribution<qint64>(qMin(least, highest), highest)(m_random));
            const int decimals = kind == K::Amount ? 2 : kind == K::Quantity ? 1 : kind == K::Percent ? below(3) : 0;
            for (int i = 0; i < decimals; ++i)
                fraction += QChar(u'0' + below(10));
        }
        value = (negative ? QStringLiteral("-") : QString()) + whole + (fraction.isEmpty() ? QString() : u'.' + fraction);
        // A narrow range can run out of unused values: a drawn count of one digit can only be 1.
        // After about a thousand tries a repeated value is accepted so that the loop ends, and
        // then two originals do share a number.
        if (!taken.contains(value) || variant > 1000)
            break;
    }
    // Recorded without the digit limit, unlike the key, so columns of different size also avoid
    // each other's values within a kind.
    taken << value;
    made.insert(key, value);
    return value;
}

} // namespace tallyhost::test
