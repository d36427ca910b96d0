// The named headers of the forms (src/medical_records/forms/header-variants.json): each variant's
// columns and their forms (sex texts, birth dates, ages, the joined address), one header row whatever
// the visits and addresses, the registration of another patient joining nothing, and the prints that
// go on without the filled form's registration number or time.

#include "medrectest.h"

#include "core/koneksi.h"

namespace tallyhost::test {

using namespace medical_records;

namespace {

struct Column {
    const char *name;
    const char *text; // nullptr: null
};

struct VariantCase {
    const char *header; // the description's header object
    FormRequest request;
    std::vector<Column> columns;
};

void PrintTo(const VariantCase &c, std::ostream *os)
{
    *os << c.header;
}

class Variants : public MedicalRecordsTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(Variants, GiveOneRowWithTheirColumns)
{
    const VariantCase &c = GetParam();
    const HeaderSpec header = description(QStringLiteral(R"({"arguments": %1, "header": %2})")
                                              .arg(QLatin1String(QByteArray(c.header).contains("\"D\"") ? R"(["nocm", "emr", "registration", "view"])"
                                                                                                          : R"(["nocm", "emr", "view"])"),
                                                   QLatin1String(c.header)))
                                  .header;
    Koneksi::ConnectionScope scope;
    const BoundQuery q = headerQuery(header, c.request);
    const RowSet rows = Koneksi::ReadRs(q.sql, q.values);
    ASSERT_EQ(rows.rowCount(), 1) << "two visits to the last room and two addresses still give one row";
    for (const Column &column : c.columns) {
        const QVariant v = rows.value(QLatin1String(column.name));
        if (!column.text)
            EXPECT_TRUE(v.isNull()) << column.name << ": " << v.toString().toStdString();
        else
            EXPECT_EQ(v.toString(), QString::fromUtf8(column.text)) << column.name;
    }
}

// Hendra Wijaya, born 5 March 1990, two addresses; his registration 2405100001 of 10 May 2024 09:30 has
// two visits to its last room (Kelas II first by key). Rahmat Hidayat's address has no district.
const FormRequest kHendra{.nocm = QStringLiteral("21000001"), .registration = QStringLiteral(" 2405100001 ")};
const char *kStreet = "Jl. Anggrek No. 12 RT 02 RW 07";
const char *kJoined = "Jl. Anggrek No. 12 RT 02 RW 07, Sukamaju, Kabupaten Sukamaju";

INSTANTIATE_TEST_SUITE_P(
    Header, Variants,
    ::testing::Values(
        VariantCase{R"({"variant": "A"})", kHendra,
                    {{"nocm", "21000001"}, {"tgllahir", "05 - 03 - 1990"}, {"jk", "L"}, {"alamatlengkap", kStreet}, {"kecamatan", "Sukamaju"}}},
        VariantCase{R"({"variant": "B"})", kHendra,
                    {{"umur", "34 Th "}, {"suku", "Sunda"}, {"agama", "Islam"}, {"alamatlengkap", kJoined}, {"namaruangan", "Ruang Mawar"},
                     {"namakelas", "Kelas II"}, {"nobpjs", "0002100000011"}}},
        VariantCase{R"({"variant": "B", "options": ["doctor", "addressAlone", "hospitalIdentity", "slashedBirthDate"]})", kHendra,
                    {{"dokterperiksa", "dr. Arif Rahman, Sp.PD"}, {"alamatlengkap", kStreet}, {"namars", "Rumah Sakit Umum Daerah Sehat Sentosa"},
                     {"koders", "3204012"}, {"tipers", "B"}, {"tgllahir", "05/03/1990"}}},
        VariantCase{R"({"variant": "C"})", kHendra,
                    {{"namapasien", "Hendra Wijaya"}, {"noregistrasi", "2405100001"}, {"norm", "21000001"},
                     {"tglkelahiran", "05-03-1990 (34 Tahun)"}, {"jeniskelamin", "Laki-laki"}, {"kebangsaan", "WNI"},
                     {"namaruangan", "Ruang Mawar"}, {"tglrawat", "10-05-2024"}, {"kelompokpasien", "BPJS"}, {"alamatlengkap", kStreet}}},
        VariantCase{R"({"variant": "D"})", kHendra, {{"umur", "34 Th 2 Bln 5 Hr "}, {"jk", "L"}}},
        VariantCase{R"({"variant": "E"})", {.nocm = QStringLiteral("21000001"), .emr = QStringLiteral("21EMR2103037")},
                    {{"tglregistrasi", "10 - 05 - 2024 14:07:09"}, {"tgllahir", "05 - 03 - 1990"}}},
        VariantCase{R"({"variant": "F"})", {.nocm = QStringLiteral("21000001")},
                    {{"namaibu", "Aminah"}, {"noidentitas", "3204010503900001"}, {"noregistrasi", "2405100001"},
                     {"namakotakabupaten", "Sukamaju"}, {"provinsi", "-"}, {"jk", "Laki-Laki"}, {"statusperkawinan", "Kawin"},
                     {"pendidikan", "S1"}, {"pekerjaan", "Karyawan Swasta"}}},
        VariantCase{R"({"variant": "G"})", kHendra, {{"umur", "34 Th "}, {"alamatlengkap", kJoined}, {"namaruangan", "Ruang Mawar"}}},
        VariantCase{R"({"variant": "H"})", {.nocm = QStringLiteral("21000001"), .referenceDate = QDate(2024, 5, 10)},
                    {{"tgllahir", "05-03-1990 (34 Tahun)"}, {"jk", "LAKI - LAKI"}}},
        VariantCase{R"({"variant": "H"})", {.nocm = QStringLiteral("21000001")}, {{"tgllahir", "05-03-1990"}}}, // no reference: no age
        VariantCase{R"({"variant": "I"})", kHendra,
                    {{"agama", "Islam"}, {"noasuransi", "0002100000011"}, {"jk", "Laki - Laki"}, {"pendidikan", "S1"},
                     {"alamatrmh", "Jl. Anggrek No. 12, Sukamaju"}, {"namakelas", "Kelas II"}, {"kelompokpasien", "BPJS"}}},
        VariantCase{R"({"variant": "I", "options": ["age"]})", kHendra, {{"umur", "(34Thn 2 Bln 5 Hr)"}}},
        VariantCase{R"({"variant": "I", "options": ["age"]})", {.nocm = QStringLiteral("21000004"), .registration = QStringLiteral("2305200004")},
                    {{"umur", "(43Thn 2 Bln 15 Hr)"}, {"alamatlengkap", "Kp. Sindangsari No. 40"}}},
        VariantCase{R"({"variant": "T"})", kHendra, {{"jk", "(L)"}, {"dokterpengirim", "dr. Yusuf Maulana (Puskesmas Sukamaju)"}}},
        VariantCase{R"({"variant": "R", "options": ["careSummary"]})", kHendra,
                    {{"noregistrasi", "2405100001"}, {"umur", "34 Th "}, {"nohp", "0857-2100-0001"}, {"jk", "Laki-Laki"}, {"provinsi", "-"}}},
        VariantCase{R"({"variant": "P"})", {.nocm = QStringLiteral("21000001")},
                    {{"suku", "Sunda"}, {"notelepon", "0812-2100-0001"}, {"jk", "Laki-Laki"}, {"alamatlengkap", kStreet}}},
        VariantCase{R"({"variant": "B'"})", kHendra,
                    {{"umur", "34 Th 2 Bln 5 Hari "}, {"jk", "Laki - laki"}, {"dokterperiksa", "dr. Arif Rahman, Sp.PD"},
                     {"alamatlengkap", kJoined}}},
        // a missing district reads empty in the joined address
        VariantCase{R"({"variant": "G"})", {.nocm = QStringLiteral("21000004"), .registration = QStringLiteral("2305200004")},
                    {{"alamatlengkap", "Kp. Sindangsari No. 40, Kabupaten Sukamaju"}, {"umur", "43 Th "}}},
        // another patient's registration joins nothing: the patient is the request's, the registration's columns stay empty
        VariantCase{R"({"variant": "B"})", {.nocm = QStringLiteral("21000005"), .registration = QStringLiteral("2405100001")},
                    {{"namapasien", "Yanti Susanti"}, {"umur", nullptr}, {"namaruangan", nullptr}, {"namakelas", nullptr}}},
        VariantCase{R"({"variant": "C"})", {.nocm = QStringLiteral("21000005"), .registration = QStringLiteral("2405100001")},
                    {{"namapasien", "Yanti Susanti"}, {"noregistrasi", nullptr}, {"tglkelahiran", "20-11-1975"}, {"namaruangan", nullptr}}},
        VariantCase{R"({"variant": "E"})", {.nocm = QStringLiteral("21000005"), .emr = QStringLiteral("21EMR2103037")},
                    {{"namapasien", "Yanti Susanti"}, {"tglregistrasi", nullptr}}}));

TEST_F(MedicalRecordsTest, AnUnknownVariantOrOptionIsRefused)
{
    for (const char *header : {R"({"variant": "Z"})", R"({"variant": "A", "options": ["doctor"]})"}) {
        try {
            description(QStringLiteral(R"({"header": %1})").arg(QLatin1String(header)));
            ADD_FAILURE() << "accepted " << header;
        } catch (const DescriptionError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("variant"))) << e.message().toStdString();
        }
    }
}

