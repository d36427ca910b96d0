// The progress and supervision notes place their rows into report sections by field id; the signing
// variants write the signer's licence text and picture for the section or the field.

#include "medrectest.h"

#include "medical_records/formcatalogue.h"
#include "platform/report/report.h"

#include <QFileInfo>
#include <tuple>

namespace tallyhost::test {

using namespace medical_records;

namespace {

// The text a print set on a licence object.
QString licence(printing::PrintWindow *w, const QString &object)
{
    return w->reports().first()->reportObject(object).text();
}

struct Route {
    qint64 field;
    const char *section; // "" : written nowhere
};

class Routing : public MedicalRecordsTest {
protected:
    // Prints one textarea row per field with a value naming it, and checks where each one shows.
    void expectRoutes(const char *window, int formId, const QString &nocm, const QString &visit, const QList<Route> &routes)
    {
        QList<Value> rows;
        for (const Route &r : routes)
            rows << Value{r.field, "textarea", QStringLiteral("nilai-%1").arg(r.field)};
        const QString emr = fillForm(nocm, rows, Filled{.form = formId});
        EXPECT_EQ(print(form(window), {nocm, emr, visit}), R"x({"Status":"ok"})x");
        printing::PrintWindow *w = this->window(QLatin1String(window));
        ASSERT_NE(w, nullptr);
        const QString everything = allText(w);
        for (const Route &r : routes) {
            const QString object = QStringLiteral("txt%1").arg(r.field);
            const QString value = QStringLiteral("nilai-%1").arg(r.field);
            if (!*r.section) {
                EXPECT_FALSE(everything.contains(value)) << r.field << " is written nowhere, not even in an overflow list";
                continue;
            }
            if (sectionOf(w, object).isEmpty()) {
                // a field the design has no object for lists in its section's overflow text
                const QString overflow = QStringLiteral("txtOverflow") + QLatin1String(r.section);
                EXPECT_EQ(shown(w, overflow), QStringLiteral("Isian %1: %2").arg(r.field).arg(value)) << r.field;
                continue;
            }
            EXPECT_EQ(shown(w, object), value) << r.field;
            EXPECT_EQ(sectionOf(w, object), QLatin1String(r.section)) << r.field;
        }
    }
};

TEST_F(Routing, OutpatientNotesRouteFiveFieldsIntoFourSections)
{
    expectRoutes("frmCetakEmrCppt", 94, QStringLiteral("14000001"), QStringLiteral("14APD0001"),
                 {{4247, ""}, {4248, "Section1"}, {4249, "Section2"}, {4250, "Section3"}, {4251, "Section4"},
                  {4252, ""}, {5236, "Section1"}, {15247, ""}});
}

TEST_F(Routing, SectionedNotesRouteRangesOfEight)
{
    expectRoutes("frmCetakEmrCpptNew", 210222, QStringLiteral("14000001"), QStringLiteral("14APD0001"),
                 {{22034960, ""}, {22034961, "Section1"}, {22034968, "Section1"}, {22034969, "Section2"},
                  {22035000, "Section5"}, {22035001, "Section9"}, {22035008, "Section9"}, {22035009, ""}});
}

// Both outpatient layouts label each value by its own field's caption wherever the design places the
// field: a form that orders its captions otherwise prints its plan under "Plan", never under the
// subjective note's place; a value that prints nothing has no label either.
TEST_F(Routing, OutpatientNotesLabelEachValueByItsFieldsOwnCaption)
{
    struct Case {
        const char *window;
        int form;
        QList<Value> rows;
        QList<Shows> expected;
    };
    const Case cases[] = {
        {"frmCetakEmrCppt", 94,
         {{4248, "textarea", "Amoksisilin 3 x 500 mg", QStringLiteral("Plan")},  // where the subjective note stands
          {4251, "textarea", "Batuk berdahak tiga hari", QStringLiteral("Subjektif")},
          {4249, "textarea", "", QStringLiteral("Objektif")},
          {5236, "textarea", "Kontrol satu minggu", QStringLiteral("Instruksi PPA")}},
         {{"cap4248", QStringLiteral("Plan")}, {"txt4248", QStringLiteral("Amoksisilin 3 x 500 mg")},
          {"cap4251", QStringLiteral("Subjektif")}, {"txt4251", QStringLiteral("Batuk berdahak tiga hari")},
          {"cap5236", QStringLiteral("Instruksi PPA")}, {"cap4249", std::nullopt}, {"cap4250", std::nullopt}}},
        {"frmCetakEmrCpptNew", 210222,
         {{22034961, "datetime", "2024-03-05 14:07:09", QStringLiteral("Waktu Catatan")},
          {22034962, "combobox", "140001~dr. Hendra Gunawan, Sp.PD", QStringLiteral("Dokter")},
          {22034963, "textarea", "Omeprazol 2 x 20 mg", QStringLiteral("Plan")},
          {22034966, "textarea", "Nyeri ulu hati", QStringLiteral("Subjektif")},
          {22034964, "textarea", "", QStringLiteral("Objektif")},
          {22034968, "checkbox", "1", QStringLiteral("Diverifikasi DPJP")}},
         {{"cap22034961", QStringLiteral("Waktu Catatan")}, {"txt22034961", QStringLiteral("05-03-2024 14:07")},
          {"cap22034962", QStringLiteral("Dokter")}, {"cap22034963", QStringLiteral("Plan")},
          {"txt22034963", QStringLiteral("Omeprazol 2 x 20 mg")}, {"cap22034966", QStringLiteral("Subjektif")},
          {"txt22034966", QStringLiteral("Nyeri ulu hati")}, {"cap22034968", QStringLiteral("Diverifikasi DPJP")},
          {"cap22034964", std::nullopt}, {"cap22034965", std::nullopt}, {"cap22034969", std::nullopt}}},
    };
    for (const Case &c : cases) {
        const QString emr = fillForm(QStringLiteral("14000001"), c.rows, Filled{.form = c.form});
        EXPECT_EQ(print(form(c.window), {QStringLiteral("14000001"), emr, QStringLiteral("14APD0001")}), R"x({"Status":"ok"})x");
        printing::PrintWindow *w = window(QLatin1String(c.window));
        ASSERT_NE(w, nullptr) << c.window;
        for (const Shows &e : c.expected)
            EXPECT_EQ(shown(w, QLatin1String(e.object)), e.text) << c.window << ": " << e.object;
        // No label of a place: neither the letters of the notes' parts nor their names (the patient's
        // sex, "P", is a header field's).
        QStringList lines;
        for (const report::Page &page : w->reports().first()->pages().pages())
            for (const report::PageItem &item : page.items)
                if (const auto *run = std::get_if<report::TextRun>(&item); run && !run->objectName.startsWith(QLatin1String("fld")))
                    lines << run->text;
        for (const char *fixed : {"S", "O", "A", "P", "PPA", "Instruksi", "Waktu:", "Keluhan pasien", "Pemeriksaan", "Rencana"})
            EXPECT_FALSE(lines.contains(QLatin1String(fixed))) << c.window << ": " << fixed;
        for (const char *heading : {"SUBJEKTIF", "OBJEKTIF", "ASESMEN", "PLAN"})
            EXPECT_FALSE(allText(w).contains(QLatin1String(heading))) << c.window << ": " << heading;
    }
}

TEST_F(Routing, SupervisionNotesRouteRangesOfTen)
{
    expectRoutes("frmCetakEmrCatatanPengawasanPasien", 210239, QStringLiteral("14000002"), QStringLiteral("14APD0002"),
                 {{22040181, ""}, {22040182, "Section1"}, {22040190, "Section1"}, {22040192, "Section2"},
                  {22040240, "Section9"}, {22040242, "Section29"}, {22040410, "Section45"}, {22040411, "Section45"},
                  {22040412, ""}});
}

TEST_F(Routing, NotesWriteTheTimeAndAuthorOfEveryRowWithAValue)
{
    const QString nocm = QStringLiteral("14000001");
    const QString emr = fillForm(nocm, {{4248, "datetime", "2024-03-05 14:07:09"}, {4249, "checkbox", "1"},
                                        {4250, "combobox", "7~Ringan"}, {4300, "textarea", "tidak dirutekan"}},
                                 Filled{.form = 94, .author = 140002, .tglemr = QStringLiteral("2026-12-14 08:15:30")});
    EXPECT_EQ(print(form("frmCetakEmrCppt"), {nocm, emr, QStringLiteral("14APD0001")}), R"x({"Status":"ok"})x");
    printing::PrintWindow *w = window(QStringLiteral("frmCetakEmrCppt"));
    EXPECT_EQ(shown(w, QStringLiteral("txt4248")), QStringLiteral("05-03-2024 14:07"));
    EXPECT_EQ(shown(w, QStringLiteral("txt4249")), QStringLiteral("1"));
    EXPECT_EQ(shown(w, QStringLiteral("txt4250")), QStringLiteral("Ringan"));
    EXPECT_EQ(shown(w, QStringLiteral("txtWaktuCatatan")), QStringLiteral("14-12-2026 08:15:30"));
    EXPECT_EQ(shown(w, QStringLiteral("txtPenulis")), QStringLiteral("Ns. Maya Sari, S.Kep"));
    EXPECT_FALSE(QFileInfo::exists(signatureFile(QStringLiteral("Section1")))) << "the plain variant signs nothing";
}

TEST_F(Routing, AnAuthorWithoutEmployeeKindKeepsTheValues)
{
    TestDatabase::instance().exec(QStringLiteral(
        "insert into pegawai_m (id, kdprofile, namalengkap) values (149010, 21, 'Tanpa Jenis') on conflict do nothing"));
    const QString nocm = QStringLiteral("14000001");
    const QString emr = fillForm(nocm, {{4248, "textarea", "tetap ada"}}, Filled{.form = 94, .author = 149010});
    print(form("frmCetakEmrCppt"), {nocm, emr, QStringLiteral("14APD0001")});
    EXPECT_EQ(shown(window(QStringLiteral("frmCetakEmrCppt")), QStringLiteral("txt4248")), QStringLiteral("tetap ada"));
    EXPECT_EQ(shown(window(QStringLiteral("frmCetakEmrCppt")), QStringLiteral("txtPenulis")), QStringLiteral("Tanpa Jenis"));
}

TEST_F(Routing, ANoteWithoutTimeOrAuthorStillPrintsAndSaysSo)
{
    const QString nocm = QStringLiteral("14000001");
    const QString emr = fillForm(nocm, {{4249, "textarea", "isi"}}, Filled{.form = 94, .author = QVariant(), .tglemr = QVariant()});
    EXPECT_EQ(print(form("frmCetakEmrCppt"), {nocm, emr, QStringLiteral("14APD0001")}), R"x({"Status":"ok"})x");
    EXPECT_TRUE(logged(QStringLiteral("the filled form has no namalengkap (field 4249)"))) << env.log().toStdString();
    EXPECT_TRUE(logged(QStringLiteral("the filled form has no tglemr (field 4249)"))) << env.log().toStdString();
    EXPECT_EQ(shown(window(QStringLiteral("frmCetakEmrCppt")), QStringLiteral("txt4249")), QStringLiteral("isi"));
}

TEST_F(Routing, AVisitOfAnotherPatientPrintsNothing)
{
    const QString emr = fillForm(QStringLiteral("14000001"), {{4248, "textarea", "isi"}}, Filled{.form = 94});
    for (const char *visit : {"14APD0002", "14TIDAKADA"}) {
        printer->clear();
        EXPECT_EQ(print(form("frmCetakEmrCppt"), {QStringLiteral("14000001"), emr, QLatin1String(visit)}, QStringLiteral("false")),
                  R"x({"Status":"ok","Error":"frmCetakEmrCppt (form 94): no such visit of an enabled patient"})x");
        EXPECT_FALSE(printer->hasJobs());
    }
}

// ---- signers ------------------------------------------------------------------------------------

TEST_F(Routing, SectionSignerTheLastSignerWithAPictureWins)
{
    const QString nocm = QStringLiteral("14000001");
    const QString emr = fillForm(nocm, {
        {22034978, "combobox", "140001~dr. Hendra"}, {22034980, "combobox", "140002~Ns. Maya"},
        {22034982, "combobox", "140006~Ns. Lina"},  // no picture: keeps Maya's licence and picture
        {22034961, "combobox", "140003~dr. Rina"},  // a licence without a number
    }, Filled{.form = 210222});
    EXPECT_EQ(print(form("frmCetakEmrCpptNew"), {nocm, emr, QStringLiteral("14APD0001")}), R"x({"Status":"ok"})x");
    printing::PrintWindow *w = window(QStringLiteral("frmCetakEmrCpptNew"));
    EXPECT_EQ(shown(w, QStringLiteral("txt22034978")), QStringLiteral("dr. Hendra"));
    EXPECT_EQ(shown(w, QStringLiteral("txt22034982")), QStringLiteral("Ns. Lina"));
    // the name, two carriage returns and the licence number: the name and the number print two lines apart
    EXPECT_EQ(licence(w, QStringLiteral("sipSection3")), QStringLiteral("Ns. Maya Sari, S.Kep\r\r503/SIPP/140002/2024"));
    EXPECT_EQ(shown(w, QStringLiteral("sipSection3")), QStringLiteral("Ns. Maya Sari, S.Kep\n\n503/SIPP/140002/2024"));
    EXPECT_EQ(licence(w, QStringLiteral("sipSection1")), QStringLiteral("dr. Rina Kartika, Sp.A\r\r")) << "no licence number";
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtdSection3")));
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtdSection1")));
    EXPECT_FALSE(hasPicture(w, QStringLiteral("picTtdSection2")));
    EXPECT_TRUE(QFileInfo::exists(signatureFile(QStringLiteral("Section3"))));
}

TEST_F(Routing, FieldSignerWritesNoTextAndTakesAWholeValueAsTheId)
{
    const QString nocm = QStringLiteral("14000002");
    const QString emr = fillForm(nocm, {
        {22040191, "combobox", "140002"},                 // no "~": the whole value is the id
        {22040201, "combobox", "140006~Ns. Lina"},        // no picture: nothing at all
        {22040195, "combobox", "140004~Ns. Dedi"},        // any combobox of a block signs under its own id
        {22040211, "combobox", ""},                        // no id: reported, the print goes on
        {22040221, "combobox", "abc~Nama"},                // no number: reported
    }, Filled{.form = 210239});
    const std::string reply = print(form("frmCetakEmrCatatanPengawasanPasien"), {nocm, emr, QStringLiteral("14APD0002")});
    EXPECT_EQ(reply, R"x({"Status":"ok"})x");
    EXPECT_TRUE(logged(QStringLiteral("a signer whose id is no number (field 22040211 and 1 more)"))) << env.log().toStdString();
    printing::PrintWindow *w = window(QStringLiteral("frmCetakEmrCatatanPengawasanPasien"));
    EXPECT_EQ(shown(w, QStringLiteral("txt22040191")), std::nullopt);
    EXPECT_EQ(licence(w, QStringLiteral("sip22040191")), QStringLiteral("Ns. Maya Sari, S.Kep\r\r503/SIPP/140002/2024"));
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtdSection1")));
    EXPECT_EQ(shown(w, QStringLiteral("sip22040201")), std::nullopt);
    EXPECT_FALSE(hasPicture(w, QStringLiteral("picTtdSection2")));
    EXPECT_TRUE(QFileInfo::exists(signatureFile(QStringLiteral("pic22040195")))) << "written, though no handler loads it";
}

TEST_F(Routing, ASupervisionVisitWithTwoDiagnosesGivesTwoHeaderRows)
{
    const QString nocm = QStringLiteral("14000002");
    const QString emr = fillForm(nocm, {{22040183, "textarea", "110/70"}}, Filled{.form = 210239});
    print(form("frmCetakEmrCatatanPengawasanPasien"), {nocm, emr, QStringLiteral("14APD0002")});
    printing::PrintWindow *w = window(QStringLiteral("frmCetakEmrCatatanPengawasanPasien"));
    EXPECT_EQ(shown(w, QStringLiteral("flddiagnosamedis")), QStringLiteral("I21.9 - Infark miokard akut"));
    EXPECT_EQ(shown(w, QStringLiteral("fldDiagnosisLain")), QStringLiteral("I50.0 - Gagal jantung kongestif"));
    EXPECT_EQ(shown(w, QStringLiteral("txt22040183")), QStringLiteral("110/70")) << "the block prints once";
}


// The inpatient progress notes' route tables, checked against the field ids the hospital's forms
// give their entries (written here, not worked out from the tables' rules).
TEST_F(Routing, InpatientNotesRouteTheirEntriesOfTen)
{
    expectRoutes("frmCetakEmrCpptRanap", 443, QStringLiteral("23000001"), QStringLiteral("23APD0001"),
                 {{111347, ""}, {111348, "Section73"}, {111357, "Section73"}, {111358, "Section52"}, {111364, "Section52"},
                  {111365, ""}, {111394, "Section104"}, {111395, "Section52"}, {111465, ""}, {111468, ""}, {111472, ""},
                  {111473, "Section112"}, {21040379, ""}, {21040380, "Section106"}, {21040433, "Section122"}, {21040434, ""},
                  {111592, ""}, {111593, "Section29"}, {111713, ""}, {111716, ""}, {111717, "Section41"},
                  {112812, "Section267"}, {112813, ""}, {1901300107, ""}});
}

TEST_F(Routing, TheSecondInpatientLayoutRoutesEntriesOfFive)
{
    expectRoutes("frmCetakEmrCpptRanap2", 210260, QStringLiteral("23000002"), QStringLiteral("23APD0002"),
                 {{1901300106, ""}, {1901300107, "Section268"}, {1901300111, "Section268"}, {1901300112, "Section269"},
                  {1901300226, "Section291"}, {1901300227, "Section292"}, {1901300346, "Section315"}, {1901300347, ""},
                  {111348, ""}});
}

TEST_F(Routing, TheInpatientRouteTablesHoldEveryRangeOnce)
{
    // 167 and 48 rows: lowest id, highest id, section; 144 and 48 entries of ten and five ids.
    for (const auto &[window, routes, entries, ids] : {std::tuple{"frmCetakEmrCpptRanap", 167, 144, 10},
                                                       std::tuple{"frmCetakEmrCpptRanap2", 48, 48, 5}}) {
        const FormDescription &d = form(window);
        QHash<QString, qint64> perSection;
        for (const RouteEntry &entry : d.routing) {
            ASSERT_EQ(entry.numbers.ranges().size(), 1) << window;
            const auto [first, last] = entry.numbers.ranges().first();
            perSection[entry.section] += last - first + 1;
        }
        EXPECT_EQ(d.routing.size(), routes) << window;
        EXPECT_EQ(perSection.size(), entries) << window;
        for (auto it = perSection.begin(); it != perSection.end(); ++it)
            EXPECT_EQ(it.value(), ids) << window << " " << it.key().toStdString();
    }
}

} // namespace

} // namespace tallyhost::test
