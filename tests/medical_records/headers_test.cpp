// The form headers: one row per patient whatever its addresses, a patient without address kept, no
// print without an enabled patient, the service proof sheet's registration.

#include "medrectest.h"

#include "core/koneksi.h"
#include "medical_records/formcatalogue.h"

namespace tallyhost::test {

using namespace medical_records;

namespace {

RowSet headerRows(const HeaderSpec &header, const FormRequest &request)
{
    Koneksi::ConnectionScope scope;
    const BoundQuery q = headerQuery(header, request);
    return Koneksi::ReadRs(q.sql, q.values);
}

class Headers : public MedicalRecordsTest {};

TEST_F(Headers, EveryKindGivesOneRowPerPatientWithItsFirstAddress)
{
    HeaderSpec patient;
    HeaderSpec visit;
    visit.kind = HeaderSpec::Kind::Visit;
    HeaderSpec registration;
    registration.kind = HeaderSpec::Kind::Registration;
    registration.registration = HeaderSpec::RegistrationSource::Argument;
    registration.joins = {QStringLiteral("lastRoom"), QStringLiteral("visitClass"), QStringLiteral("doctor"),
                          QStringLiteral("patientGroup"), QStringLiteral("tribe"), QStringLiteral("religion"),
                          QStringLiteral("education"), QStringLiteral("occupation"), QStringLiteral("maritalStatus"),
                          QStringLiteral("nationality"), QStringLiteral("sex"), QStringLiteral("ageAtRegistration")};
    HeaderSpec latest = registration;
    latest.registration = HeaderSpec::RegistrationSource::Latest;
    // 14000001 has two addresses; its first by key is printed
    for (const auto &[header, request] : std::initializer_list<std::pair<HeaderSpec, FormRequest>>{
             {patient, {QStringLiteral("14000001")}},
             {visit, {.nocm = QStringLiteral("14000001"), .visit = QStringLiteral("14APD0001")}},
             {registration, {.nocm = QStringLiteral("14000001"), .registration = QStringLiteral("1412140001")}},
             {latest, {QStringLiteral("14000001")}}}) {
        const RowSet rows = headerRows(header, request);
        ASSERT_EQ(rows.rowCount(), 1);
        EXPECT_EQ(rows.text(QStringLiteral("alamatlengkap")), QStringLiteral("Jl. Cempaka No. 21 RT 03 RW 05"));
    }
    const RowSet joined = headerRows(registration, {.nocm = QStringLiteral("14000001"), .registration = QStringLiteral("1412140001")});
    EXPECT_EQ(joined.text(QStringLiteral("namaruangan")), QStringLiteral("Poli Penyakit Dalam"));
    EXPECT_EQ(joined.text(QStringLiteral("namakelas")), QStringLiteral("Kelas I"));
    EXPECT_EQ(joined.text(QStringLiteral("dokterperiksa")), QStringLiteral("dr. Hendra Gunawan, Sp.PD"));
    EXPECT_EQ(joined.text(QStringLiteral("kelompokpasien")), QStringLiteral("BPJS"));
    EXPECT_EQ(joined.text(QStringLiteral("suku")), QStringLiteral("Sunda"));
    EXPECT_EQ(joined.text(QStringLiteral("pekerjaan")), QStringLiteral("Guru"));
    EXPECT_EQ(joined.text(QStringLiteral("kebangsaan")), QStringLiteral("WNI"));
    EXPECT_EQ(joined.text(QStringLiteral("jeniskelamin")), QStringLiteral("Perempuan"));
    EXPECT_EQ(joined.text(QStringLiteral("umur")), QStringLiteral("41 Th ")) << "whole years at the registration, not today";
    EXPECT_EQ(joined.text(QStringLiteral("tgllahir")), QStringLiteral("14 - 07 - 1985"));
    // the filled form's own registration time
    HeaderSpec withForm = patient;
    withForm.joins = {QStringLiteral("formDate"), QStringLiteral("tribe")};
    TestDatabase::instance().exec(QStringLiteral("update emrpasien_t set tglregistrasi = '2026-12-14 07:50:00' where norec = '14EMR21028'"));
    const RowSet formDate = headerRows(withForm, {QStringLiteral("14000001"), QStringLiteral("14EMR21028")});
    ASSERT_EQ(formDate.rowCount(), 1);
    EXPECT_EQ(formDate.value(QStringLiteral("tglregistrasiform")).toDateTime(), QDateTime(QDate(2026, 12, 14), QTime(7, 50)));
    EXPECT_EQ(formDate.text(QStringLiteral("suku")), QStringLiteral("Sunda"));
    // a patient without an address keeps the row
    EXPECT_EQ(headerRows(patient, {QStringLiteral("14000005")}).rowCount(), 1);
    EXPECT_EQ(headerRows(patient, {QStringLiteral("14900002")}).rowCount(), 0) << "a disabled patient";
    // a visit with two diagnoses gives a row per diagnosis
    visit.diagnoses = true;
    EXPECT_EQ(headerRows(visit, {.nocm = QStringLiteral("14000002"), .visit = QStringLiteral("14APD0002")}).rowCount(), 2);
    EXPECT_EQ(headerRows(visit, {.nocm = QStringLiteral("14000002"), .visit = QStringLiteral("14APD0003")}).rowCount(), 1);
}

TEST_F(Headers, NoFormWithoutAnEnabledPatient)
{
    const FormDescription &screening = *FormCatalogue::instance().find(QStringLiteral("frmCetakEmrSkriningPasien"));
    for (const char *nocm : {"14999999", "14900002"}) {
        const QString emr = fillForm(QLatin1String(nocm), {{140101, "textarea", "x"}}, Filled{.form = 21028});
        EXPECT_EQ(print(screening, {QLatin1String(nocm), emr}, QStringLiteral("false")),
                  R"x({"Status":"ok","Error":"frmCetakEmrSkriningPasien (form 21028): no enabled patient of this number"})x");
    }
    EXPECT_FALSE(printer->hasJobs());
    settle();
    EXPECT_TRUE(printWindows().isEmpty()) << "a print that fails leaves no window";
}

TEST_F(Headers, APatientWithoutAddressPrintsItsForm)
{
    const FormDescription &screening = *FormCatalogue::instance().find(QStringLiteral("frmCetakEmrSkriningPasien"));
    const QString emr = fillForm(QStringLiteral("14000005"), {{140115, "textarea", "catatan"}}, Filled{.form = 21028});
    print(screening, {QStringLiteral("14000005"), emr});
    EXPECT_EQ(shown(window(screening.window), QStringLiteral("fldnamapasien")), QStringLiteral("Agus Salim"));
    EXPECT_EQ(shown(window(screening.window), QStringLiteral("txt140115")), QStringLiteral("catatan"));
}

TEST_F(Headers, TheProofSheetTakesTheRegistrationOfTheFilledForm)
{
    const FormDescription &sheet = *FormCatalogue::instance().find(QStringLiteral("frmCetakEmrLembarBuktiPelayanan"));
    // the address line reads a missing district as empty; the registration number has blanks around it
    const QString emr = fillForm(QStringLiteral("14000004"), {{140701, "date", "2024-03-05 00:00:00"}},
                                 Filled{.form = 210235, .registration = QStringLiteral("  1412140004 ")});
    EXPECT_EQ(print(sheet, {QStringLiteral("14000004"), emr}), R"x({"Status":"ok"})x");
    printing::PrintWindow *w = window(sheet.window);
    EXPECT_EQ(shown(w, QStringLiteral("fldalamatlengkap")), QStringLiteral("Perum Bumi Asri Blok D-4, Kabupaten Bandung"));
    EXPECT_EQ(shown(w, QStringLiteral("fldnoregistrasi")), QStringLiteral("1412140004"));
    EXPECT_EQ(shown(w, QStringLiteral("fldnamaruangan")), QStringLiteral("Poli Jiwa Anak"));
    EXPECT_EQ(shown(w, QStringLiteral("txt140701")), QStringLiteral("05 - Maret - 2024"));
    // without a registration number the header keeps the patient and leaves the registration empty
    const QString without = fillForm(QStringLiteral("14000004"), {{140701, "date", "2024-03-05 00:00:00"}}, Filled{.form = 210235});
    EXPECT_EQ(print(sheet, {QStringLiteral("14000004"), without}), R"x({"Status":"ok"})x");
    EXPECT_TRUE(logged(QStringLiteral("the filled form has no registration number"))) << env.log().toStdString();
    w = window(sheet.window);
    EXPECT_EQ(shown(w, QStringLiteral("fldnamapasien")), QStringLiteral("Rizky Ramadhan"));
    EXPECT_EQ(shown(w, QStringLiteral("fldnoregistrasi")), QStringLiteral("-"));
}

} // namespace

} // namespace tallyhost::test

namespace tallyhost::test {
namespace {

TEST_F(Headers, HeaderTextsMayBeAListOfProfileTexts)
{
    const FormDescription form = description(QStringLiteral(R"({"header": {"kind": "patient", "fields": ["nocm"],
        "texts": [{"object": "txtCatatan", "text": "{ProfileKota}, {ProfileNamaExternal}"}, {"object": "txtPenulis", "text": "tetap"}]}})"));
    const QString emr = fillForm(QStringLiteral("14000001"), {{149101, "textarea", "x"}});
    print(form, {QStringLiteral("14000001"), emr});
    EXPECT_EQ(shown(QStringLiteral("txtCatatan")), QStringLiteral("Sukamaju, RSUD Sehat Sentosa"));
    EXPECT_EQ(shown(QStringLiteral("txtPenulis")), QStringLiteral("tetap"));
    EXPECT_EQ(shown(QStringLiteral("fldnocm")), QStringLiteral("14000001"));
}

} // namespace
} // namespace tallyhost::test
