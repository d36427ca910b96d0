// Signers of the form windows: the signature folder's life, the licence texts, each design picture
// loading on its own, and previews that keep their own signatures while later prints replace the files.

#include "medrectest.h"

#include "core/koneksi.h"
#include "medical_records/formcatalogue.h"
#include "medical_records/formvalues.h"
#include "platform/report/report.h"
#include "printing/signatures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace tallyhost::test {

using namespace medical_records;

namespace {

QImage pictureOf(printing::PrintWindow *w, const QString &object)
{
    const report::PageModel &pages = w->reports().first()->pages();
    for (const report::Page &page : pages.pages())
        for (const report::PageItem &item : page.items)
            if (const auto *p = std::get_if<report::PictureItem>(&item))
                if (p->objectName.compare(object, Qt::CaseInsensitive) == 0)
                    return p->image;
    return QImage();
}

QImage signatureOf(int employee)
{
    Koneksi::ConnectionScope scope;
    const RowSet rows = Koneksi::ReadRs(QStringLiteral("select foto from fotottd_m where id = ?"), {employee});
    return QImage::fromData(rows.at(0, 0).toByteArray());
}

class Signers : public MedicalRecordsTest {};

TEST_F(Signers, TriageSignerShowsPictureAndLicenceOrADash)
{
    struct Case {
        const char *value;
        std::optional<QString> licence;
        bool picture;
    };
    const Case cases[] = {
        {"140002~Ns. Maya Sari, S.Kep", QStringLiteral("503/SIPP/140002/2024"), true},
        {"140003~dr. Rina Kartika, Sp.A", QStringLiteral("-"), true},       // no licence number
        {"140006~Ns. Lina Marlina", std::nullopt, false},                    // no picture: name only
        {"140007~Budi Santoso", std::nullopt, false},                        // a picture row without a picture
    };
    for (const Case &c : cases) {
        const QString nocm = QStringLiteral("14000002");
        const QString emr = fillForm(nocm, {{21003564, "combobox", c.value}}, Filled{.form = 21045});
        EXPECT_EQ(print(form("frmCetakEmrTriasePengkajianIGD"), {nocm, emr}), R"x({"Status":"ok"})x") << c.value;
        printing::PrintWindow *w = window(QStringLiteral("frmCetakEmrTriasePengkajianIGD"));
        EXPECT_EQ(shown(w, QStringLiteral("txt21003564")), values::label(QLatin1String(c.value))) << c.value;
        EXPECT_EQ(shown(w, QStringLiteral("sip21003564")), c.licence) << c.value;
        EXPECT_EQ(hasPicture(w, QStringLiteral("picTtd21003564")), c.picture) << c.value;
        EXPECT_EQ(QFileInfo::exists(signatureFile(QStringLiteral("pic21003564"))), c.picture) << c.value;
    }
}

TEST_F(Signers, ASignerWithoutEmployeeRecordStillSignsAndIsReported)
{
    TestDatabase::instance().exec(QStringLiteral(
        "insert into fotottd_m (id, foto) select 149020, foto from fotottd_m where id = 140001 on conflict do nothing"));
    const QString nocm = QStringLiteral("14000001");
    const QString emr = fillForm(nocm, {{22040148, "combobox", "149020~Petugas Lepas"}},
                                 Filled{.form = 210235, .registration = QStringLiteral("1412140001")});
    EXPECT_EQ(print(form("frmCetakEmrLembarBuktiPelayanan"), {nocm, emr}), R"x({"Status":"ok"})x");
    EXPECT_TRUE(logged(QStringLiteral("a signer without an employee record (field 22040148)"))) << env.log().toStdString();
    printing::PrintWindow *w = window(QStringLiteral("frmCetakEmrLembarBuktiPelayanan"));
    EXPECT_EQ(shown(w, QStringLiteral("txt22040148")), QStringLiteral("Petugas Lepas"));
    EXPECT_EQ(shown(w, QStringLiteral("sip22040148")), QStringLiteral("-"));
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd22040148")));
}

TEST_F(Signers, IntensiveCareSignerHasAPictureAndNoLicenceText)
{
    const QString nocm = QStringLiteral("14000002");
    const QString emr = fillForm(nocm, {{1902335705, "combobox", "140005~dr. Fajar"}, {140501, "checkbox", "1"},
                                        {22034954, "textarea", "kode rahasia"}, {15247, "textarea", "tercetak"}},
                                 Filled{.form = 2103035});
    print(form("frmCetakEmrFormulirKriteriaKeluarICCU"), {nocm, emr});
    printing::PrintWindow *w = window(QStringLiteral("frmCetakEmrFormulirKriteriaKeluarICCU"));
    EXPECT_TRUE(hasPicture(w, QStringLiteral("picTtd1902335705")));
    EXPECT_EQ(shown(w, QStringLiteral("txt1902335705")), QStringLiteral("dr. Fajar"));
    EXPECT_EQ(shown(w, QStringLiteral("txt140501")), QStringLiteral("V")) << "a ticked criterion prints its tick";
    EXPECT_FALSE(allText(w).contains(QStringLiteral("kode rahasia")));
    EXPECT_TRUE(allText(w).contains(QStringLiteral("tercetak")));
}

TEST_F(Signers, ASigningPrintStartsWithAnEmptyFolderAndAnUnsignedFormLeavesIt)
{
    printing::SignatureFolder::HapusBuatFolder(0);
    const QString stray = signatureFile(QStringLiteral("pic21003564"));
    {
        QFile file(stray);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // the screening form has no signers: it neither deletes nor fills the folder
    const QString screening = fillForm(QStringLiteral("14000001"), {{140101, "textarea", "x"}}, Filled{.form = 21028});
    print(form("frmCetakEmrSkriningPasien"), {QStringLiteral("14000001"), screening});
    EXPECT_TRUE(QFileInfo::exists(stray));
    // the triage without a signer row deletes it and writes nothing
    const QString triage = fillForm(QStringLiteral("14000002"), {{140302, "textarea", "x"}}, Filled{.form = 21045});
    print(form("frmCetakEmrTriasePengkajianIGD"), {QStringLiteral("14000002"), triage});
    EXPECT_FALSE(QDir(printing::SignatureFolder::path()).exists());
    EXPECT_FALSE(hasPicture(window(QStringLiteral("frmCetakEmrTriasePengkajianIGD")), QStringLiteral("picTtd21003564")));
}

TEST_F(Signers, EachPictureOfADesignLoadsOnItsOwn)
{
    const FormDescription chain = description(QStringLiteral(R"({
        "signers": [{"ids": [149115, 149116]}],
        "pictures": [{"section": "Section8", "object": "picA", "file": "pic149115"},
                     {"section": "Section8", "object": "picB", "file": "pic149116"}]})"));
    const QString emr = fillForm(QStringLiteral("14000001"), {{149115, "combobox", "140006~Tanpa Tanda Tangan"},
                                                              {149116, "combobox", "140001~dr. Hendra"}});
    print(chain, {QStringLiteral("14000001"), emr});
    EXPECT_FALSE(hasPicture(window(), QStringLiteral("picA")));
    EXPECT_TRUE(hasPicture(window(), QStringLiteral("picB"))) << "a missing first picture never hides the second";
}

TEST_F(Signers, TheTableHoldsThePicturesOfDesignsDescribedLater)
{
    const auto files = [](const char *design) {
        QStringList names;
        for (const DesignPicture &p : FormCatalogue::instance().pictures(QLatin1String(design)))
            names << p.section + QLatin1Char('/') + p.file;
        return names;
    };
    EXPECT_EQ(files("crEmrSuratPelimpahanJenazah"), (QStringList{QStringLiteral("Section6/pic22040777"), QStringLiteral("Section6/pic22040779")}));
    EXPECT_EQ(files("crEmrSuratKeteranganKematian"), QStringList{QStringLiteral("Section10/pic22040791")});
    EXPECT_EQ(files("crEmrSkriningGiziLanjut"), QStringList{QStringLiteral("Section8/pic22040128")});
}

TEST_F(Signers, TwoPreviewsKeepTheirSignaturesAfterAThirdPrint)
{
    const auto triage = [&](const char *nocm, const char *signer, const QString &view) {
        const QString emr = fillForm(QLatin1String(nocm), {{21003564, "combobox", QLatin1String(signer)}}, Filled{.form = 21045});
        print(form("frmCetakEmrTriasePengkajianIGD"), {QLatin1String(nocm), emr}, view);
        return window(QStringLiteral("frmCetakEmrTriasePengkajianIGD"));
    };
    printing::PrintWindow *first = triage("14000002", "140002~Ns. Maya", QStringLiteral("preview"));
    printing::PrintWindow *second = triage("14000001", "140004~Ns. Dedi", QStringLiteral("preview"));
    ASSERT_NE(first, second);
    triage("14000002", "140006~Ns. Lina", QStringLiteral("false")); // deletes the folder, writes no picture
    EXPECT_FALSE(QFileInfo::exists(signatureFile(QStringLiteral("pic21003564"))));
    for (printing::PrintWindow *w : {first, second}) {
        QString error;
        ASSERT_TRUE(w->reports().first()->relayout(&error)) << error.toStdString(); // formatted again, as a refresh does
    }
    const QImage maya = signatureOf(140002), dedi = signatureOf(140004);
    ASSERT_FALSE(maya.isNull());
    EXPECT_EQ(pictureOf(first, QStringLiteral("picTtd21003564")).convertToFormat(QImage::Format_RGB32), maya.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(pictureOf(second, QStringLiteral("picTtd21003564")).convertToFormat(QImage::Format_RGB32), dedi.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(shown(first, QStringLiteral("fldnamapasien")), QStringLiteral("Budi Setiawan"));
    EXPECT_EQ(shown(second, QStringLiteral("fldnamapasien")), QStringLiteral("Siti Nurhaliza"));
}

} // namespace

} // namespace tallyhost::test
