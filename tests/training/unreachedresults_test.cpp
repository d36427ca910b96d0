// The result forms no request path reaches, printed as their window's code prints them.
#include "unreachedtable.h"

#include "printing/signatures.h"

#include <QImage>
#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using UnreachedResultsTest = UnreachedTableTest;

// The objects of a previewed report that print "V", and whether its signature picture shows.
QStringList ticked(report::Report &report)
{
    // Names are gathered page by page in the order of the items, so the lists the tests compare
    // with depend on that order. The text must equal "V" exactly; a word containing the letter is
    // no tick.
    QStringList names;
    for (const report::Page &page : report.pages().pages())
        for (const report::PageItem &item : page.items)
            if (const auto *t = std::get_if<report::TextRun>(&item); t && t->text == QLatin1String("V"))
                names << t->objectName;
    return names;
}

bool signedWithPicture(report::Report &report)
{
    // A picture object without an image counts as unsigned, so finding the object on the page is
    // not enough.
    for (const report::Page &page : report.pages().pages())
        for (const report::PageItem &item : page.items)
            if (const auto *p = std::get_if<report::PictureItem>(&item); p && p->objectName == QLatin1String("picTtdDokter") && !p->image.isNull())
                return true;
    return false;
}

} // namespace

// The resume is run twice: printed, to read its texts and its printer, then previewed, because the
// picture and the names of the ticked objects are read from the report itself.
TEST_F(UnreachedResultsTest, theMedicalResumeListsItsFourListsAndSignsWithTheDoctorsPicture)
{
    const std::string t = run("frmCetakEmrResumeMedis.Cetak", {"17000006", "17RM0003", "", "false"}).toStdString();
    ASSERT_FALSE(t.empty());
    // The printer is looked up under the name of another document, so a change to that entry moves
    // this resume as well.
    EXPECT_EQ(env.printer().lastJob().printerName, printerOf(QStringLiteral("EMR-SuratPernyataanPenolakan")));
    for (const char *text : {"Nur Aisyah", "Perempuan", "Kelas I", "dr. Maria Ulfa, Sp.PD", "Gagal jantung kongestif", "I50.0",
                             "III. Diagnosa Tambahan", "Diabetes melitus tipe 2", "E11.9",
                             "IV. Tindakan / Operasi Selama Di Rumah Sakit", "Transfusi darah\n99.04", "V. Alasan Dirawat",
                             "Sesak napas memberat sejak 2 hari", "VI. Ringkasan Penyakit", "Konsul jantung",
                             "XII. Terapi Pengobatan Saat Pulang", "Furosemid 40 mg", "Metformin 500 mg", "503/SIP/170004/2025"}) {
        SCOPED_TRACE(text);
        EXPECT_THAT(t, HasSubstr(text));
    }
    // The lists name their diagnoses and procedures from the code tables, and an ICD-11 row is in neither.
    EXPECT_THAT(t, Not(HasSubstr("Transfusi PRC")));
    EXPECT_THAT(t, Not(HasSubstr("Tidak dicetak")));

    run("frmCetakEmrResumeMedis.Cetak", {"17000006", "17RM0003", "", "true"});
    report::Report *report = previewed("frmCetakEmrResumeMedis");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->name(), QStringLiteral("crEmrResumeMedis"));
    EXPECT_TRUE(signedWithPicture(*report));
    // Compares the whole list, so a missing tick, an extra one or a different order fails.
    EXPECT_EQ(ticked(*report), (QStringList{"txtlab", "txtctscan", "txtmembaik", "txtpoli"}));
    closeAll();
}

TEST_F(UnreachedResultsTest, theMedicalResumeOfAStayWithoutClassSexOrSignerPrintsUnsigned)
{
    // A picture an earlier print left must not sign this one.
    printing::SignatureFolder::HapusBuatFolder(0);
    // The leftover has to be a real image that loads. With an empty or broken file the form would
    // look unsigned even if it did pick the file up.
    QImage stale(40, 20, QImage::Format_RGB32);
    stale.fill(Qt::darkBlue);
    ASSERT_TRUE(stale.save(printing::SignatureFolder::pictureFile(QStringLiteral("picresumemedis")), "JPG"));

    const std::string t = run("frmCetakEmrResumeMedis.Cetak", {"25800001", "258-rm-1", "", "false"}).toStdString();
    ASSERT_FALSE(t.empty());
    for (const char *text : {"Rahmat Hidayat", "09-04-1981", "11-12-2026", "16-12-2026", "17:20", "Hipertensi esensial\nI10",
                             "Transfusi darah\n99.04", "Kejang demam berulang", "23-12-2026 13:30", "RS Harapan Kita",
                             "Parasetamol sirup\n1\n5 ml\n3 x sehari\nOral"}) {
        SCOPED_TRACE(text);
        EXPECT_THAT(t, HasSubstr(text));
    }
    EXPECT_THAT(t, Not(HasSubstr("Tanpa diagnosa")));
    // The afternoon time 17:20 would read 05:20 on a twelve-hour clock.
    EXPECT_THAT(t, Not(HasSubstr("05:20")));

    run("frmCetakEmrResumeMedis.Cetak", {"25800001", "258-rm-1", "", "true"});
    report::Report *report = previewed("frmCetakEmrResumeMedis");
    ASSERT_NE(report, nullptr);
    // The helper returns true for any image in the signature object, so the leftover picture
    // showing there would fail this check.
    EXPECT_FALSE(signedWithPicture(*report));
    // "1, 2" ticks the laboratory alone; "sembuh" in lower case ticks no condition.
    EXPECT_EQ(ticked(*report), (QStringList{"txtlab", "txtrs"}));
    closeAll();
    // Removes the leftover picture's folder so that the tests that follow start without it.
    printing::SignatureFolder::HapusBuatFolder(-1);
}

TEST_F(UnreachedResultsTest, theMedicalResumePreviewsUnlessTheViewIsExactlyFalseAndNeedsItsResume)
{
    for (const char *view : {"False", "", "true"}) {
        SCOPED_TRACE(view);
        EXPECT_TRUE(run("frmCetakEmrResumeMedis.Cetak", {"17000006", "17RM0003", "", view}).isEmpty());
        EXPECT_NE(previewed("frmCetakEmrResumeMedis"), nullptr);
        closeAll();
    }
    // Another patient's resume, or an outpatient one: the print ends with its reason, nothing printed.
    for (const QStringList &args : {QStringList{"25800001", "17RM0003", "", "false"}, QStringList{"17000001", "17RM0001", "", "false"}}) {
        // The first pair asks for resume 17RM0003, which belongs to patient 17000006, under
        // patient 25800001. Both the patient and the resume must match.
        SCOPED_TRACE(args.join(u' ').toStdString());
        // This part does not go through run, so jobs of earlier prints are cleared by hand; one
        // left over would fail the check for no jobs below.
        env.printer().clear();
        // The document is printed directly so that its exception reaches the assertion, which
        // means the test opens and closes the connection itself.
        Koneksi::OpenConnection();
        EXPECT_ANY_THROW(doc::print(*module.document(QStringLiteral("frmCetakEmrResumeMedis.Cetak")), dispatch::CallArgs(args, 0)));
        // Reached after a throw too, because EXPECT_ANY_THROW catches the exception and lets the
        // test go on.
        Koneksi::CloseConnection();
        settle();
        // Checks that the failure came before anything reached the printer; the exception alone
        // would not show that.
        EXPECT_FALSE(env.printer().hasJobs());
        closeAll();
    }
}

} // namespace tallyhost::test
