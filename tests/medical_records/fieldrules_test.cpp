// Field-id rules, tested before the type rules, on the forms that have them: the emergency medical
// assessment's dedicated objects, the triage's time and skipped fields, the neonatal assessment's
// table, and the admission request letter's fields 12 and 13.

#include "medrectest.h"

#include "medical_records/formcatalogue.h"

namespace tallyhost::test {

using namespace medical_records;

namespace {

const QVariant kNull;

class FieldRules : public MedicalRecordsTest {
protected:
    void expectShows(const char *window, const QList<Shows> &expected)
    {
        for (const Shows &e : expected)
            EXPECT_EQ(shown(this->window(QLatin1String(window)), QLatin1String(e.object)), e.text) << e.object;
    }
};

TEST_F(FieldRules, EmergencyAssessmentWritesItsDedicatedObjects)
{
    const QString nocm = QStringLiteral("14000002");
    const QString emr = fillForm(nocm, {
        {4189, "textarea", "Nyeri perut"},
        {4190, "checkbox", "1"}, {4191, "checkbox", "0"}, {4197, "checkbox", kNull}, {4201, "checkbox", "2"},
        {4198, "checkboxtextbox", ""}, {4199, "checkboxtextbox", "Udang"},
        {4192, "datetime", "2024-03-05 14:07:09"},
        {4824, "checkbox", "0"}, {4840, "datetime", "2024-03-06 16:45:00"}, {4858, "textarea", "terakhir"},
        {4823, "textarea", "di luar"}, {4859, "textarea", "di luar juga"},
    }, Filled{.form = 146});
    // the second form's rows of the same filled form print with the first's
    TestDatabase::instance().exec(QStringLiteral("update emrpasiend_t set emrfk = 160 where emrpasienfk = ? and emrdfk in (4824, 4858)"),
                                  {emr + QStringLiteral("N")});
    const std::string reply = print(form("frmCetakEmrAsesmenMedisGadar"), {nocm, emr});
    EXPECT_EQ(reply, R"x({"Status":"ok"})x");
    const QString V = QStringLiteral("V");
    expectShows("frmCetakEmrAsesmenMedisGadar", {
        {"val4189", QStringLiteral("Nyeri perut")},
        {"mark4190", V}, {"mark4191", std::nullopt}, {"mark4197", std::nullopt}, {"mark4201", std::nullopt},
        {"mark4198", V}, {"val4198", std::nullopt}, {"mark4199", V}, {"val4199", QStringLiteral("Udang")},
        {"tgl4192", QStringLiteral("05 - 03 - 2024")}, {"jam4192", QStringLiteral("14:07:09")},
        {"txt4824", V}, {"txt4840", QStringLiteral("06-03-2024")}, {"txt4858", QStringLiteral("terakhir")},
    });
    const QString everything = allText(window(QStringLiteral("frmCetakEmrAsesmenMedisGadar")));
    EXPECT_FALSE(everything.contains(QStringLiteral("di luar"))) << "unlisted fields stay unprinted";
    EXPECT_FALSE(everything.contains(QStringLiteral("16:45"))) << "a datetime of 4824 to 4858 prints no time";
}

TEST_F(FieldRules, AMarkValueThatIsNoNumberHidesTheMarkAndIsLogged)
{
    const QString nocm = QStringLiteral("14000002");
    const QString emr = fillForm(nocm, {{4190, "checkbox", "ya"}, {4189, "textarea", "tetap tercetak"}}, Filled{.form = 146});
    const std::string reply = print(form("frmCetakEmrAsesmenMedisGadar"), {nocm, emr});
    EXPECT_EQ(reply, R"x({"Status":"ok"})x");
    EXPECT_TRUE(logged(QStringLiteral("a mark value that is no number (field 4190)"))) << env.log().toStdString();
    expectShows("frmCetakEmrAsesmenMedisGadar", {{"mark4190", std::nullopt}, {"val4189", QStringLiteral("tetap tercetak")}});
}

TEST_F(FieldRules, TriageTimeComesFromItsOwnFieldAndSixFieldsNeverPrint)
{
    const QString nocm = QStringLiteral("14000002");
    const QString emr = fillForm(nocm, {
        {21003521, "datetime", "2024-03-05 02:15:40"}, {140310, "datetime", "2024-03-05 09:30:00"},
        {21003565, "textarea", "skor rahasia"}, {21003570, "checkbox", "1"}, {21003571, "textarea", "sesudahnya"},
        {15247, "textarea", "juga dicetak"}, {140302, "textarea", kNull},
    }, Filled{.form = 21045});
    print(form("frmCetakEmrTriasePengkajianIGD"), {nocm, emr});
    expectShows("frmCetakEmrTriasePengkajianIGD", {
        {"txt21003521", QStringLiteral("05-03-2024")}, {"txtJam", QStringLiteral("02:15:40")},
        {"txt140310", QStringLiteral("05-03-2024")}, {"txt140302", std::nullopt},
    });
    const QString everything = allText(window(QStringLiteral("frmCetakEmrTriasePengkajianIGD")));
    EXPECT_FALSE(everything.contains(QStringLiteral("skor rahasia")));
    // the triage design has no object for 15247 nor 21003571: their values go to the overflow list
    EXPECT_TRUE(everything.contains(QStringLiteral("Isian 15247: juga dicetak")));
    EXPECT_TRUE(everything.contains(QStringLiteral("Isian 21003571: sesudahnya")));
}

TEST_F(FieldRules, NeonatalAssessmentTakesTheFirstEntryOfItsTable)
{
    const QString nocm = QStringLiteral("14000003");
    const QString at = QStringLiteral("2024-03-05 14:07:09");
    const QString emr = fillForm(nocm, {
        {4999, "textarea", "di bawah 5000"}, {5000, "textarea", "x5000"}, {15247, "textarea", "x15247"},
        {15691, "textarea", "x15691"}, {15692, "textarea", "di atas 15691"},
        {21003149, "textarea", "x21003149"}, {21009267, "textarea", "x21009267"},
        {21003155, "textarea", "x21003155"}, {21003157, "textarea", "x21003157"}, {21003158, "textarea", "di antara"},
        {21003159, "textarea", "di antara juga"}, {21003160, "textarea", "x21003160"}, {21003276, "textarea", "x21003276"},
        {21003408, "textarea", at}, {21003411, "checkbox", at},
        {21009232, "datetime", at}, {21009264, "datetime", at}, {21009240, "textarea", "x21009240"},
        {21009241, "checkbox", "1"},
        {21003003, "datetime", at}, {21002574, "textarea", at},
        {140408, "datetime", at}, {140401, "time", at},
    }, Filled{.form = 21037});
    print(form("frmCetakEmrAsesmenAwalRINeonatus"), {nocm, emr});
    const QString minute = QStringLiteral("05-03-2024 14:07");
    const QString date = QStringLiteral("05-03-2024");
    expectShows("frmCetakEmrAsesmenAwalRINeonatus", {
        {"txt21003408", minute}, {"txt21003411", minute}, {"txt21009232", minute}, {"txt21009264", minute},
        {"txt21003003", date}, {"txt21003003jam", QStringLiteral("14:07:09")}, {"txt21002574", date},
        {"txt21002574jam", QStringLiteral("14:07:09")}, {"txt140408", date}, {"txt140401", QStringLiteral("14:07:09")},
    });
    const QString everything = allText(window(QStringLiteral("frmCetakEmrAsesmenAwalRINeonatus")));
    for (const char *never : {"x5000", "x15247", "x15691", "x21003149", "x21009267", "x21003155", "x21003157", "x21003160",
                              "x21003276", "x21009240"})
        EXPECT_FALSE(everything.contains(QLatin1String(never))) << never;
    for (const char *overflow : {"di bawah 5000", "di atas 15691", "Isian 21003158: di antara", "Isian 21003159: di antara juga"})
        EXPECT_TRUE(everything.contains(QLatin1String(overflow))) << overflow;
    EXPECT_FALSE(everything.contains(QStringLiteral("Isian 21009241"))) << "other types of 21009232 to 21009264 pass over";
}

TEST_F(FieldRules, AdmissionRequestLetterNamesObjectsByNourut)
{
    const QString nocm = QStringLiteral("14000001");
    const QString emr = fillForm(nocm, {
        {140901, "checkbox", "", QString(), 1},
        {140902, "combobox", "3~Ruang Mawar", QString(), 2},
        {140905, "datetime", "2024-03-05 14:07:09", QString(), 5},
        {140913, "datetime", "2024-03-05 14:07:09", QString(), 13},
        {140912, "textarea", "disetujui", QString(), 12},
        {140911, "time", "2024-03-05 14:07:09", QString(), 11},
    }, Filled{.form = 224});
    print(form("frmCetakSuratPermintaanRawatInap"), {nocm, emr});
    expectShows("frmCetakSuratPermintaanRawatInap", {
        {"tx1", QStringLiteral("V")}, {"tx2", QStringLiteral("Ruang Mawar")}, {"tx5", QStringLiteral("05-03-2024")},
        {"txtTanggalJam", QStringLiteral("05-03-2024 14:07")}, {"tx13", std::nullopt},
        {"txtCentang", QStringLiteral("V")}, {"tx12", QStringLiteral("disetujui")},
        {"tx11", QStringLiteral("2024-03-05 14:07:09")},
    });
}

TEST_F(FieldRules, AdmissionRequestLetterFieldTwelveAsCheckboxOnlyTicksItself)
{
    const QString nocm = QStringLiteral("14000001");
    const QString emr = fillForm(nocm, {{140912, "checkbox", "0", QString(), 12}}, Filled{.form = 224});
    print(form("frmCetakSuratPermintaanRawatInap"), {nocm, emr});
    expectShows("frmCetakSuratPermintaanRawatInap", {{"tx12", QStringLiteral("V")}, {"txtCentang", std::nullopt}});
}

// A field sent to the overflow list on purpose prints there as "caption: value" even beside an object
// of its name, in the section its rule names; an empty value lists nothing.
TEST_F(FieldRules, AnOverflowRuleListsTheValueInItsSection)
{
    const FormDescription d = description(QStringLiteral(
        R"({"fieldRules": [{"ids": [149101], "writes": ["overflow"]}, {"ids": [149102, 149103], "section": "Section2", "writes": ["overflow"]}]})"));
    const QString emr = fillForm(QStringLiteral("14900001"), {{149101, "textarea", "di daftar", QStringLiteral("Catatan")},
                                                                {149102, "textarea", "di bagian dua", QStringLiteral("Lain")},
                                                                {149103, "textarea", ""}});
    EXPECT_EQ(print(d, {QStringLiteral("14900001"), emr}), R"x({"Status":"ok"})x");
    expectShows("frmTestForm", {{"txt149101", std::nullopt}, {"txt149102", std::nullopt},
                                {"txtOverflowSection1", QStringLiteral("Catatan: di daftar")},
                                {"txtOverflowSection2", QStringLiteral("Lain: di bagian dua")}});
}

} // namespace

} // namespace tallyhost::test
