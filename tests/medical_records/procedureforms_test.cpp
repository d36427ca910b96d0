// The procedure forms: the operation report headed by the registration its request names, which must
// be this patient's; the surgical time-out's, the special drug request's and the hemodialysis report's
// signers, each picture on its own; the drug request's and the transfusion record's struck-through
// options; the specialty forms' maximised windows.

#include "medrectest.h"
#include "pdfgeometry.h"

#include "core/koneksi.h"
#include "platform/printer.h"
#include "platform/report/report.h"

#include <QFileInfo>

namespace tallyhost::test {

using namespace medical_records;

namespace {

const QVariant kNull;

class ProcedureForms : public ServedMedicalRecordsTest {
protected:
    std::string operationReport(const char *nocm, const char *registration, const QList<Value> &rows, const QString &view = QStringLiteral("preview"))
    {
        const QString emr = fillForm(QLatin1String(nocm), rows, Filled{.form = 210029});
        return print(form("frmCetakLaporanOperasi"), {.nocm = QLatin1String(nocm), .emr = emr, .registration = QLatin1String(registration)}, view);
    }
};

TEST_F(ProcedureForms, TheOperationReportIsHeadedByThisPatientsRegistrationWithTheAgeAtIt)
{
    struct Case {
        const char *nocm;
        const char *registration;
        const char *name;
        const char *age;
    };
    const Case cases[] = {
        {"22000001", "2405070001", "Agus Setiawan", "34 Th 0 Bln 5 Hr "},
        {"21000001", "2405100001", "Hendra Wijaya", "34 Th 2 Bln 5 Hr "},
        {"21000001", " 2405100001 ", "Hendra Wijaya", "34 Th 2 Bln 5 Hr "}, // as the form stored it, blanks around it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.registration);
        EXPECT_EQ(operationReport(c.nocm, c.registration,
                                  {{222913, "textarea", "Uraian"}, {222907, "combobox", "7~Elective~x"}, {222912, "checkboxtextbox", "Apendiks"},
                                   {222901, "datetime", "2023-05-17 14:30:00"}, {222902, "time", "2023-05-17 14:30:00"},
                                   {15247, "textarea", "FRM-OPERASI"}}),
                  R"x({"Status":"ok"})x");
        printing::PrintWindow *w = window(QStringLiteral("frmCetakLaporanOperasi"));
        EXPECT_EQ(shown(w, QStringLiteral("fldnocm")), QLatin1String(c.nocm));
        EXPECT_EQ(shown(w, QStringLiteral("fldnamapasien")), QLatin1String(c.name));
        EXPECT_EQ(shown(w, QStringLiteral("fldumur")), QLatin1String(c.age)); // ending in the blank after "Hr"
        EXPECT_EQ(shown(w, QStringLiteral("txt222907")), QStringLiteral("Elective"));
        EXPECT_EQ(shown(w, QStringLiteral("txt2229121")), QStringLiteral("V"));
        EXPECT_EQ(shown(w, QStringLiteral("txt222912")), QStringLiteral("Apendiks"));
        EXPECT_EQ(shown(w, QStringLiteral("txt222901")), QStringLiteral("17-05-2023"));
        EXPECT_EQ(shown(w, QStringLiteral("txt222902")), QStringLiteral("14:30:00"));
        EXPECT_FALSE(allText(w).contains(QStringLiteral("FRM-OPERASI")));
    }
}

TEST_F(ProcedureForms, AnotherPatientsOrAnUnknownRegistrationPrintsNothing)
{
    // another patient's, one that no registration carries, none at all
    for (const char *registration : {"2305140002", "9999999999", ""}) {
        SCOPED_TRACE(registration);
        EXPECT_EQ(operationReport("21000001", registration, {{222913, "textarea", "Uraian"}}, QStringLiteral("false")),
                  R"x({"Status":"ok","Error":"frmCetakLaporanOperasi (form 210029): the registration the request names is not this patient's"})x");
        EXPECT_TRUE(printer->jobs().isEmpty());
    }
}

TEST_F(ProcedureForms, TheOperationReportsSignerWritesTheLicenceOrADash)
{
    struct Case {
        const char *signer;
        bool picture;
        std::optional<QString> licence;
    };
    const Case cases[] = {
        {"210001~dr. Arif Rahman, Sp.PD", true, QStringLiteral("503/SIP/210001/2024")},
        {"210003~Ns. Rudi Hartono, S.Kep", true, QStringLiteral("-")}, // a picture, no licence number
        {"210004~Ns. Wulan Sari, S.Kep", false, std::nullopt},        // no picture: the row's own text only
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.signer);
        EXPECT_EQ(operationReport("21000001", "2405100001", {{21020034, "combobox", c.signer}}), R"x({"Status":"ok"})x");
        printing::PrintWindow *w = window(QStringLiteral("frmCetakLaporanOperasi"));
        EXPECT_EQ(hasPicture(w, QStringLiteral("picTtd21020034")), c.picture);
        EXPECT_EQ(shown(w, QStringLiteral("sip21020034")), c.licence);
        EXPECT_EQ(shown(w, QStringLiteral("txt21020034")), QString::fromUtf8(c.signer).section(QLatin1Char('~'), 1));
    }
}

TEST_F(ProcedureForms, TheTimeOutShowsEachSignersPictureOnItsOwn)
{
    struct Case {
        const char *operatorSigner; // field 1901301053, whose picture loads first
        const char *nurse;          // field 1901301052
        bool operatorPicture;
        bool nursePicture;
    };
    const Case cases[] = {
        {"210001~dr. Arif", "210003~Ns. Rudi", true, true},
        {"210004~Ns. Wulan", "210003~Ns. Rudi", false, true}, // a missing first picture hides nothing
        {"210001~dr. Arif", "210004~Ns. Wulan", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operatorSigner);
        const QString emr = fillForm(QStringLiteral("21000001"),
                                     {{1901301053, "combobox", QLatin1String(c.operatorSigner)}, {1901301052, "combobox", QLatin1String(c.nurse)}},
                                     Filled{.form = 210271});
        EXPECT_EQ(print(form("frmCetakEmrTimeout"), {QStringLiteral("21000001"), emr}), R"x({"Status":"ok"})x");
        printing::PrintWindow *w = window(QStringLiteral("frmCetakEmrTimeout"));
        EXPECT_EQ(hasPicture(w, QStringLiteral("picTtd1901301053")), c.operatorPicture);
        EXPECT_EQ(hasPicture(w, QStringLiteral("picTtd1901301052")), c.nursePicture);
    }
    // the licence numbers stand under their signers, as on the consultation forms
    EXPECT_EQ(shown(window(QStringLiteral("frmCetakEmrTimeout")), QStringLiteral("sip1901301053")), QStringLiteral("503/SIP/210001/2024"));
}

TEST_F(ProcedureForms, TheSpecialDrugRequestStrikesItsTwoOptionsAndLicencesItsThirdSigner)
{
    const QString emr = fillForm(QStringLiteral("21000001"),
                                 {{22040568, "checkbox", "1"}, {22040569, "checkbox", "1"}, {22040570, "checkbox", "0"}, {22040571, "checkbox", "1"},
                                  {222411, "datetime", "2024-02-05 08:30:00"}, {222416, "time", "2024-02-05 08:30:00"},
                                  {22040611, "combobox", "210004~Ns. Wulan"}, {22040612, "combobox", "210003~Ns. Rudi"},
                                  {22040613, "combobox", "210005~dr. Bambang"}},
                                 Filled{.form = 210241});
    EXPECT_EQ(print(form("frmCetakEmrPermohonanObatKhusus"), {QStringLiteral("21000001"), emr}), R"x({"Status":"ok"})x");
    printing::PrintWindow *w = window(QStringLiteral("frmCetakEmrPermohonanObatKhusus"));
    EXPECT_EQ(shown(w, QStringLiteral("fldnamapasien")), QStringLiteral("Hendra Wijaya"));
    // a ticked option keeps its own text, struck through; the fields beside the range get "V"
    EXPECT_TRUE(struck(w, QStringLiteral("txt22040569")));
    EXPECT_EQ(shown(w, QStringLiteral("txt22040569")), QStringLiteral("Obat formularium"));
    EXPECT_FALSE(struck(w, QStringLiteral("txt22040570")));
    EXPECT_EQ(shown(w, QStringLiteral("txt22040568")), QStringLiteral("V"));
    EXPECT_EQ(shown(w, QStringLiteral("txt22040571")), QStringLiteral("V"));
    EXPECT_EQ(shown(w, QStringLiteral("txt222411")), QStringLiteral("05 - 02 - 2024"));
    EXPECT_EQ(shown(w, QStringLiteral("txt222416")), QStringLiteral("08:30:00"));
    // the first signer has no picture: the other two show all the same; only the third has a licence
    EXPECT_FALSE(hasPicture(w, QStringLiteral("picTtd22040611")));
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd22040612")));
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd22040613")));
    EXPECT_EQ(shown(w, QStringLiteral("sip22040613")), QStringLiteral("503/SIP/210005/2022"));
    EXPECT_FALSE(allText(w).contains(QStringLiteral("SIPP"))) << "the first two signers print no licence";
}

TEST_F(ProcedureForms, TheHemodialysisReportHasOneHeaderAndTheStartsTime)
{
    const QString emr = fillForm(QStringLiteral("21000001"),
                                 {{22040898, "datetime", "2024-03-05 14:07:33"}, {222372, "datetime", "2024-03-05 14:07:33"},
                                  {21021442, "combobox", "210004~Ns. Wulan"}, {21021443, "combobox", "210005~dr. Bambang"}},
                                 Filled{.form = 210036, .registration = QStringLiteral(" 2405100001 ")});
    EXPECT_EQ(print(form("frmCetakLaporanHemodialisa"), {QStringLiteral("21000001"), emr}), R"x({"Status":"ok"})x");
    printing::PrintWindow *w = window(QStringLiteral("frmCetakLaporanHemodialisa"));
    // the registration as the form stored it, blanks around it; of its two visits to the last room the
    // first by key gives the class
    EXPECT_EQ(shown(w, QStringLiteral("fldnamakelas")), QStringLiteral("Kelas II"));
    EXPECT_EQ(shown(w, QStringLiteral("fldjk")), QStringLiteral("(L)"));
    EXPECT_EQ(shown(w, QStringLiteral("fldtgllahir")), QStringLiteral("05 - 03 - 1990"));
    EXPECT_EQ(shown(w, QStringLiteral("txt22040898")), QStringLiteral("05-03-2024"));
    EXPECT_EQ(shown(w, QStringLiteral("txt22040898jam")), QStringLiteral("14:07:33"));
    EXPECT_EQ(shown(w, QStringLiteral("txt222372")), QStringLiteral("05-03-2024"));
    EXPECT_FALSE(hasPicture(w, QStringLiteral("picTtd21021442")));
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd21021443"))) << "a missing first picture hides nothing";
    EXPECT_EQ(shown(w, QStringLiteral("sip21021443")), QStringLiteral("503/SIP/210005/2022"));
}

TEST_F(ProcedureForms, TheSpecialtyFormsOpenMaximisedWithDatesAloneAndEachSignersPicture)
{
    struct Case {
        const char *window;
        int formId;
        qint64 dateField;
        std::vector<qint64> signers; // the first has no picture; the others show all the same
        bool licence;                // each signer with a picture gets "sip<id>"
        const char *dated = "04-03-2021";
    };
    const Case cases[] = {
        {"frmCetakEmrFormulirKriteriaMasukICCU", 2103036, 223601, {1902335740}, false},
        {"frmCetakEmrSkriningGiziMNA", 2102937, 223701, {1902304289}, false},
        {"frmCetakEmrFormulirKonsultasiRanap", 210149, 212901, {22034906, 22034923}, true},
        {"frmCetakEmrRencanaPemulanganPasien", 210035, 223501, {22034906, 22034923}, true},
        {"frmCetakEmrSignIn", 210264, 226401, {1902344461, 1902344462, 1902344463}, false},
        {"frmCetakEmrSignOut", 1902343801, 228001, {1902344495, 1902344496}, true},
        {"frmCetakEmrRujukKeRumahSakitLain", 210259, 225908, {1902314080, 1902314081, 1902314082, 1902314083}, false},
        // the template's own members: the date with its time to the second
        {"frmCetakEmrAsesmenMedisAwalKeperawatanRawatJalanJiwa", 210067, 226701, {1902335455, 21008394}, false, "04-03-2021 10:11:12"},
        {"frmCetakEmrAsesmenMedisAwalKeperawatanRawatJalanKebidanan", 2103038, 223801, {1902336158, 1902336148}, false, "04-03-2021 10:11:12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        QList<Value> rows{{c.dateField, "datetime", "2021-03-04 10:11:12"}};
        for (size_t i = 0; i < c.signers.size(); ++i)
            rows << Value{c.signers[i], "combobox", i == 0 ? QStringLiteral("210004~Ns. Wulan") : QStringLiteral("210005~dr. Bambang")};
        const QString emr = fillForm(QStringLiteral("21000001"), rows, Filled{.form = c.formId, .registration = QStringLiteral("2405100001")});
        EXPECT_EQ(print(form(c.window), {QStringLiteral("21000001"), emr}), R"x({"Status":"ok"})x");
        printing::PrintWindow *w = window(QLatin1String(c.window));
        EXPECT_TRUE(w->isMaximized());
        EXPECT_EQ(shown(w, QStringLiteral("txt%1").arg(c.dateField)), QLatin1String(c.dated));
        EXPECT_EQ(shown(w, QStringLiteral("fldnamapasien")), QStringLiteral("Hendra Wijaya"));
        for (size_t i = 0; i < c.signers.size(); ++i) {
            const qint64 id = c.signers[i];
            EXPECT_EQ(hasPicture(w, QStringLiteral("picTtd%1").arg(id)), i > 0) << id;
            EXPECT_EQ(shown(w, QStringLiteral("sip%1").arg(id)),
                      c.licence && i > 0 ? std::optional<QString>(QStringLiteral("503/SIP/210005/2022")) : std::nullopt)
                << id;
        }
    }
}

TEST_F(ProcedureForms, TheReferralWritesItsTwoTimesUnderThePatientsOwnRegistration)
{
    struct Case {
        const char *nocm;
        const char *registration;
        std::optional<QString> room;
    };
    const Case cases[] = {
        {"21000001", " 2405100001 ", QStringLiteral("Ruang Mawar")},
        {"21000005", "2405100001", std::nullopt}, // another patient's registration joins nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nocm);
        const QString emr = fillForm(QLatin1String(c.nocm),
                                     {{22040898, "datetime", "2021-03-04 10:11:12"}, {22040922, "datetime", "2021-03-04 11:00:00"},
                                      {225908, "datetime", "2021-03-04 10:11:12"}},
                                     Filled{.form = 210259, .registration = QLatin1String(c.registration)});
        EXPECT_EQ(print(form("frmCetakEmrRujukKeRumahSakitLain"), {QLatin1String(c.nocm), emr}), R"x({"Status":"ok"})x");
        printing::PrintWindow *w = window(QStringLiteral("frmCetakEmrRujukKeRumahSakitLain"));
        EXPECT_EQ(shown(w, QStringLiteral("txt22040898")), QStringLiteral("04-03-2021"));
        EXPECT_EQ(shown(w, QStringLiteral("txt22040898jam")), QStringLiteral("10:11:12"));
        EXPECT_EQ(shown(w, QStringLiteral("txt22040922jam")), QStringLiteral("11:00:00"));
        EXPECT_EQ(shown(w, QStringLiteral("txt225908")), QStringLiteral("04-03-2021"));
        EXPECT_EQ(shown(w, QStringLiteral("fldnamaruangan")), c.room.value_or(QStringLiteral("-")));
    }
    EXPECT_EQ(shown(window(QStringLiteral("frmCetakEmrRujukKeRumahSakitLain")), QStringLiteral("fldjk")), QStringLiteral("Perempuan"));
}

TEST_F(ProcedureForms, TheAssessmentsShowThePicturesOfTheFieldsTheirWindowsSave)
{
    struct Case {
        const char *window;
        int formId;
        qint64 dateField;
        qint64 first, second; // the pictures in the design's order
    };
    const Case cases[] = {
        {"frmCetakEmrAsesmenAwalMedisRawatJalanJiwa", 210148, 224801, 22034890, 22034891},
        {"frmCetakEmrAsesmenAwalMedisObsetriGInekologi", 210059, 220591, 21032821, 21032822},
        {"frmCetakEmrAsesmenMedisAwalKeperawatanRJ", 196, 221961, 21030429, 21030430},
        {"frmCetakEmrAsesmenMedisUlangKeperawatanRawatJalanJiwa", 2103039, 223901, 1902336148, 1902336158},
        {"frmCetakEmrAsesmenUlangKeperawatanRajalAnak", 2103040, 224001, 21032821, 21032822},
        {"frmCetakEmrAsesmenMedisPasienDialisis", 210011, 220111, 21032821, 21032822},
        {"frmCetakEmrAsesmenMedisEswl", 21032, 223201, 21032821, 21032822},
        {"frmCetakEmrAsesmenMedisAwalKeperawatanMedikalBedah", 210037, 220371, 21030430, 21030429},
        {"frmCetakEmrAsesmenAwalMedisRawatJalanAnak", 21036, 220361, 21002571, 21002560}, // the first two of five
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        // the first signer has no picture: the second shows all the same
        const QString emr = fillForm(QStringLiteral("21000001"),
                                     {{c.dateField, "datetime", "2021-03-04 10:11:12"}, {c.first, "combobox", "210004~Ns. Wulan"},
                                      {c.second, "combobox", "210005~dr. Bambang"}, {15247, "textarea", "KODE-INTERNAL"}},
                                     Filled{.form = c.formId});
        EXPECT_EQ(print(form(c.window), {QStringLiteral("21000001"), emr}), R"x({"Status":"ok"})x");
        printing::PrintWindow *w = window(QLatin1String(c.window));
        EXPECT_FALSE(w->isMaximized());
        EXPECT_EQ(shown(w, QStringLiteral("txt%1").arg(c.dateField)), QStringLiteral("04-03-2021 10:11:12"));
        EXPECT_EQ(shown(w, QStringLiteral("fldjk")), QStringLiteral("L"));
        EXPECT_EQ(shown(w, QStringLiteral("txt%1").arg(c.first)), QStringLiteral("Ns. Wulan"));
        EXPECT_FALSE(hasPicture(w, QStringLiteral("picTtd%1").arg(c.first)));
        EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd%1").arg(c.second)));
        EXPECT_FALSE(allText(w).contains(QStringLiteral("KODE-INTERNAL")));
        EXPECT_FALSE(allText(w).contains(QStringLiteral("503/SIP/"))) << "no licence numbers";
    }
}

TEST_F(ProcedureForms, TheChildNutritionFollowUpShowsItsDietitianAlone)
{
    const QString emr = fillForm(QStringLiteral("21000006"),
                                 {{222841, "datetime", "2024-03-05 14:07:33"}, {1902302019, "combobox", "210001~dr. Arif"},
                                  {1902303401, "combobox", "210006~Bidan Ratna"}},
                                 Filled{.form = 210284});
    EXPECT_EQ(print(form("frmCetakEmrSkriningGiziAnakLanjut"), {QStringLiteral("21000006"), emr}), R"x({"Status":"ok"})x");
    printing::PrintWindow *w = window(QStringLiteral("frmCetakEmrSkriningGiziAnakLanjut"));
    EXPECT_EQ(shown(w, QStringLiteral("txt222841")), QStringLiteral("05-03-2024"));
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd1902303401")));
    // a signer field of the admission reconciliation writes no picture file here
    EXPECT_FALSE(QFileInfo::exists(signatureFile(QStringLiteral("pic1902302019"))));
    EXPECT_EQ(shown(w, QStringLiteral("fldjk")), std::nullopt);
}

TEST_F(ProcedureForms, ThePathologyRequestsShowThePatientsPhoneAndTheSignersLicence)
{
    struct Case {
        const char *window;
        int formId;
        const char *nocm;
        qint64 dateField, signer;
        const char *signerValue;
        const char *sex, *licence;
    };
    const Case cases[] = {
        {"frmCetakEmrPemeriksaanHispatologi", 210242, "21000001", 224201, 22040647, "210001~dr. Arif", "Laki-Laki", "503/SIP/210001/2024"},
        {"frmCetakEmrPemeriksaanSitologi", 210243, "21000003", 224301, 22040693, "210003~Ns. Rudi", "Perempuan", "-"}, // no licence number
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        const QString emr = fillForm(QLatin1String(c.nocm), {{c.dateField, "datetime", "2024-03-05 14:30:00"}, {c.signer, "combobox", QLatin1String(c.signerValue)}},
                                     Filled{.form = c.formId});
        EXPECT_EQ(print(form(c.window), {QLatin1String(c.nocm), emr}), R"x({"Status":"ok"})x");
        printing::PrintWindow *w = window(QLatin1String(c.window));
        EXPECT_EQ(shown(w, QStringLiteral("txt%1").arg(c.dateField)), QStringLiteral("05-03-2024"));
        EXPECT_EQ(shown(w, QStringLiteral("fldjk")), QLatin1String(c.sex));
        EXPECT_EQ(shown(w, QStringLiteral("fldsuku")), QStringLiteral("Sunda"));
        EXPECT_EQ(shown(w, QStringLiteral("txtNamaRS")), QStringLiteral("Rumah Sakit Umum Daerah Sehat Sentosa"));
        EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd%1").arg(c.signer)));
        EXPECT_EQ(shown(w, QStringLiteral("sip%1").arg(c.signer)), QLatin1String(c.licence));
    }
    EXPECT_EQ(shown(window(QStringLiteral("frmCetakEmrPemeriksaanSitologi")), QStringLiteral("fldnotelepon")), QStringLiteral("-"))
        << "a patient without a phone number";
}

TEST_F(ProcedureForms, TheReconciliationsAndTheLithotripsyChecklistShowEachSignersPicture)
{
    struct Case {
        const char *window;
        int formId;
        qint64 dateField;
        std::vector<qint64> signers; // the first has no picture; the others show all the same
        bool licence;
    };
    const Case cases[] = {
        {"frmCetakEmrRekonsiliasiObatAdmisi", 210293, 229311,
         {1902302019, 1902302030, 1902302041, 1902302052, 1902302063, 1902302074, 1902302085, 1902302087}, false},
        {"frmCetakEmrRekonsiliasiObatTransfer", 210292, 229211, {1902302222}, true},
        {"frmCetakEmrRekonsiliasiObatPulang", 210291, 229111, {1902302148}, true},
        {"frmCetakEmrDaftarTIlikPasienTindakanESWL", 21072, 221071, {21009893, 21009894}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        QList<Value> rows{{c.dateField, "datetime", "2024-03-05 14:30:00"}};
        for (size_t i = 0; i < c.signers.size(); ++i)
            rows << Value{c.signers[i], "combobox", i == 0 && c.signers.size() > 1 ? QStringLiteral("210004~Ns. Wulan") : QStringLiteral("210005~dr. Bambang")};
        const QString emr = fillForm(QStringLiteral("21000001"), rows, Filled{.form = c.formId});
        EXPECT_EQ(print(form(c.window), {QStringLiteral("21000001"), emr}), R"x({"Status":"ok"})x");
        printing::PrintWindow *w = window(QLatin1String(c.window));
        EXPECT_EQ(shown(w, QStringLiteral("txt%1").arg(c.dateField)), QStringLiteral("05-03-2024"));
        for (size_t i = 0; i < c.signers.size(); ++i)
            EXPECT_EQ(hasPicture(w, QStringLiteral("picTtd%1").arg(c.signers[i])), i > 0 || c.signers.size() == 1) << c.signers[i];
        if (c.licence)
            EXPECT_EQ(shown(w, QStringLiteral("sip%1").arg(c.signers[0])), QStringLiteral("503/SIP/210005/2022"));
        else
            EXPECT_FALSE(allText(w).contains(QStringLiteral("503/SIP/")));
    }
    EXPECT_EQ(shown(window(QStringLiteral("frmCetakEmrDaftarTIlikPasienTindakanESWL")), QStringLiteral("fldalamatlengkap")),
              QStringLiteral("Jl. Anggrek No. 12 RT 02 RW 07"));
}

TEST_F(ProcedureForms, TheProgrammeHeaderIsOneRegistrationTheFormsOwnOrTheLatest)
{
    struct Case {
        QVariant registration;
        const char *shows;
    };
    const Case cases[] = {
        {QStringLiteral("2402010002"), "2402010002"},  // the form's own, of the patient's three
        {QStringLiteral(" 2405070001 "), "2405070001"}, // as stored, blanks around it
        {QStringLiteral("2405100001"), "2406010003"},  // another patient's: the latest
        {QVariant(), "2406010003"},                    // none: the latest
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shows);
        const QString emr = fillForm(QStringLiteral("22000001"), {{222851, "datetime", "2024-03-05 14:30:00"}},
                                     Filled{.form = 210285, .registration = c.registration});
        EXPECT_EQ(print(form("frmCetakEmrLayananPITC"), {QStringLiteral("22000001"), emr}), R"x({"Status":"ok"})x");
        printing::PrintWindow *w = window(QStringLiteral("frmCetakEmrLayananPITC"));
        EXPECT_EQ(shown(w, QStringLiteral("fldnoregistrasi")), QLatin1String(c.shows));
        EXPECT_EQ(shown(w, QStringLiteral("txt222851")), QStringLiteral("05-03-2024"));
        EXPECT_EQ(w->reports().first()->pages().pages().size(), 1) << "one header record";
    }
}

TEST_F(ProcedureForms, TheProgrammeFormsShowTheirSignersWithLicencesAndTheirOwnColumns)
{
    struct Case {
        const char *window;
        int formId;
        std::vector<std::pair<const char *, const char *>> shows;
    };
    const Case cases[] = {
        {"frmCetakEmrLayananPITC", 210285, {{"fldjk", "Laki-Laki"}, {"fldpekerjaan", "Karyawan Swasta"}}},
        {"frmCetakEmrFormulirPPIA", 210288, {{"fldnamaibu", "Aminah"}, {"fldprovinsi", "-"}, {"fldnamakotakabupaten", "Sukamaju"}}},
        {"frmCetakEmrFormulirIMS", 210286, {{"fldjk", "L"}, {"fldnamapasien2", "Hendra Wijaya"}}},
        {"frmCetakEmrIkhtisarPerawatan", 210289, {{"fldumur", "34 Th "}, {"fldnohp", "0857-2100-0001"}, {"fldnoidentitas", "3204010503900001"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        const QString emr = fillForm(QStringLiteral("21000001"),
                                     {{22034906, "combobox", "210004~Ns. Wulan"}, {22034923, "combobox", "210005~dr. Bambang"}},
                                     Filled{.form = c.formId, .registration = QStringLiteral("2405100001")});
        EXPECT_EQ(print(form(c.window), {QStringLiteral("21000001"), emr}), R"x({"Status":"ok"})x");
        printing::PrintWindow *w = window(QLatin1String(c.window));
        for (const auto &[object, text] : c.shows)
            EXPECT_EQ(shown(w, QLatin1String(object)), QLatin1String(text)) << object;
        EXPECT_FALSE(hasPicture(w, QStringLiteral("picTtd22034906")));
        EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd22034923"))) << "the pictures of the fields the window saves";
        EXPECT_EQ(shown(w, QStringLiteral("sip22034923")), QStringLiteral("503/SIP/210005/2022"));
    }
}

TEST_F(ProcedureForms, ThePreSurgeryAssessmentSkipsNoFieldAndShowsTheSecondSignerFirst)
{
    const QString emr = fillForm(QStringLiteral("21000001"),
                                 {{15247, "textarea", "FRM-PRABEDAH"}, {220051, "datetime", "2023-07-04 13:45:00"},
                                  {21021710, "combobox", "210002~dr. Maya"}, {1902335771, "combobox", "210004~Ns. Wulan"}},
                                 Filled{.form = 210005, .registration = QStringLiteral("2405100001")});
    EXPECT_EQ(print(form("frmCetakEmrAsesmenPrabedahh"), {QStringLiteral("21000001"), emr}), R"x({"Status":"ok"})x");
    printing::PrintWindow *w = window(QStringLiteral("frmCetakEmrAsesmenPrabedahh"));
    EXPECT_EQ(shown(w, QStringLiteral("txt15247")), QStringLiteral("FRM-PRABEDAH"));
    EXPECT_EQ(shown(w, QStringLiteral("txt220051")), QStringLiteral("04-07-2023"));
    EXPECT_EQ(shown(w, QStringLiteral("fldjk")), QStringLiteral("L"));
    EXPECT_EQ(shown(w, QStringLiteral("txtNamaRS")), QStringLiteral("Rumah Sakit Umum Daerah Sehat Sentosa"));
    EXPECT_FALSE(hasPicture(w, QStringLiteral("picTtd1902335771")));
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd21021710"))) << "a missing first picture hides nothing";
}

TEST_F(ProcedureForms, CounsellingAndPartnerNotificationShowThePicturesTheirWindowsSave)
{
    const QString counselling = fillForm(QStringLiteral("22000001"),
                                         {{22040898, "datetime", "2024-03-05 14:30:00"}, {22040922, "datetime", "2024-03-05 15:10:00"},
                                          {222872, "datetime", "2024-03-05 15:15:00"}, {1902301998, "combobox", "210003~Ns. Rudi"}},
                                         Filled{.form = 210287});
    EXPECT_EQ(print(form("frmCetakEmrFormulirKonselingHIV"), {QStringLiteral("22000001"), counselling}), R"x({"Status":"ok"})x");
    printing::PrintWindow *w = window(QStringLiteral("frmCetakEmrFormulirKonselingHIV"));
    EXPECT_EQ(shown(w, QStringLiteral("txt22040898")), QStringLiteral("05-03-2024"));
    EXPECT_EQ(shown(w, QStringLiteral("txt22040898jam")), QStringLiteral("14:30:00"));
    EXPECT_EQ(shown(w, QStringLiteral("txt22040922jam")), QStringLiteral("15:10:00"));
    EXPECT_EQ(shown(w, QStringLiteral("txt222872")), QStringLiteral("05-03-2024"));
    EXPECT_EQ(shown(w, QStringLiteral("fldjk")), QStringLiteral("L"));
    EXPECT_EQ(shown(w, QStringLiteral("fldnoregistrasi")), QStringLiteral("2406010003")) << "no registration of its own: the latest";
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd1902301998")));

    const QString notification = fillForm(QStringLiteral("21000001"),
                                          {{229001, "datetime", "2024-03-05 14:30:00"}, {22034906, "combobox", "210004~Ns. Wulan"},
                                           {22034923, "combobox", "210005~dr. Bambang"}},
                                          Filled{.form = 210290});
    EXPECT_EQ(print(form("frmCetakEmrNotifikasiPasangan"), {QStringLiteral("21000001"), notification}), R"x({"Status":"ok"})x");
    w = window(QStringLiteral("frmCetakEmrNotifikasiPasangan"));
    EXPECT_EQ(shown(w, QStringLiteral("txt229001")), QStringLiteral("05-03-2024"));
    EXPECT_EQ(shown(w, QStringLiteral("fldjk")), QStringLiteral("L"));
    EXPECT_FALSE(hasPicture(w, QStringLiteral("picTtd22034906")));
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd22034923")));
    EXPECT_EQ(shown(w, QStringLiteral("sip22034923")), QStringLiteral("503/SIP/210005/2022"));
}

TEST_F(ProcedureForms, EachFormPrintsItsDemoFormOverTheSocket)
{
    const QByteArray ok = kReplyMark + R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen"})x";
    EXPECT_EQ(get("/printvb/e-rekammedis?cetak-emr-laporan-operasi=1&nocm=21000001&emr=22EMR210029&noreg=2405100001&view=false"), ok);
    EXPECT_EQ(get("/printvb/e-rekammedis?cetak-emr-timeout=1&nocm=21000001&emr=22EMR210271&view=false"), ok);
    EXPECT_EQ(get("/printvb/e-rekammedis?cetak-emr-permohonan-obat-khusus=1&nocm=21000001&emr=22EMR210241&view=false"), ok);
    EXPECT_EQ(get("/printvb/e-rekammedis?cetak-laporan-hemodialisa=1&nocm=21000001&emr=22EMR210036&view=false"), ok);
    for (const char *form : {"cetak-emr-formulir-kriteria-masuk-ruang-iccu=1&nocm=21000001&emr=22EMR2103036",
                             "cetak-emr-skrining-gizi-mna=1&nocm=21000002&emr=22EMR2102937",
                             "cetak-emr-rencana-pemulangan-pasien=1&nocm=21000001&emr=22EMR210035",
                             "cetak-emr-sign-in=1&nocm=21000001&emr=22EMR210264", "cetak-emr-sign-out=1&nocm=21000001&emr=22EMR1902343801",
                             "cetak-emr-formulir-konsultasi=1&nocm=21000003&emr=22EMR210149",
                             "cetak-transfer-rumah-sakit-lain=1&nocm=21000001&emr=22EMR210259",
                             "cetak-asesmen-awal-keperawatan-rawat-jalan-jiwa=1&nocm=21000001&emr=22EMR210067",
                             "cetak-emr-AsesmenMedisAwalKeperawatan-Rawat-Jalan-Kebidanan=1&nocm=21000003&emr=22EMR2103038",
                             "cetak-asesmen-awal-medis-rawat-jalan-jiwa=1&nocm=21000001&emr=22EMR210148",
                             "cetak-emr-asesmen-medisObsetriGInekologi=1&nocm=21000003&emr=22EMR210059",
                             "cetak-emr-AsesmenMedisAwalKeperawatanRJ=1&nocm=21000001&emr=22EMR196",
                             "cetak-asesmen-ulang-keperawatan-rawat-jalan-jiwa=1&nocm=21000001&emr=22EMR2103039",
                             "cetak-emr-asesmen-ulang-keperawatan-rajal-anak=1&nocm=21000006&emr=22EMR2103040",
                             "cetak-emr-asesmen-awal-medis-pasien-dialisis=1&nocm=21000001&emr=22EMR210011",
                             "cetak-emr-asesmen-awal-medis-eswl=1&nocm=21000001&emr=22EMR21032",
                             "cetak-emr-AsesmenMedisAwalKeperawatanMedikalBedah=1&nocm=21000001&emr=22EMR210037",
                             "cetak-asesmen-awal-medis-rawat-jalan-anak=1&nocm=21000006&emr=22EMR21036",
                             "cetak-emr-skrining-gizi-anak-lanjut=1&nocm=21000006&emr=22EMR210284",
                             "cetak-pemeriksaan-histopatologi=1&nocm=21000001&emr=22EMR210242",
                             "cetak-pemeriksaan-sitologi=1&nocm=21000003&emr=22EMR210243",
                             "cetak-emr-obat-admisi=1&nocm=21000001&emr=22EMR210293", "cetak-emr-obat-transfer=1&nocm=21000001&emr=22EMR210292",
                             "cetak-emr-obat-pulang=1&nocm=21000001&emr=22EMR210291",
                             "cetak-emr-DaftarTIlikPasienTindakanESWL=1&nocm=21000001&emr=22EMR21072",
                             "cetak-emr-registrasi-pitc=1&nocm=21000001&emr=22EMR210285",
                             "cetak-emr-pencegahan-hiv-ibu-anak=1&nocm=21000003&emr=22EMR210288", "cetak-emr-ims=1&nocm=21000001&emr=22EMR210286",
                             "cetak-emr-ikhtisar-perawatan=1&nocm=21000001&emr=22EMR210289",
                             "cetak-emr-asesmen-prabedah=1&nocm=21000001&emr=22EMR210005",
                             "cetak-emr-konseling-hiv=1&nocm=21000001&emr=22EMR210287",
                             "cetak-emr-notifikasi-pasangan=1&nocm=21000001&emr=22EMR210290"})
        EXPECT_EQ(get(QByteArray("/printvb/e-rekammedis?") + form + "&view=false"), ok) << form;
    ASSERT_EQ(printer->jobs().size(), 36);
    for (const auto &job : printer->jobs())
        EXPECT_EQ(job.printerName, QStringLiteral("Printer EMR-SuratPernyataanPenolakan"));
    EXPECT_TRUE(printer->jobs().at(0).text().contains(QStringLiteral("Laparoskopi apendektomi")));
    EXPECT_TRUE(printer->jobs().at(0).text().contains(QStringLiteral("34 Th 2 Bln 5 Hr")));
    EXPECT_TRUE(printer->jobs().at(1).text().contains(QStringLiteral("Cefazolin 2 g IV pukul 07:50")));
    EXPECT_TRUE(printer->jobs().at(2).text().contains(QStringLiteral("Meropenem 1 g injeksi")));
    EXPECT_TRUE(printer->jobs().at(3).text().contains(QStringLiteral("Double lumen femoral")));
    EXPECT_TRUE(printer->jobs().at(9).text().contains(QStringLiteral("Kehamilan ektopik terganggu")));
    // another patient's registration named by the request: nothing prints
    EXPECT_EQ(get("/printvb/e-rekammedis?cetak-emr-laporan-operasi=1&nocm=21000001&emr=22EMR210029&noreg=2305140002&view=false"),
              kReplyMark + R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen","Error":"frmCetakLaporanOperasi (form 210029): the registration the request names is not this patient's"})x");
    EXPECT_EQ(printer->jobs().size(), 36);
}

TEST_F(ProcedureForms, TheTransfusionRecordStrikesItsTickedOptionsAndSignsByItsBand)
{
    const QString emr = fillForm(QStringLiteral("21000001"), {
        {22040425, "checkbox", "1"}, {22040426, "checkbox", "1"}, {22040427, "checkbox", "0"}, {22040489, "checkbox", "1"},
        {22040490, "checkbox", "1"},
        {22040435, "checkboxtextbox", "Difenhidramin 10 mg"}, {22040436, "checkboxtextbox", "120/80"}, {22040437, "checkboxtextbox", ""},
        {22040412, "datetime", "2024-02-05 08:30:00"}, {22040418, "time", "2024-02-05 08:30:00"},
        {22040447, "combobox", "210004~Ns. Wulan Sari, S.Kep"}, // no picture: the five others show all the same
        {22040450, "combobox", "210003~Ns. Rudi Hartono, S.Kep"}, {22040469, "combobox", "210001~dr. Arif Rahman, Sp.PD"},
        {22040472, "combobox", "210003~Ns. Rudi Hartono, S.Kep"}, {22040491, "combobox", "210099~Petugas Bank Darah"},
        {22040494, "combobox", "210005~dr. Bambang Susilo, Sp.JP"},
        {22040470, "combobox", "210001~dr. Arif Rahman, Sp.PD"}, // of the band, on none of the six pictures
        {22040495, "combobox", "210001~dr. Arif Rahman, Sp.PD"}, // past the band
        {15247, "textarea", "FRM-TRANSFUSI"}}, Filled{.form = 210240});
    const QString V = QStringLiteral("V");
    const char *window = "frmCetakEmrCatatanPelaksanaanTranfusiDarah";
    EXPECT_EQ(print(form(window), {QStringLiteral("21000001"), emr}), R"x({"Status":"ok"})x");
    printing::PrintWindow *w = this->window(QLatin1String(window));
    const HospitalProfile &p = Koneksi::profile();
    EXPECT_EQ(shown(w, QStringLiteral("txtNamaRS")), p.ProfileNamaLengkap);
    EXPECT_EQ(shown(w, QStringLiteral("txtTeleponRS")), p.ProfileTelp + QStringLiteral(", ") + p.ProfileFax);
    EXPECT_EQ(shown(w, QStringLiteral("fldjk")), QStringLiteral("L"));
    // the band's ticks are their options struck through; a tick beside it is a "V"
    EXPECT_EQ(shown(w, QStringLiteral("txt22040425")), V);
    EXPECT_EQ(shown(w, QStringLiteral("txt22040490")), V);
    for (const char *option : {"txt22040426", "txt22040489"}) {
        EXPECT_TRUE(struck(w, QLatin1String(option))) << option;
        EXPECT_NE(shown(w, QLatin1String(option)), V) << option;
    }
    EXPECT_FALSE(struck(w, QStringLiteral("txt22040427"))) << "not ticked";
    EXPECT_EQ(shown(w, QStringLiteral("txt22040427")), QStringLiteral("Golongan darah dan rhesus sesuai"));
    // the options with a text: the tick, or the option struck through, and the text; blank, nothing
    EXPECT_EQ(shown(w, QStringLiteral("txt220404351")), V);
    EXPECT_EQ(shown(w, QStringLiteral("txt22040435")), QStringLiteral("Difenhidramin 10 mg"));
    EXPECT_TRUE(struck(w, QStringLiteral("txt220404361")));
    EXPECT_EQ(shown(w, QStringLiteral("txt22040436")), QStringLiteral("120/80"));
    EXPECT_FALSE(struck(w, QStringLiteral("txt220404371")));
    EXPECT_EQ(shown(w, QStringLiteral("txt22040437")), std::nullopt);
    EXPECT_EQ(shown(w, QStringLiteral("txt22040412")), QStringLiteral("05-02-2024")) << "the date alone";
    EXPECT_EQ(shown(w, QStringLiteral("txt22040418")), QStringLiteral("08:30:00"));
    EXPECT_FALSE(allText(w).contains(QStringLiteral("FRM-TRANSFUSI")));
    // each of the six pictures on its own, no licence number anywhere
    EXPECT_FALSE(hasPicture(w, QStringLiteral("picTtd22040447")));
    for (const char *picture : {"picTtd22040450", "picTtd22040469", "picTtd22040472", "picTtd22040491", "picTtd22040494"})
        EXPECT_TRUE(hasPicture(w, QLatin1String(picture))) << picture;
    EXPECT_EQ(shown(w, QStringLiteral("txt22040469")), QStringLiteral("dr. Arif Rahman, Sp.PD"));
    EXPECT_FALSE(allText(w).contains(QStringLiteral("503/SIP/")));
    EXPECT_TRUE(QFileInfo::exists(signatureFile(QStringLiteral("pic22040470"))));
    EXPECT_FALSE(QFileInfo::exists(signatureFile(QStringLiteral("pic22040495"))));
}

// In the file the printer receives, the bar of each option chosen runs along that option's own words,
// in either column; the option beside it, and every option not chosen, stays unstruck.
TEST_F(ProcedureForms, TheTransfusionRecordsStrikeBarsLieOverTheChosenOptionsInTheFilePrinted)
{
    const QString emr = fillForm(QStringLiteral("21000001"), {
        {22040426, "checkbox", "1"}, {22040427, "checkbox", "0"}, {22040429, "checkbox", "1"}, {22040432, "checkbox", "1"},
        {22040436, "checkboxtextbox", "120/80"}}, Filled{.form = 210240});
    const char *window = "frmCetakEmrCatatanPelaksanaanTranfusiDarah";
    EXPECT_EQ(print(form(window), {QStringLiteral("21000001"), emr}), R"x({"Status":"ok"})x");
    printing::PrintWindow *w = this->window(QLatin1String(window));
    ASSERT_TRUE(w && !w->reports().isEmpty());
    const report::PageModel &pages = w->reports().first()->pages();
    const QByteArray pdf = printing::documentPdf(pages, {0}, QStringLiteral("Transfusi"));
    const QList<PdfWord> words = pdfWords(pdf, 0);
    const QList<QRectF> bars = pdfFilledRects(pdf, 0);
    const struct {
        const char *option;
        bool chosen;
    } cases[] = {
        {"Gelang identitas pasien terpasang dan terbaca", false}, // beside a chosen option, left
        {"Identitas pasien sesuai dengan label kantong", true},   // right
        {"Golongan darah dan rhesus sesuai", false},              // ticked off
        {"Nomor kantong sesuai dengan formulir", false},
        {"Jenis komponen darah sesuai permintaan", true},         // left
        {"Tanggal kedaluwarsa belum lewat", false},
        {"Hasil uji silang serasi", false},
        {"Kantong utuh, tidak bocor", true},
        {"Tekanan darah sebelum transfusi (mmHg)", true},         // an option with its text
        {"Nadi sebelum transfusi (x/menit)", false},
    };
    constexpr double halfMillimetre = 72 / 25.4 / 2;
    for (const auto &c : cases) {
        const QList<QRectF> lines = phraseLines(words, QLatin1String(c.option));
        ASSERT_FALSE(lines.isEmpty()) << c.option;
        for (const QRectF &line : lines) {
            const QList<QRectF> along = barsAlong(bars, line);
            if (!c.chosen) {
                EXPECT_TRUE(along.isEmpty()) << c.option << ": struck, not chosen";
                continue;
            }
            ASSERT_EQ(along.size(), 1) << c.option;
            EXPECT_NEAR(along.first().left(), line.left(), halfMillimetre) << c.option;
            EXPECT_NEAR(along.first().right(), line.right(), halfMillimetre) << c.option;
        }
    }
}

TEST_F(ProcedureForms, TheFollowUpNutritionScreeningAddsUpItsThreeScores)
{
    struct Case {
        const char *name;
        QList<Value> rows;
        const char *first, *second, *third;
    };
    const Case cases[] = {
        {"two options of the first score", {{22034947, "checkbox", "1"}, {22034948, "checkbox", "1"}}, "3", "0", "0"},
        {"the third score's none", {{22034952, "checkbox", "1"}}, "0", "0", "0"},
        {"the third score's two", {{22034953, "checkbox", "1"}}, "0", "0", "2"},
        {"both of the third", {{22034952, "checkbox", "1"}, {22034953, "checkbox", "1"}}, "0", "0", "2"},
        {"null values only", {{22034947, "checkbox", kNull}, {22034951, "checkbox", kNull}}, "0", "0", "0"},
        {"not ticked, or not a checkbox", {{22034948, "checkbox", "0"}, {22034950, "checkbox", "true"}, {22034951, "checkbox", ""},
                                           {22034953, "combobox", "2~Ya"}, {22034946, "checkbox", "1"}, {22034950, "checkbox", "1"}}, "0", "1", "0"},
    };
    const char *window = "frmCetakEmrSkriningGiziLanjut";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<Value> rows = c.rows;
        rows << Value{22040100, "checkbox", "1"}; // a ticked option of no score prints nothing
        const QString emr = fillForm(QStringLiteral("21000001"), rows, Filled{.form = 210221});
        TestDatabase::instance().exec(QStringLiteral("update emrpasiend_t set tgl = '2024-05-01 08:00:00' where emrpasienfk = ?"),
                                      {emr + QStringLiteral("N")});
        EXPECT_EQ(print(form(window), {QStringLiteral("21000001"), emr}), R"x({"Status":"ok"})x");
        printing::PrintWindow *w = this->window(QLatin1String(window));
        EXPECT_EQ(shown(w, QStringLiteral("txtSkor1")), QLatin1String(c.first));
        EXPECT_EQ(shown(w, QStringLiteral("txtSkor2")), QLatin1String(c.second));
        EXPECT_EQ(shown(w, QStringLiteral("txtSkor3")), QLatin1String(c.third));
        EXPECT_FALSE(allText(w).contains(QStringLiteral(": V"))) << "no box prints a tick, not even in the overflow";
        EXPECT_TRUE(w->isMaximized());
    }
}

TEST_F(ProcedureForms, TheFollowUpNutritionScreeningPrintsTheLastRowsDate)
{
    const TestDatabase &db = TestDatabase::instance();
    auto dated = [&](const QList<std::pair<Value, QVariant>> &rows) {
        QList<Value> values;
        for (const auto &[value, tgl] : rows)
            values << value;
        const QString emr = fillForm(QStringLiteral("21000001"), values, Filled{.form = 210221});
        for (const auto &[value, tgl] : rows)
            db.exec(QStringLiteral("update emrpasiend_t set tgl = ? where emrpasienfk = ? and emrdfk = ?"),
                    {tgl, emr + QStringLiteral("N"), value.field});
        return emr;
    };
    const char *window = "frmCetakEmrSkriningGiziLanjut";
    // the skipped field's row sets the date, a null value's row does not; the last by field wins
    QString emr = dated({{{22034940, "datetime", "2021-03-04 10:11:12"}, QStringLiteral("2024-05-01 08:00:00")},
                         {{22034954, "textarea", "KODE-INTERNAL"}, QStringLiteral("2024-05-03 08:00:00")},
                         {{22034955, "textarea", kNull}, QStringLiteral("2024-05-09 08:00:00")}});
    EXPECT_EQ(print(form(window), {QStringLiteral("21000001"), emr}), R"x({"Status":"ok"})x");
    printing::PrintWindow *w = this->window(QLatin1String(window));
    EXPECT_EQ(shown(w, QStringLiteral("txtTanggalSkrining")), QStringLiteral("03 - 05 - 2024"));
    EXPECT_EQ(shown(w, QStringLiteral("txt22034940")), QStringLiteral("04-03-2021"));
    EXPECT_FALSE(allText(w).contains(QStringLiteral("KODE-INTERNAL")));
    // a row without its date sets none and the print goes on
    emr = dated({{{22034940, "datetime", "2021-03-04 10:11:12"}, QStringLiteral("2024-05-01 08:00:00")},
                 {{22034941, "textarea", "Gizi kurang"}, kNull}});
    const std::string reply = print(form(window), {QStringLiteral("21000001"), emr});
    EXPECT_EQ(reply, R"x({"Status":"ok"})x");
    EXPECT_TRUE(logged(QStringLiteral("the filled form has no tglskrining (field 22034941)"))) << env.log().toStdString();
    w = this->window(QLatin1String(window));
    EXPECT_EQ(shown(w, QStringLiteral("txtTanggalSkrining")), QStringLiteral("01 - 05 - 2024"));
    EXPECT_EQ(shown(w, QStringLiteral("txt22034941")), QStringLiteral("Gizi kurang"));
    // the screener signs with the licence number
    emr = dated({{{22040128, "combobox", "210001~dr. Arif Rahman, Sp.PD"}, QStringLiteral("2024-05-01 08:00:00")}});
    EXPECT_EQ(print(form(window), {QStringLiteral("21000001"), emr}), R"x({"Status":"ok"})x");
    w = this->window(QLatin1String(window));
    EXPECT_EQ(shown(w, QStringLiteral("txt22040128")), QStringLiteral("dr. Arif Rahman, Sp.PD"));
    EXPECT_EQ(shown(w, QStringLiteral("sip22040128")), QStringLiteral("503/SIP/210001/2024"));
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd22040128")));
}

} // namespace

} // namespace tallyhost::test
