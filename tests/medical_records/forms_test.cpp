// The forms of the assessments, screenings, certificates, letters, transfer, admission and
// consultation windows, each printed over the service's socket from its demo filled form
// (tests/fixtures/demo/51-mr-forms.sql): the direct print reaches its printer, the preview shows
// what the form's rules write.

#include "medrectest.h"
#include "printdays.h"

#include "medical_records/frmrekammediselektronik.h"
#include "platform/report/report.h"

#include <QDate>

#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

struct Expect {
    const char *object;
    const char *text; // nullptr: the object shows nothing
};

struct Picture {
    const char *object;
    bool shown;
};

struct FormCase {
    const char *selector;
    const char *nocm;
    const char *emr;
    const char *printerKey;
    std::vector<Expect> shows;
    std::vector<Picture> pictures = {};
    std::vector<const char *> nowhere = {}; // values that print nowhere on the form
};

void PrintTo(const FormCase &c, std::ostream *os)
{
    *os << c.selector;
}

const char *kForms = "EMR-SuratPernyataanPenolakan";

class Forms : public ServedMedicalRecordsTest, public ::testing::WithParamInterface<FormCase> {
protected:
    void SetUp() override
    {
        PrintEnvironment::setPrinterKey(QStringLiteral("EMR-AssemenAwalMedisRawatInap"), QStringLiteral("Printer Asesmen Ranap"));
        PrintEnvironment::setPrinterKey(QStringLiteral("EMR-CatatanEdukasi"), QStringLiteral("Printer Edukasi"));
        ServedMedicalRecordsTest::SetUp();
    }

    QByteArray get(const FormCase &c, const char *view)
    {
        return ServedMedicalRecordsTest::get(QByteArray("/printvb/e-rekammedis?") + c.selector + "=1&nocm=" + c.nocm + "&emr=" + c.emr
                                             + "&view=" + view);
    }
};

TEST_P(Forms, PrintsItsDemoFormOverTheSocket)
{
    const FormCase &c = GetParam();
    const QByteArray ok = kReplyMark + R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen"})x";
    const PrintDays days; // "{today}" is the day the prints below carry
    EXPECT_EQ(get(c, "false"), ok);
    ASSERT_EQ(printer->jobs().size(), 1);
    const QString key = QLatin1String(c.printerKey);
    EXPECT_EQ(printer->lastJob().printerName, key == QLatin1String(kForms) ? QStringLiteral("Printer ") + key
                                                                           : QStringLiteral("Printer Asesmen Ranap"));
    const QString printed = printer->lastJob().text();

    EXPECT_EQ(get(c, "preview"), ok);
    const doc::Document *document = medical_records::frmRekamMedisElektronik::module().documentOf(QLatin1String(c.selector));
    ASSERT_NE(document, nullptr);
    printing::PrintWindow *w = window(document->window.name);
    ASSERT_NE(w, nullptr);
    for (const Expect &s : c.shows) {
        const std::optional<QString> text = shown(w, QLatin1String(s.object));
        if (!s.text) {
            EXPECT_EQ(text, std::nullopt) << s.object;
            continue;
        }
        QStringList expected = days.texts([&](const QDate &day) {
            return QString::fromUtf8(s.text).replace(QStringLiteral("{today}"), day.toString(QStringLiteral("dd-MM-yyyy")));
        });
        expected.removeDuplicates();
        EXPECT_THAT(text.value_or(QStringLiteral("<none>")), ::testing::AnyOfArray(expected)) << s.object;
        EXPECT_TRUE(std::any_of(expected.cbegin(), expected.cend(), [&](const QString &e) { return printed.contains(e); }))
            << "the direct print lacks " << s.text;
    }
    for (const Picture &p : c.pictures)
        EXPECT_EQ(hasPicture(w, QLatin1String(p.object)), p.shown) << p.object;
    const QString everything = allText(w);
    for (const char *value : c.nowhere)
        EXPECT_FALSE(everything.contains(QLatin1String(value))) << value;
    // every demo value has its object: no form lists one in an overflow text
    for (const report::Page &page : w->reports().first()->pages().pages())
        for (const report::PageItem &item : page.items)
            if (const auto *run = std::get_if<report::TextRun>(&item)) {
                EXPECT_FALSE(run->objectName.startsWith(QStringLiteral("txtOverflow"))) << run->text.toStdString();
            }
}

