// The cases the forms' own rules turn on, each printed from a filled form of its own: which section a
// field id lands in, the fields that never print, the date-time cuts and splits, the struck-through
// options, the signers' licence texts, and each picture of a chain loading on its own.

#include "medrectest.h"

#include "platform/report/report.h"

#include <QFileInfo>

namespace tallyhost::test {

using namespace medical_records;

namespace {

const QVariant kNull;

class FormCases : public MedicalRecordsTest {
protected:
    // Prints the window's form from these rows and gives its preview.
    printing::PrintWindow *printed(const char *window, const char *nocm, int formId, const QList<Value> &rows,
                                   const char *registration = nullptr, std::string *reply = nullptr)
    {
        const FormDescription &d = form(window);
        const QString emr = fillForm(QLatin1String(nocm), rows,
                                     Filled{.form = formId, .registration = registration ? QVariant(QLatin1String(registration)) : QVariant()});
        const std::string r = print(d, {QLatin1String(nocm), emr});
        if (reply)
            *reply = r;
        return this->window(QLatin1String(window));
    }

    void expectShows(printing::PrintWindow *w, const QList<Shows> &expected)
    {
        for (const Shows &e : expected)
            EXPECT_EQ(shown(w, QLatin1String(e.object)), e.text) << e.object;
    }

