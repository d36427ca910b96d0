// Forms of the later medical-record windows are descriptions and designs only: descriptions that use
// the print routines of the transfer and consultation forms, of the specialty forms' window and of
// the specialty template (tests/fixtures/forms) print the test design as those routines say.

#include "medrectest.h"

#include "medical_records/formcatalogue.h"
#include "printing/signatures.h"

#include <QDir>
#include <QFileInfo>

namespace tallyhost::test {

using namespace medical_records;

namespace {

class Routines : public MedicalRecordsTest {
protected:
    const FormDescription &load(const char *file)
    {
        return FormCatalogue::instance().addFile(fixturePath(QStringLiteral("forms/") + QLatin1String(file)));
    }
};

TEST_F(Routines, TransferRoutineStrikesThroughSplitsTimesAndSignsApart)
{
    const FormDescription &form = load("routine-transfer.json");
    const QString nocm = QStringLiteral("14000001");
    const QString emr = fillForm(nocm, {
        {149119, "checkbox", "1"}, {149101, "checkbox", "1"},
        {149110, "datetime", "2024-03-05 14:07:33"}, {149102, "datetime", "2024-03-06 09:00:00"},
        {149115, "combobox", "140006~Tanpa Tanda Tangan"},   // the first picture is missing
        {149116, "combobox", "140001~dr. Hendra"},
        {149103, "combobox", "12~Dr. A~x"},
    }, Filled{.registration = QStringLiteral("1412140001")});
    EXPECT_EQ(print(form, {nocm, emr}), R"x({"Status":"ok"})x");
    printing::PrintWindow *w = window(form.window);
    EXPECT_EQ(shown(w, QStringLiteral("txt149101")), QStringLiteral("V"));
    EXPECT_EQ(shown(w, QStringLiteral("txt149119")), std::nullopt);
    EXPECT_EQ(shown(w, QStringLiteral("txt149110")), QStringLiteral("05-03-2024"));
    EXPECT_EQ(shown(w, QStringLiteral("txt149110jam")), QStringLiteral("14:07:33"));
    EXPECT_EQ(shown(w, QStringLiteral("txt149102")), QStringLiteral("06-03-2024"));
    EXPECT_EQ(shown(w, QStringLiteral("txt149103")), QStringLiteral("Dr. A"));
    EXPECT_EQ(shown(w, QStringLiteral("sip149115")), std::nullopt) << "no picture, no licence";
    EXPECT_FALSE(hasPicture(w, QStringLiteral("picA")));
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picB"))) << "the chain goes on past a missing picture";
    EXPECT_EQ(shown(w, QStringLiteral("fldalamatlengkap")), QStringLiteral("Jl. Cempaka No. 21 RT 03 RW 05"));
}

TEST_F(Routines, TransferRoutineWithoutTheFormsRegistrationSaysSoAndPrints)
{
    const FormDescription &form = load("routine-transfer.json");
    const QString emr = fillForm(QStringLiteral("14000001"), {{149101, "textarea", "ada"}});
    EXPECT_EQ(print(form, {QStringLiteral("14000001"), emr}, QStringLiteral("false")), R"x({"Status":"ok"})x");
    EXPECT_TRUE(logged(QStringLiteral("the filled form has no registration number"))) << env.log().toStdString();
    ASSERT_TRUE(printer->hasJobs());
    EXPECT_TRUE(printer->lastJob().text().contains(QStringLiteral("ada")));
}

TEST_F(Routines, SpecialtyWindowReadsTheFormsRoomAndTimesToTheSecond)
{
    const FormDescription &form = load("routine-specialty-window.json");
    const QString nocm = QStringLiteral("14000002");
    const QString emr = fillForm(nocm, {{149101, "datetime", "2021-03-04 10:11:12"}, {149115, "combobox", "140002~Ns. Maya"},
                                        {149116, "combobox", "140002~Ns. Maya"}});
    TestDatabase::instance().exec(QStringLiteral("update emrpasien_t set namaruangan = 'IGD Lantai 1' where norec = ?"), {emr});
    EXPECT_EQ(print(form, {nocm, emr}), R"x({"Status":"ok"})x");
    printing::PrintWindow *w = window(form.window);
    EXPECT_EQ(shown(w, QStringLiteral("txt149101")), QStringLiteral("04-03-2021 10:11:12"));
    EXPECT_EQ(shown(w, QStringLiteral("txtCatatan")), QStringLiteral("IGD Lantai 1"));
    EXPECT_EQ(shown(w, QStringLiteral("sip149115")), std::nullopt);
    // two signer fields naming one employee give two files, one per field
    EXPECT_TRUE(QFileInfo::exists(signatureFile(QStringLiteral("pic149115"))));
    EXPECT_TRUE(QFileInfo::exists(signatureFile(QStringLiteral("pic149116"))));
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picA")));
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picB")));
}

TEST_F(Routines, SpecialtyTemplatePrintsAFieldWithoutTypeAndClearsTheFolder)
{
    const FormDescription &form = load("routine-specialty-template.json");
    printing::SignatureFolder::HapusBuatFolder(0);
    const QString nocm = QStringLiteral("14000001");
    const QString emr = fillForm(nocm, {{149101, QVariant(), "tanpa tipe"}, {149102, "combobox", "1~"}});
    EXPECT_EQ(print(form, {nocm, emr}), R"x({"Status":"ok"})x");
    printing::PrintWindow *w = window(form.window);
    EXPECT_EQ(shown(w, QStringLiteral("txt149101")), QStringLiteral("tanpa tipe"));
    EXPECT_EQ(shown(w, QStringLiteral("txt149102")), std::nullopt) << "an empty label";
    EXPECT_FALSE(QDir(printing::SignatureFolder::path()).exists()) << "without signer rows the folder stays deleted";
}

TEST_F(Routines, AMalformedComboboxIsLoggedAndTheRestPrints)
{
    const FormDescription &form = load("routine-specialty-template.json");
    const QString nocm = QStringLiteral("14000001");
    const QString emr = fillForm(nocm, {{149101, "combobox", "tanpa tanda"}, {149102, "combobox", ""},
                                        {149103, "combobox", "7"}, {149104, "textarea", "tetap dicetak"}});
    EXPECT_EQ(print(form, {nocm, emr}), R"x({"Status":"ok"})x");
    EXPECT_TRUE(logged(QStringLiteral("a combobox value without a tilde (field 149101 and 1 more)"))) << env.log().toStdString();
    EXPECT_TRUE(logged(QStringLiteral("an empty combobox value (field 149102)"))) << env.log().toStdString();
    printing::PrintWindow *w = window(form.window);
    EXPECT_EQ(shown(w, QStringLiteral("txt149101")), std::nullopt);
    EXPECT_EQ(shown(w, QStringLiteral("txt149104")), QStringLiteral("tetap dicetak"));
}

} // namespace

} // namespace tallyhost::test