const std::vector<FormCase> kCases = {
    {"cetak-emr-asesmen-awal-medis-igd", "21000001", "21EMR146", kForms,
     {{"fldnocm", "21000001"}, {"fldjk", "L"}, {"fldtgllahir", "05 - 03 - 1990"}, {"fldnamapasien2", "Hendra Wijaya"},
      {"txt4205", "10-05-2024 09:41"}, {"txt4192", "10-05-2024 09:38"}, {"txt4201", "V"}, {"txt22034830", "Merah"},
      {"txt1902337331", "Diukur di ruang resusitasi"}, {"txt1902337336", "+ / +"},
      {"txt4218", "dr. Arif Rahman, Sp.PD"}, {"sip4218", "503/SIP/210001/2024"}, {"txt1902316564", "Ns. Wulan Sari, S.Kep"}},
     {{"picTtd4218", true}, {"picTtd1902316562", true}, {"picTtd1902316564", false}, {"picTtd1902316572", true}}},
    {"cetak-emr-asesmen-awal-medis-ranap", "21000001", "21EMR21073", "EMR-AssemenAwalMedisRawatInap",
     {{"txt21009503", "10-05-2024"}, {"txt210095031", nullptr}, {"txt210095071", "V"}, {"txt21009501", "Autoanamnesis"},
      {"txt21009519", "10-05-2024"}, {"txt210095191", "12:40:00"}, {"sip21009522", "503/SIP/210001/2024"}},
     {{"picTtd21009522", true}}, {"AMRI-2405-0001"}},
    {"cetak-emr-asesmen-awal-keperawatan-igd", "21000001", "21EMR149", kForms,
     {{"txtNamaRS", "Rumah Sakit Umum Daerah Sehat Sentosa"}, {"txtTeleponRS", "Tlpn. (022) 7654321, Fax. (022) 7654322"},
      {"txt21003003", "10-05-2024"}, {"txt21003003jam", "09:34:12"}, {"txt21003408", "10-05-2024 09:36"},
      {"txt21009232", "10-05-2024 10:00"}, {"txt49991", "V"}, {"txt4999", "Udang"}, {"txt210311", "12:25:40"},
      {"txt210315", nullptr}, {"txt21003418", "Ns. Rudi Hartono, S.Kep"}},
     {{"picTtd21003419", false}, {"picTtd21003418", true}}, {"VRF-149", "SYNC-0001", "tidak dicetak"}},
    {"cetak-emr-asesmen-awal-medis-anak", "21000006", "21EMR210041", kForms,
     {{"fldnamapasien", "Naufal Akbar"}, {"txt22040694", "Sesuai usia, sudah dapat berjalan sendiri"},
      {"txt21003004jam", "09:40:05"}, {"sip21021667", "503/SIP/210002/2023"}},
     {{"picTtd21021667", true}}, {"VRF-210041"}},
    {"cetak-emr-catatan-edukasi", "21000001", "21EMR21050", kForms,
     {{"fldtgllahir", "05 - 03 - 1990"}, {"txt21007239", "Indonesia"}, {"txt21007240", "10-05-2024"},
      {"txt21007242", "Diskusi"}, {"txt21007260", "V"}, {"txt21007373", "Bersedia"}}},
    {"cetak-emr-skrining-pasien-igd", "21000001", "21EMR210072", kForms,
     {{"txt210601", "10-05-2024"}, {"txt210614", "09:34:50"}, {"txt2106121", "V"}, {"txt210609", nullptr},
      {"txt21003517", "Ns. Rudi Hartono, S.Kep"}, {"sip21003517", nullptr}},
     {{"picTtd21003517", true}}, {"FRM-210072"}},
    {"cetak-emr-skrinning-pasien-mpp", "21000001", "21EMR2103037", kForms,
     {{"fldtglregistrasi", "10 - 05 - 2024 14:07:09"}, {"txt211702", "V"}, {"sip1902335767", "503/SIPB/210006/2024"},
      {"sip1902335768", nullptr}},
     {{"picTtd1902335768", false}, {"picTtd1902335767", true}}},
    {"cetak-emr-skrining-gizi-obgyn", "21000003", "21EMR2102936", kForms,
     {{"fldnamapasien", "Dewi Anggraini"}, {"txt212108", "V"}, {"txt1902304287", "Bidan Ratna Dewi, A.Md.Keb"}},
     {{"picTtd1902304287", true}}},
    {"cetak-emr-laporan-kematian", "21000002", "21EMR21053", kForms,
     {{"fldumur", "73 Th "}, {"fldjk", "P"}, {"fldsuku", "Jawa"}, {"fldagama", "Islam"}, {"fldnamaruangan", "ICU"}, {"fldnamakelas", "VIP"},
      {"fldalamatlengkap", "Jl. Kenari No. 3, Cibeunying, Kota Bandung"}, {"txt210901", "14 - Mei - 2023"},
      {"txt210902", "16-05-2023"}, {"txt210903", "03:20:00"}, {"sip21007937", "503/SIP/210005/2022"}},
     {{"picTtd21007937", true}}, {"FRM-21053"}},
    {"cetak-emr-surat-kontrol-umum", "21000001", "21EMR210047", kForms,
     {{"fldnamapasien", "Hendra Wijaya"}, {"txtTanggalCetak", "{today}"}, {"txt211003", "24 - Mei - 2024"},
      {"txt211004", "Poli Penyakit Dalam"}}},
    {"cetak-emr-surat-lepas-rawat", "21000001", "21EMR210237", kForms,
     {{"fldumur", "34 Th "}, {"flddokterperiksa", "dr. Arif Rahman, Sp.PD"}, {"fldnamaruangan", "Ruang Mawar"},
      {"fldnamaruangan2", "Ruang Mawar"}, {"fldnamakelas", "Kelas II"}, {"txt211102", "14 - Mei - 2024"}}},
    {"cetak-emr-formulir-verifikasi", "21000001", "21EMR21056", kForms,
     {{"fldnamars", "Rumah Sakit Umum Daerah Sehat Sentosa"}, {"fldkoders", "3204012"}, {"fldtipers", "B"},
      {"fldtgllahir", "05/03/1990"}, {"txt211207", "15 - Mei - 2024"}, {"sip21007958", "-"}}},
    {"cetak-emr-keterangan-kelahiran", "21000003", "21EMR210238", kForms,
     {{"fldalamatlengkap", "Perum Griya Indah B-7"}, {"txt22040175hari", "Jumat"}, {"txt22040175tanggal", "15/03"},
      {"txt22040175tahun", "2024"}, {"txt22040175jam", "08:30:00"}, {"txtjeniskelaminanak", "Laki - laki"},
      {"txt211308", "16 - Maret - 2024"}, {"sip22040181", "503/SIP/210002/2023"}},
     {{"picTtd22040181", true}}, {"FRM-210238"}},
    {"cetak-emr-surat-keterangan-kematian", "21000002", "21EMR210245", kForms,
     {{"txtAlamatRS", "Jl. Merdeka No. 17, Sukamaju"}, {"fldtgllahir", "05-03-1950 (73 Tahun)"}, {"fldjk", "PEREMPUAN"},
      {"txt22040785", "474.3/021/RSUD/V/2023"}, {"txt22040787hr", "Selasa"}, {"txt22040787jam", "03:20:00"},
      {"txt22040787tgl", "16-05-2023"}, {"txt211406", "2023-05-16"}, {"sip22040791", "503/SIP/210005/2022"}},
     {{"picTtd22040791", true}}},
    {"cetak-emr-pemulasaraan-jenazah", "21000002", "21EMR21074", kForms,
     {{"fldumur", "73 Th "}, {"fldnobpjs", "0002100000028"}, {"fldnamaruangan", "ICU"}, {"txt211601", "16-05-2023"},
      {"txt211602", "05:00:00"}, {"txt211611", "Asep Saepudin"}}, {}, {"FRM-21074"}},
    {"cetak-emr-surat-pelimpahan-ipj", "21000002", "21EMR210244", kForms,
     {{"txtAlamatRS", "Jl. Merdeka No. 17, Sukamaju Kode Pos : 40123 Tlpn. (022) 7654321 Fax. (022) 7654322"},
      {"fldnoregistrasi", "2305140002"}, {"fldnorm", "21000002"}, {"fldtglkelahiran", "05-03-1950 (73 Tahun)"},
      {"fldjeniskelamin", "Perempuan"}, {"fldkebangsaan", "WNI"}, {"fldtglrawat", "14-05-2023"}, {"fldkelompokpasien", "BPJS"},
      {"txtTanggalCetak", "{today}"}, {"txt22040767", "Asep Saepudin"}, {"txtnip1", "197505052000031007"},
      {"txt22040769tgl", "16"}, {"txt22040769bln", "05"}, {"txt22040769thn", "2023"}, {"txt22040769jam", "03:20:00"},
      {"txt22040784hr", "Selasa"}, {"txt22040784thn", "2023"}, {"nip22040777", "-"}, {"nip22040779", "503/SIP/210005/2022"}},
     {{"picTtd22040777", true}, {"picTtd22040779", true}}, {"FRM-210244"}},
    {"cetak-emr-ringkasan-masuk-keluar", "21000001", "21EMR210246", kForms,
     {{"fldjk", "Laki - Laki"}, {"fldkelompokpasien", "BPJS"}, {"fldnoasuransi", "0002100000011"}, {"fldnamakelas", "Kelas II"},
      {"fldpendidikan", "S1"}, {"txt22040898", "10-05-2024"}, {"txt22040898jam", "09:30:00"}, {"txt22040922jam", "11:00:00"},
      {"sip22040931", "503/SIP/210001/2024"}}, {{"picTtd22040931", true}}, {"FRM-210246"}},
    {"cetak-surat-keterangan-sehat", "21000004", "21EMR210247", kForms,
     {{"fldumur", "(43Thn 2 Bln 15 Hr)"}, {"fldjk", "Laki - Laki"}, {"fldpekerjaan", "Karyawan Swasta"}, {"txt212205", "Sehat"},
      {"sip1901300083", "503/SIP/210001/2024"}}, {{"picTtd1901300083", true}}},
    {"cetak-surat-keterangan-istirahat-sakit", "21000004", "21EMR210248", kForms,
     {{"fldumur", "(43Thn 2 Bln 15 Hr)"}, {"fldalamatlengkap", "Kp. Sindangsari No. 40"}, {"txt212303", "20-05-2023"}},
     {{"picTtd1901300091", true}}},
    {"cetak-surat-keterangan-lepas-rawat", "21000004", "21EMR210250", kForms,
     {{"fldnocm", "21000004"}, {"txt22040898jam", "14:45:00"}, {"txt22040922", "23-05-2023"}, {"txt22040922jam", "10:15:00"}},
     {{"picTtd1901301056", true}}},
    {"cetak-surat-keterangan-rawat-inap", "21000004", "21EMR210249", kForms,
     {{"fldumur", "(43Thn 2 Bln 15 Hr)"}, {"txt22040898", "20-05-2023"}, {"txt22040898jam", "14:45:00"}},
     {{"picTtd1901300097", true}}},
    {"cetak-surat-rujukan", "21000004", "21EMR210257", kForms,
     {{"fldumur", "(43Thn 2 Bln 15 Hr)"}, {"fldjk", "Laki - Laki"}, {"txt22040898jam", "09:15:00"}, {"txt22040922", "05-06-2023"}},
     {{"picTtd1901301062", true}}, {"08:00:00"}},
    {"cetak-formulir-transfer-antar-ruangan", "21000001", "21EMR210062", kForms,
     {{"fldjk", "(L)"}, {"flddokterpengirim", "dr. Yusuf Maulana (Puskesmas Sukamaju)"}, {"fldnamakelas", "Kelas II"},
      {"txt22040898", "10-05-2024"}, {"txt22040898jam", "12:30:00"}, {"txt2127131", "V"}, {"sip21007597", "503/SIP/210001/2024"}},
     {{"picTtd21007595", true}, {"picTtd21007596", false}, {"picTtd21007597", true}}, {"FRM-TRANSFER"}},
    {"cetak-formulir-transfer-antar-ruangan2", "21000001", "21EMR210278", kForms,
     {{"txt22040898jam", "12:30:00"}, {"txt1901301379", "Ns. Rudi Hartono, S.Kep"}, {"sip1901301381", "503/SIP/210001/2024"}},
     {{"picTtd1901301379", true}, {"picTtd1901301381", true}}},
    {"cetak-formulir-transfer-antar-ruangan3", "21000001", "21EMR210279", kForms,
     {{"txt1901301425", "Ns. Wulan Sari, S.Kep"}, {"sip1901301425", nullptr}, {"sip1901301427", "503/SIP/210001/2024"}},
     {{"picTtd1901301425", false}, {"picTtd1901301426", true}, {"picTtd1901301427", true}}},
    {"cetak-formulir-transfer-antar-ruangan4", "21000001", "21EMR210280", kForms, {{"txt1901301473", "dr. Arif Rahman, Sp.PD"}},
     {{"picTtd1901301471", true}}},
    {"cetak-formulir-transfer-antar-ruangan5", "21000001", "21EMR210281", kForms, {{"txt1901301517", "Ns. Rudi Hartono, S.Kep"}},
     {{"picTtd1901301519", true}}},
    {"cetak-formulir-transfer-antar-ruangan6", "21000001", "21EMR210282", kForms, {{"sip1901301565", "503/SIP/210001/2024"}},
     {{"picTtd1901301563", true}}},
    {"cetak-emr-formulir-pengantar-ranap", "21000001", "21EMR21043", kForms,
     {{"fldumur", "34 Th 2 Bln 5 Hari "}, {"fldjk", "Laki - laki"}, {"flddokterperiksa", "dr. Arif Rahman, Sp.PD"},
      {"txt212803", "10-05-2024 14:07"}, {"txt212805", "14:20:05"}, {"txt21003428", "V"}, {"txt21003434", "V"},
      {"txt21003430", "Kelas I"}, {"txt21003455", "Ruang Anggrek"}, {"sip21003448", "-"}},
     {{"picTtd21003448", true}}, {"FRM-21043"}},
    {"cetak-emr-formulir-konsultasi2", "21000001", "21EMR210272", kForms,
     {{"fldalamatlengkap", "Jl. Anggrek No. 12 RT 02 RW 07"}, {"txt212901", "11-05-2024"}, {"txt212914", "V"},
      {"sip1901301076", "503/SIP/210001/2024"}, {"sip1901301092", "503/SIP/210005/2022"}},
     {{"picTtd1901301076", true}, {"picTtd1901301092", true}}, {"FRM-KONSUL"}},
    {"cetak-emr-formulir-konsultasi3", "21000001", "21EMR210273", kForms, {{"sip1901301122", "503/SIP/210005/2022"}},
     {{"picTtd1901301106", true}, {"picTtd1901301122", true}}},
    {"cetak-emr-formulir-konsultasi4", "21000001", "21EMR210274", kForms,
     {{"txt1901301136", "Ns. Wulan Sari, S.Kep"}, {"sip1901301136", nullptr}, {"sip1901301152", "503/SIP/210005/2022"}},
     {{"picTtd1901301136", false}, {"picTtd1901301152", true}}},
    {"cetak-emr-formulir-konsultasi5", "21000001", "21EMR210275", kForms, {{"txt1901301182", "dr. Bambang Susilo, Sp.JP"}},
     {{"picTtd1901301166", true}}},
    {"cetak-emr-formulir-konsultasi6", "21000001", "21EMR210276", kForms, {{"txt1901301196", "dr. Arif Rahman, Sp.PD"}},
     {{"picTtd1901301212", true}}},
};

INSTANTIATE_TEST_SUITE_P(Demo, Forms, ::testing::ValuesIn(kCases), [](const auto &info) {
    std::string name = info.param.selector;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

} // namespace

} // namespace tallyhost::test
