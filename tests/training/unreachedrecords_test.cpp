// The medical-record windows no request path reaches, printed as their window's code prints them.
#include "unreachedtable.h"

#include "printing/signatures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using UnreachedRecordsTest = UnreachedTableTest;

} // namespace

// Asking with the view "false" sends the document to the printer and makes run return its texts
// joined by line breaks. A substring with breaks in it therefore checks that neighbouring texts
// follow one another, not just that each is somewhere on the page.
TEST_F(UnreachedRecordsTest, theInpatientResumeRepeatsTheResumeOnEveryDrugLineOnTheTwentyFourHourClock)
{
    const std::string t = run("frmCrResumeRawatInap.Cetak", {"25500001", "255-rm-1", "false"}).toStdString();
    // Stops here when nothing was printed, since the next line reads the last job and needs one to
    // exist.
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(env.printer().lastJob().printerName, printerOf(QStringLiteral("PasienDaftar")));
    EXPECT_THAT(t, HasSubstr("RESUME MEDIS RAWAT INAP"));
    EXPECT_THAT(t, HasSubstr("Siti Aminah"));
    // Registered at 14:30, discharged at 16:45: never 02:30 or 04:45.
    EXPECT_THAT(t, HasSubstr("14-12-2026 14:30"));
    EXPECT_THAT(t, HasSubstr("18-12-2026 16:45"));
    EXPECT_THAT(t, HasSubstr("36 Th 9 Bln 2 Hr"));
    EXPECT_THAT(t, HasSubstr("Demam tinggi lima hari, mual dan nyeri ulu hati."));
    EXPECT_THAT(t, HasSubstr("Amoksisilin"));
    EXPECT_THAT(t, HasSubstr("Trombosit 160.000/uL saat pulang"));
    EXPECT_THAT(t, HasSubstr("BPJS"));
    // The name and the four texts after it must stand together and in this order, so values
    // swapped between two drug lines would fail even though every text is still on the page.
    EXPECT_THAT(t, HasSubstr("Parasetamol 500 mg\n10\n500 mg\n3 x sehari\nOral"));
    EXPECT_THAT(t, HasSubstr("Omeprazol 20 mg\n7\n20 mg"));
    EXPECT_THAT(t, HasSubstr("Oralit\n5\n1 sachet"));
    // The resume is one group: its sections print once above its three drug lines.
    EXPECT_EQ(QString::fromStdString(t).count(QStringLiteral("Amoksisilin")), 1);
}

// A stay whose related records are missing must keep its row. If a missing one dropped the row,
// the patient's name, the diagnosis and the time below would be gone from the print.
TEST_F(UnreachedRecordsTest, theInpatientResumeOfAStayWithoutPatientGroupOrSummaryStillPrints)
{
    // No patient group, no summary, no drug lines, no birth date: one row with what there is.
    const std::string t = run("frmCrResumeRawatInap.Cetak", {"25500002", "255-rm-2", "false"}).toStdString();
    ASSERT_FALSE(t.empty());
    EXPECT_THAT(t, HasSubstr("Bambang Hartono"));
    EXPECT_THAT(t, HasSubstr("Tanpa kelompok pasien"));
    EXPECT_THAT(t, HasSubstr("Observasi febris"));
    EXPECT_THAT(t, HasSubstr("15-12-2026 08:10"));
}

TEST_F(UnreachedRecordsTest, theInpatientResumeWithoutItsRowPrintsEmptyWithADashedSummary)
{
    struct Case {
        const char *nocm;
        const char *norec;
        const char *why;
    };
    // The second case pairs a resume that does exist, the one printed for patient 25500001 in the
    // first test, with patient 25500002. The number of the resume alone must not be enough to find
    // it.
    for (const Case &c : {Case{"25500001", "255-rm-3", "a disabled resume"}, Case{"25500002", "255-rm-1", "another patient's resume"},
                          Case{"17000001", "17RM0001", "an outpatient resume"}}) {
        SCOPED_TRACE(c.why);
        run("frmCrResumeRawatInap.Cetak", {c.nocm, c.norec, "false"});
        // Finding no row is no failure for this window: a job still reaches the printer, unlike
        // the medical resume of the results tests, which throws.
        ASSERT_TRUE(env.printer().hasJobs());
        // The texts stay a list so that the dash must be a whole text of its own. In the joined
        // string the hyphen of any date would match as well. The two checks after it join the
        // list, because there a name inside a longer text must be found too.
        const QStringList texts = env.printer().lastJob().texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("-")));
        EXPECT_FALSE(texts.join(u'\n').contains(QStringLiteral("Siti Aminah")));
        EXPECT_FALSE(texts.join(u'\n').contains(QStringLiteral("Dibatalkan")));
    }
}