    // Each value row names itself; where each one shows (an overflow list when its section lacks its
    // object), or "" for nowhere.
    void expectSections(const char *window, const char *nocm, int formId, const QList<std::pair<qint64, const char *>> &routes)
    {
        QList<Value> rows;
        for (const auto &[field, section] : routes)
            rows << Value{field, "textarea", QStringLiteral("nilai-%1").arg(field)};
        printing::PrintWindow *w = printed(window, nocm, formId, rows, "2405100001");
        const QString everything = allText(w);
        for (const auto &[field, section] : routes) {
            const QString value = QStringLiteral("nilai-%1").arg(field);
            const QString object = QStringLiteral("txt%1").arg(field);
            if (!*section) {
                EXPECT_FALSE(everything.contains(value)) << field << " prints nowhere";
            } else if (shown(w, object) == value) {
                EXPECT_EQ(sectionOf(w, object), QLatin1String(section)) << field;
            } else {
                EXPECT_TRUE(shown(w, QStringLiteral("txtOverflow") + QLatin1String(section)).value_or(QString()).contains(value))
                    << field << " is listed in " << section;
            }
        }
    }
};

TEST_F(FormCases, TheEmergencyMedicalAssessmentPlacesSixteenListedFields)
{
    expectSections("frmCetakEmrAsesmenAwalMedisIGD", "21000001", 146,
                   {{1902337331, "Section3"}, {1902337332, "Section1"}, {1902337336, "Section1"}, {1902337337, "Section3"},
                    {4193, "Section1"}, {4205, "Section1"}, {4204, "Section3"}, {15247, "Section3"}});
    const QString at = QStringLiteral("2024-05-10 09:41:27");
    printing::PrintWindow *w = printed("frmCetakEmrAsesmenAwalMedisIGD", "21000001", 146, {
        {4205, "datetime", at}, {4192, "datetime", at}, {4201, "checkbox", "0"}, {4196, "textarea", kNull},
        {4858, "combobox", "210005~dr. Bambang"}, {1902316562, "combobox", "210001~dr. Arif"}});
    expectShows(w, {{"txt4205", QStringLiteral("10-05-2024 09:41")}, {"txt4192", QStringLiteral("10-05-2024 09:41")},
                    {"txt4201", std::nullopt}, {"txt4196", std::nullopt}, {"txt4858", QStringLiteral("dr. Bambang")},
                    {"sip4858", QStringLiteral("503/SIP/210005/2022")}, {"txt1902316562", QStringLiteral("dr. Arif")}});
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd4858")));
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd1902316562")));
    EXPECT_FALSE(allText(w).contains(QStringLiteral("503/SIP/210001/2024"))) << "a picture-only signer writes no licence";
}

// The emergency department's filled form of the demo, written with the fields the Gadar assessment
// prints: every value beside its label, none in the overflow lists.
TEST_F(FormCases, TheEmergencyMedicalAssessmentPrintsEveryFieldOfItsFormBesideItsLabel)
{
    const std::string reply = print(form("frmCetakEmrAsesmenAwalMedisIGD"), {QStringLiteral("14000002"), QStringLiteral("14EMR146")});
    EXPECT_EQ(reply, R"x({"Status":"ok"})x");
    printing::PrintWindow *w = window(QStringLiteral("frmCetakEmrAsesmenAwalMedisIGD"));
    const QString V = QStringLiteral("V");
    expectShows(w, {{"txt4189", QStringLiteral("Nyeri perut kanan bawah sejak 12 jam")}, {"txt4190", V}, {"txt4191", std::nullopt},
                    {"txt4203", QStringLiteral("4/5/6")}, {"txt41981", V}, {"txt4198", QStringLiteral("Seftriakson")},
                    {"txt42071", V}, {"txt4207", QStringLiteral("7")}, {"txt4209", V}, {"txt4212", V}, {"txt4215", V},
                    {"txt4219", V}, {"txt4229", QStringLiteral("62 kg")}, {"txt4230", QStringLiteral("165 cm")},
                    {"txt4238", QStringLiteral("Darah rutin, USG abdomen")},
                    {"txt4239", QStringLiteral("Pasien dan keluarga dijelaskan rencana konsul bedah")},
                    {"txt4240", QStringLiteral("dr. Budi Santoso")}, {"txtOverflowSection1", std::nullopt},
                    {"txtOverflowSection3", std::nullopt}});
    for (const char *object : {"txt4189", "txt4190", "txt4198", "txt4240"})
        EXPECT_EQ(sectionOf(w, QLatin1String(object)), QStringLiteral("Section3")) << object;
}

TEST_F(FormCases, TheInpatientAssessmentsBandHasItsOwnSectionAndDates)
{
    expectSections("frmCetakEmrAsesmenAwalMedisRanap", "21000001", 21073,
                   {{21009501, "Section2"}, {21009502, ""}, {21009503, "Section1"}, {21009509, "Section1"}, {21009510, "Section2"}});
    const QString at = QStringLiteral("2024-05-10 13:15:09");
    printing::PrintWindow *w = printed("frmCetakEmrAsesmenAwalMedisRanap", "21000001", 21073,
                                       {{21009502, "datetime", at}, {21009503, "datetime", at}, {21009519, "datetime", at}});
    expectShows(w, {{"txt21009503", QStringLiteral("10-05-2024")}, {"txt210095031", std::nullopt},
                    {"txt21009519", QStringLiteral("10-05-2024")}, {"txt210095191", QStringLiteral("13:15:09")}});
}

TEST_F(FormCases, TheNursingAssessmentNeverPrintsItsBlocksAndPrintsItsTimes)
{
    const QString at = QStringLiteral("2024-01-31 07:05:09");
    printing::PrintWindow *w = printed("frmCetakEmrAsesmenAwalKeperawatanIGD", "21000001", 149, {
        {4999, "checkboxtextbox", "Udang"}, {5000, "textarea", "x5000"}, {15247, "textarea", "x15247"}, {15691, "textarea", "x15691"},
        {15692, "textarea", "di atas blok"}, {22040694, "textarea", "x22040694"},
        {21009232, "datetime", at}, {21009236, "textarea", "x21009236"}, {21009264, "datetime", at},
        {21003408, "checkbox", at}, {21003003, "textarea", at}, {210302, "combobox", kNull},
        {21003418, "combobox", "210003~Ns. Rudi"}});
    expectShows(w, {{"txt49991", QStringLiteral("V")}, {"txt4999", QStringLiteral("Udang")}, {"txt15692", QStringLiteral("di atas blok")},
                    {"txt21009232", QStringLiteral("31-01-2024 07:05")}, {"txt21009236", std::nullopt},
                    {"txt21009264", QStringLiteral("31-01-2024 07:05")}, {"txt21003408", QStringLiteral("31-01-2024 07:05")},
                    {"txt21003003", QStringLiteral("31-01-2024")}, {"txt21003003jam", QStringLiteral("07:05:09")},
                    {"txt210302", std::nullopt}, {"txt21003418", QStringLiteral("Ns. Rudi")}});
    for (const char *never : {"x5000", "x15247", "x15691", "x22040694", "x21009236"})
        EXPECT_FALSE(allText(w).contains(QLatin1String(never))) << never;
    // the second signer shows although the first of the chain has none
    EXPECT_FALSE(hasPicture(w, QStringLiteral("picTtd21003419")));
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd21003418")));
    // the children's assessment prints 22040694 and skips a null combobox
    printing::PrintWindow *child = printed("frmCetakEmrAsesmenAwalMedisAnak", "21000006", 210041,
                                           {{22040694, "textarea", "tumbuh baik"}, {210411, "combobox", kNull}, {5000, "textarea", "x5000"}});
    expectShows(child, {{"txt22040694", QStringLiteral("tumbuh baik")}, {"txt210411", std::nullopt}});
    EXPECT_FALSE(allText(child).contains(QStringLiteral("x5000")));
}

TEST_F(FormCases, TheEducationRecordsBandPrintsInItsSecondSection)
{
    expectSections("frmCetakEmrCatatanEdukasi", "21000001", 21050,
                   {{21007239, "Section1"}, {21007240, "Section2"}, {21007372, "Section2"}, {21007373, "Section1"}});
    printing::PrintWindow *w = printed("frmCetakEmrCatatanEdukasi", "21000001", 21050, {{21007260, "checkbox", "1"}, {211505, "checkbox", "1"}});
    EXPECT_EQ(shown(w, QStringLiteral("txt21007260")), QStringLiteral("V"));
    EXPECT_EQ(sectionOf(w, QStringLiteral("txt21007260")), QStringLiteral("Section2"));
    EXPECT_EQ(shown(w, QStringLiteral("txt211505")), QStringLiteral("V"));
}

TEST_F(FormCases, TheDeathReportReadsTheDateTypeByMonthName)
{
    const QString at = QStringLiteral("2023-05-01 10:20:00");
    printing::PrintWindow *w = printed("frmCetakEmrLaporanKematian", "21000002", 21053, {
        {210901, "date", at}, {210902, "datetime", at}, {210903, "time", at}, {210908, "combobox", kNull}, {210909, "checkbox", kNull},
        {21007937, "combobox", "210004~Ns. Wulan"}}, "2305140002");
    expectShows(w, {{"txt210901", QStringLiteral("01 - Mei - 2023")}, {"txt210902", QStringLiteral("01-05-2023")},
                    {"txt210903", QStringLiteral("10:20:00")}, {"txt210908", std::nullopt}, {"txt210909", std::nullopt},
                    {"txt21007937", QStringLiteral("Ns. Wulan")}, {"sip21007937", std::nullopt}, {"fldumur", QStringLiteral("73 Th ")}});
    EXPECT_FALSE(hasPicture(w, QStringLiteral("picTtd21007937")));
}

TEST_F(FormCases, TheBirthCertificateSplitsTheBirthTimeAndTakesTheLaterSex)
{
    printing::PrintWindow *w = printed("frmCetakEmrKeteranganKelahiran", "21000003", 210238, {
        {22040175, "datetime", "2024-03-15 08:30:00"}, {22040177, "checkbox", "1"}, {22040178, "checkbox", "1"},
        {211308, "date", "2024-03-15"}, {211305, "datetime", "2024-03-15 08:30:00"}}, "2403150003");
    expectShows(w, {{"txt22040175hari", QStringLiteral("Jumat")}, {"txt22040175tanggal", QStringLiteral("15/03")},
                    {"txt22040175tahun", QStringLiteral("2024")}, {"txt22040175jam", QStringLiteral("08:30:00")},
                    {"txt22040175", std::nullopt}, {"txtjeniskelaminanak", QStringLiteral("Perempuan")},
                    {"txt211308", QStringLiteral("15 - Maret - 2024")}, {"txt211305", QStringLiteral("15-03-2024")}});
    std::string reply;
    w = printed("frmCetakEmrKeteranganKelahiran", "21000003", 210238, {{22040175, "datetime", "belum diisi"}}, "2403150003", &reply);
    EXPECT_EQ(reply, R"x({"Status":"ok"})x");
    EXPECT_TRUE(logged(QStringLiteral("a split date and time that holds none (field 22040175 and 3 more)"))) << env.log().toStdString();
    expectShows(w, {{"txt22040175hari", std::nullopt}, {"txt22040175jam", std::nullopt}});
}

TEST_F(FormCases, TheDeathCertificatePrintsItsNumberAsStored)
{
    printing::PrintWindow *w = printed("frmCetakEmrSuratKeteranganKematian", "21000002", 210245, {
        {22040785, "checkbox", "1"}, {22040787, "datetime", "2024-03-15 08:30:00"}, {211406, "date", "2024-03-15"},
        {15247, "textarea", "juga dicetak"}, {211402, "textarea", kNull}});
    expectShows(w, {{"txt22040785", QStringLiteral("1")}, {"txt22040787hr", QStringLiteral("Jumat")},
                    {"txt22040787jam", QStringLiteral("08:30:00")}, {"txt22040787tgl", QStringLiteral("15-03-2024")},
                    {"txt211406", QStringLiteral("2024-03-15")}, {"txt211402", std::nullopt},
                    {"txtOverflowSection3", QStringLiteral("Isian 15247: juga dicetak")}});
    EXPECT_EQ(sectionOf(w, QStringLiteral("txt22040785")), QStringLiteral("Section2"));
    w = printed("frmCetakEmrSuratKeteranganKematian", "21000002", 210245, {{22040785, "combobox", "7~Nomor"}});
    EXPECT_EQ(shown(w, QStringLiteral("txt22040785")), QStringLiteral("7~Nomor"));
}

TEST_F(FormCases, TheHandOverWritesTheEmployeesNumberAndEachSignerApart)
{
    struct Case {
        const char *employee;
        std::optional<QString> nip;
        const char *reply;
    };
    const Case cases[] = {
        {"210007~Asep", QStringLiteral("197505052000031007"), R"x({"Status":"ok"})x"},
        {"210003~Ns. Rudi", QStringLiteral("-"), R"x({"Status":"ok"})x"},
        {"210099~Tanpa Data", QStringLiteral("-"), R"x({"Status":"ok"})x"}, // logged: an employee without an employee record
    };
    for (const Case &c : cases) {
        std::string reply;
        printing::PrintWindow *w = printed("frmCetakEmrPelimpahanJenazah", "21000002", 210244, {
            {22040767, "combobox", QLatin1String(c.employee)}, {22040777, "combobox", "210004~Ns. Wulan"},
            {22040779, "combobox", "210003~Ns. Rudi"}, {22040769, "datetime", "2024-03-15 08:30:00"}, {22040784, "datetime", "2024-03-15 08:30:00"}},
            "2305140002", &reply);
        EXPECT_EQ(reply, c.reply) << c.employee;
        expectShows(w, {{"txtnip1", c.nip}, {"nip22040777", std::nullopt}, {"nip22040779", QStringLiteral("-")},
                        {"txt22040784hr", QStringLiteral("Jumat")}, {"txt22040784tgl", QStringLiteral("15")},
                        {"txt22040784bln", QStringLiteral("03")}, {"txt22040784thn", QStringLiteral("2024")},
                        {"txt22040769jam", QStringLiteral("08:30:00")}, {"txt22040769", std::nullopt}});
        // only the second signer has a picture: it shows all the same
        EXPECT_FALSE(hasPicture(w, QStringLiteral("picTtd22040777")));
        EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd22040779")));
    }
    EXPECT_TRUE(logged(QStringLiteral("an employee without an employee record (field 22040767)"))) << env.log().toStdString();
    // the registration number is the one the filled form names, read with its patient by number
    printing::PrintWindow *w = printed("frmCetakEmrPelimpahanJenazah", "21000002", 210244, {{211801, "textarea", "Budi"}});
    EXPECT_EQ(shown(w, QStringLiteral("fldnamapasien")), QStringLiteral("Sri Wahyuni"));
    EXPECT_EQ(shown(w, QStringLiteral("fldnoregistrasi")), QStringLiteral("-"));
}

TEST_F(FormCases, TheSummaryAndTheLettersSplitTheirTimesButTheReferralOnlyOne)
{
    const QString at = QStringLiteral("2023-05-01 14:30:00");
    const QList<Value> rows{{22040898, "datetime", at}, {22040922, "datetime", at}};
    for (const auto &[window, formId, both] : std::initializer_list<std::tuple<const char *, int, bool>>{
             {"frmCetakEmrRingkasanMasukKeluar", 210246, true}, {"frmCetakSuratLepasRawat", 210250, true},
             {"frmCetakSuratRujukan", 210257, false}}) {
        printing::PrintWindow *w = printed(window, "21000004", formId, rows, "2305200004");
        expectShows(w, {{"txt22040898", QStringLiteral("01-05-2023")}, {"txt22040898jam", QStringLiteral("14:30:00")},
                        {"txt22040922", QStringLiteral("01-05-2023")}});
        EXPECT_EQ(allText(w).count(QStringLiteral("14:30:00")), both ? 2 : 1) << window;
    }
}

TEST_F(FormCases, TheAdmissionReferralStrikesThroughItsTickedOptions)
{
    QList<Value> rows;
    for (qint64 id : {21003428, 21003429, 21003433, 21003434, 21003454, 21003455, 21003484, 21003485})
        rows << Value{id, "checkbox", "1"};
    rows << Value{21003430, "checkbox", "0"} << Value{212803, "datetime", "2024-03-05 14:07:33"} << Value{212805, "time", "2024-03-05 14:07:33"}
         << Value{21003448, "combobox", "210003~Ns. Rudi"};
    printing::PrintWindow *w = printed("frmCetakEmrFormulirPengatarRanap", "21000001", 21043, rows, "2405100001");
    for (const char *option : {"txt21003429", "txt21003433", "txt21003455", "txt21003484"}) {
        EXPECT_TRUE(struck(w, QLatin1String(option))) << option;
        EXPECT_NE(shown(w, QLatin1String(option)), QStringLiteral("V")) << option << " keeps its own text";
    }
    for (const char *tick : {"txt21003428", "txt21003434", "txt21003454", "txt21003485"}) {
        EXPECT_EQ(shown(w, QLatin1String(tick)), QStringLiteral("V")) << tick;
        EXPECT_FALSE(struck(w, QLatin1String(tick))) << tick;
    }
    EXPECT_FALSE(struck(w, QStringLiteral("txt21003430"))) << "an unticked option";
    expectShows(w, {{"txt212803", QStringLiteral("05-03-2024 14:07")}, {"txt212805", QStringLiteral("14:07:33")},
                    {"sip21003448", QStringLiteral("-")}, {"txt21003430", QStringLiteral("Kelas I")}});
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd21003448")));
}

TEST_F(FormCases, ChainsOfSignaturesShowEachPictureOnItsOwn)
{
    struct Case {
        const char *window;
        int formId;
        QList<Value> rows;
        QList<std::pair<const char *, bool>> pictures;
    };
    const Case cases[] = {
        {"frmCetakFormulirTransferAntarRuangan3", 210279,
         {{1901301425, "combobox", "210004~Ns. Wulan"}, {1901301426, "combobox", "210003~Ns. Rudi"}, {1901301427, "combobox", "210001~dr. Arif"}},
         {{"picTtd1901301425", false}, {"picTtd1901301426", true}, {"picTtd1901301427", true}}},
        {"frmCetakEmrFormulirKonsultasiRanap2", 210272,
         {{1901301076, "combobox", "210004~Ns. Wulan"}, {1901301092, "combobox", "210005~dr. Bambang"}},
         {{"picTtd1901301076", false}, {"picTtd1901301092", true}}},
        {"frmCetakEmrFormulirKonsultasiRanap2", 210272, {{1901301076, "combobox", "210001~dr. Arif"}},
         {{"picTtd1901301076", true}, {"picTtd1901301092", false}}},
        {"frmCetakEmrSkrinningPasienMPP", 2103037, {{1902335767, "combobox", "210006~Bidan Ratna"}},
         {{"picTtd1902335768", false}, {"picTtd1902335767", true}}},
    };
    for (const Case &c : cases) {
        printing::PrintWindow *w = printed(c.window, "21000001", c.formId, c.rows, "2405100001");
        for (const auto &[object, shows] : c.pictures)
            EXPECT_EQ(hasPicture(w, QLatin1String(object)), shows) << c.window << " " << object;
    }
    // a print of a form with signers shows its own pictures only: the folder is cleared first
    printed("frmCetakEmrFormulirKonsultasiRanap3", "21000001", 210273, {{212906, "textarea", "tanpa penanda tangan"}});
    EXPECT_FALSE(QFileInfo::exists(signatureFile(QStringLiteral("pic1901301092"))));
}

TEST_F(FormCases, AConsultationOfAnotherFormShowsItsHeadersAlone)
{
    const QString emr = fillForm(QStringLiteral("21000001"), {{212906, "textarea", "isi formulir 3"}}, Filled{.form = 210273});
    EXPECT_EQ(print(form("frmCetakEmrFormulirKonsultasiRanap2"), {QStringLiteral("21000001"), emr}), R"x({"Status":"ok"})x");
    printing::PrintWindow *w = window(QStringLiteral("frmCetakEmrFormulirKonsultasiRanap2"));
    EXPECT_EQ(shown(w, QStringLiteral("fldnamapasien")), QStringLiteral("Hendra Wijaya"));
    EXPECT_EQ(shown(w, QStringLiteral("txtNamaRS")), QStringLiteral("Rumah Sakit Umum Daerah Sehat Sentosa"));
    EXPECT_FALSE(allText(w).contains(QStringLiteral("isi formulir 3")));
}

} // namespace

} // namespace tallyhost::test