class TwoPhase : public MedicalRecordsTest {};

TEST_F(TwoPhase, AFormWithoutRegistrationNumberPrintsThePatientAlone)
{
    const FormDescription &report = form("frmCetakEmrLaporanKematian");
    const QString emr = fillForm(QStringLiteral("21000002"), {{210904, "textarea", "Syok"}}, Filled{.form = 21053});
    EXPECT_EQ(print(report, {QStringLiteral("21000002"), emr}), R"x({"Status":"ok"})x");
    EXPECT_TRUE(logged(QStringLiteral("the filled form has no registration number"))) << env.log().toStdString();
    EXPECT_EQ(shown(window(report.window), QStringLiteral("fldnamapasien")), QStringLiteral("Sri Wahyuni"));
    EXPECT_EQ(shown(window(report.window), QStringLiteral("fldnamaruangan")), QStringLiteral("-"));
    EXPECT_EQ(shown(window(report.window), QStringLiteral("txt210904")), QStringLiteral("Syok"));
}

TEST_F(TwoPhase, TheDeathCertificatesAgeIsTheOneAtTheFormsRegistrationDate)
{
    const FormDescription &certificate = form("frmCetakEmrSuratKeteranganKematian");
    struct Case {
        QVariant registered;
        const char *birth;
        const char *error;
    };
    const Case cases[] = {
        {QStringLiteral("2023-05-14 10:05:00"), "05-03-1950 (73 Tahun)", nullptr},
        {QStringLiteral("2023-03-04 23:59:00"), "05-03-1950 (72 Tahun)", nullptr}, // a day before the birthday
        {QVariant(), "05-03-1950", "the filled form has no registration time"},
    };
    for (const Case &c : cases) {
        const QString emr = fillForm(QStringLiteral("21000002"), {{211402, "textarea", "x"}}, Filled{.form = 210245});
        TestDatabase::instance().exec(QStringLiteral("update emrpasien_t set tglregistrasi = ? where norec = ?"), {c.registered, emr});
        EXPECT_EQ(print(certificate, {QStringLiteral("21000002"), emr}), R"x({"Status":"ok"})x");
        if (c.error) {
            EXPECT_TRUE(logged(QLatin1String(c.error))) << c.error;
        }
        EXPECT_EQ(shown(window(certificate.window), QStringLiteral("fldtgllahir")), QLatin1String(c.birth));
    }
    // a filled form without value rows has no registration date: the birth date alone, left open
    const QString empty = fillForm(QStringLiteral("21000002"), {}, Filled{.form = 210245});
    EXPECT_EQ(print(certificate, {QStringLiteral("21000002"), empty}), R"x({"Status":"ok"})x");
    EXPECT_EQ(shown(window(certificate.window), QStringLiteral("fldtgllahir")), QStringLiteral("05-03-1950"));
}

} // namespace

} // namespace tallyhost::test