TEST_F(UnreachedRecordsTest, theInpatientResumePreviewsUnlessTheViewIsExactlyFalse)
{
    // The comparison is exact: "False" differs from "false" by one capital and already previews,
    // as does an empty view.
    for (const char *view : {"False", "", "true"}) {
        SCOPED_TRACE(view);
        EXPECT_TRUE(run("frmCrResumeRawatInap.Cetak", {"25500001", "255-rm-1", view}).isEmpty());
        const report::Report *report = previewed("frmCrResumeRawatInap");
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->name(), QStringLiteral("crResumeRawatInap"));
        // Closing inside the loop keeps the next pass from finding this pass's window and
        // succeeding on it.
        closeAll();
    }
}

TEST_F(UnreachedRecordsTest, theDeceasedListShowsTheCertificateDesignMaximisedWithAnyDoctorSignatureLeft)
{
    // The list hands the certificate's design none of the texts a certificate print fills.
    report::setStrictMode(false);
    // Counts the signature objects that hold an image, over all pages. The sum adds 1 or 0 per
    // picture, because the whole condition is evaluated before it is added; an object with a null
    // image counts 0.
    const auto pictures = [](report::Report *report) {
        int count = 0;
        for (const report::Page &page : report->pages().pages())
            for (const report::PageItem &item : page.items)
                if (const auto *p = std::get_if<report::PictureItem>(&item))
                    count += p->objectName == QStringLiteral("picTtdDokter") && !p->image.isNull();
        return count;
    };

    // Starts without the signature folder, so a picture left by another test cannot turn the
    // expected count of 0 into a false failure.
    printing::SignatureFolder::HapusBuatFolder(-1);
    EXPECT_TRUE(run("frmCetakDaftarPasienMeninggal.Cetak", {}).isEmpty());
    const printing::PrintWindow *w = printing::windows::current(QStringLiteral("frmCetakDaftarPasienMeninggal"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isMaximized());
    // An override cursor applies to the whole application, so one still set after the window shows
    // would stay over every other window.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    report::Report *report = previewed("frmCetakDaftarPasienMeninggal");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->name(), QStringLiteral("crSuratKeteranganMeninggal"));
    EXPECT_EQ(pictures(report), 0);
    closeAll();

    // A death certificate printed earlier left its doctor's picture.
    printing::SignatureFolder::HapusBuatFolder(0);
    QImage signature(40, 20, QImage::Format_RGB32);
    signature.fill(Qt::darkBlue);
    // The format is passed by name, so Qt encodes the picture as JPEG whatever ending the path
    // has.
    ASSERT_TRUE(signature.save(printing::SignatureFolder::pictureFile(QStringLiteral("picttddokter")), "JPG"));
    run("frmCetakDaftarPasienMeninggal.Cetak", {});
    // The report has to be fetched again: the earlier pointer belongs to the preview that closeAll
    // closed.
    report = previewed("frmCetakDaftarPasienMeninggal");
    ASSERT_NE(report, nullptr);
    // At least one rather than exactly one, since the count runs over every page and the picture
    // may stand on several.
    EXPECT_GE(pictures(report), 1);
    EXPECT_FALSE(env.printer().hasJobs());
    closeAll();
    // Takes the folder away again so that later tests do not show this signature.
    printing::SignatureFolder::HapusBuatFolder(-1);
}

} // namespace tallyhost::test
