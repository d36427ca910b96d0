// The training plan's letters and evaluation forms asked for over the human-resources dispatcher,
// checked on what the recording printer prints, and the texts the letters build from a plan's days.
#include "documenttest.h"

#include "management/sdm/frmsdm.h"
#include "management/sdm/training.h"

#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace tallyhost::management;

// Compared for full equality, so a reply that also carries an "Error" member does not match; the
// tests of failing requests look for this text's beginning followed by that member instead.
const QString kPrintingReply = QStringLiteral("{\"Status\":\"Sedang Dicetak!!\",\"by\":\"ri@lumen\"}");

class TrainingTest : public DocumentTest {
protected:
    TrainingTest() : DocumentTest(frmSdm::module()) {}

    // Prints a document of a plan directly and gives the printed texts, one string; empty when nothing printed.
    QString printed(const char *selector, const char *plan, QString *reply = nullptr)
    {
        // printed() is called several times within one test; without clearing, a request that
        // prints nothing would be answered with the previous request's job.
        env.printer().clear();
        // The request is two pairs, for example cetak-surat-tugas=false&a=PL-250001. The byte
        // order mark U+FEFF is taken out of the answer so that it can be compared with plain
        // literals.
        const QString answer = QString::fromUtf8(send(QStringLiteral("%1=false&a=%2").arg(QLatin1String(selector), QLatin1String(plan))))
                                   .remove(QChar(0xFEFF));
        if (reply)
            *reply = answer;
        // Only the last job counts, and its texts are joined by newlines. An empty string alone
        // does not tell a job without texts from no job at all, so tests that need the difference
        // also ask hasJobs().
        return env.printer().hasJobs() ? env.printer().lastJob().texts().join(QLatin1Char('\n')) : QString();
    }
};

} // namespace

TEST(TrainingTexts, thePeriodComparesOnlyTheDayNumbers)
{
    struct Case {
        QDate first, last;
        const char *period;
    };
    // Equal day numbers give one date, even for 5 March to 5 April. Otherwise the first day's
    // number stands before "s.d." and the last day's number after it, with month and year of the
    // first date. The two blanks before "s.d." belong to the expected text.
    const Case cases[] = {
        {{2019, 3, 5}, {2019, 3, 5}, "05 Maret 2019"},
        {{2019, 3, 5}, {2019, 3, 7}, "05  s.d. 07 Maret 2019"},
        {{2019, 2, 28}, {2019, 3, 2}, "28  s.d. 02 Februari 2019"},
        {{2019, 3, 5}, {2019, 4, 5}, "05 Maret 2019"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(training::period(c.first, c.last).toStdString(), c.period);
}

TEST(TrainingTexts, weekdayTextsAreOfTheStartDay)
{
    const QDate tuesday(2019, 3, 5);
    EXPECT_EQ(training::dayAndDate(tuesday).toStdString(), "Selasa, 05 Maret 2019");
    EXPECT_EQ(training::weekdayWithComma(tuesday).toStdString(), "Selasa,");
    EXPECT_EQ(training::letterDate(tuesday).toStdString(), "05 Maret 2019");
    // Sunday is 7 in QDate::dayOfWeek(), the end of its range, where a name lookup that is one off
    // would show.
    EXPECT_EQ(training::weekdayWithComma(QDate(2019, 3, 10)).toStdString(), "Minggu,");
    // Day first, then month: 05-03-2019 is 5 March, not 3 May. An absent value gives an invalid
    // date, not a default one, so callers can test for it.
    EXPECT_EQ(training::planDate(QStringLiteral("05-03-2019")), tuesday);
    EXPECT_FALSE(training::planDate(QVariant()).isValid());
}

TEST_F(TrainingTest, everySelectorPrintsItsDocumentOnThePatientRegistrationPrinter)
{
    struct Case {
        const char *selector;
        const char *plan;
        QStringList shows;
    };
    const Case cases[] = {
        {"cetak-surat-tugas", "PL-250001",
         {"SURAT TUGAS", "PELATIHAN BANTUAN HIDUP DASAR", "05  s.d. 07 Maret 2019", "Ns. Maya Sari, S.Kep", "D3 Kebidanan"}},
        {"cetak-permohonan-narasumber", "PL-250001",
         {"Permohonan Narasumber", "dr. Bambang Prasetyo, Sp.PD-KGEH", "sampai dengan 07 Maret 2019", "Dra. Sri Handayani, M.Kes"}},
        {"cetak-permohonan-mc", "PL-250001", {"Selasa, 05 Maret 2019", "Resusitasi jantung paru dewasa", "Uji praktik dan penyerahan sertifikat"}},
        {"cetak-undangan-pelatihan", "PL-250001", {"Undangan Pelatihan", "Selasa, 05 Maret 2019", "Pelatihan Bantuan Hidup Dasar", "Bidan Pelaksana"}},
        {"cetak-evaluasi-narasumber", "PL-250001",
         {"EVALUASI NARASUMBER", "Kamis, 07 Maret 2019", "Tambah waktu praktik dengan manekin", "48"}},
        {"cetak-evaluasi-penyelenggara", "PL-250001", {"EVALUASI PENYELENGGARAAN PELATIHAN", "Kamis, 07 Maret 2019", "Bantuan Hidup Dasar", "25"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selector);
        QString reply;
        const QString text = printed(c.selector, c.plan, &reply);
        EXPECT_EQ(reply, kPrintingReply);
        ASSERT_TRUE(env.printer().hasJobs());
        EXPECT_EQ(env.printer().lastJob().printerName, printerOf(QStringLiteral("PasienDaftar")));
        for (const QString &expected : c.shows)
            EXPECT_THAT(text.toStdString(), HasSubstr(expected.toStdString()));
    }
}

TEST_F(TrainingTest, aParticipantWithTwoPositionsIsListedOnce)
{
    for (const char *selector : {"cetak-surat-tugas", "cetak-undangan-pelatihan"}) {
        SCOPED_TRACE(selector);
        const QString text = printed(selector, "PL-250001");
        // Counting is needed here: HasSubstr would also accept a name printed twice, as a row for
        // each position would give.
        EXPECT_EQ(text.count(QStringLiteral("Ns. Maya Sari, S.Kep")), 1);
        EXPECT_EQ(text.count(QStringLiteral("Rudi Hartono, A.Md.Kep")), 1);
    }
}

TEST_F(TrainingTest, evaluationFormsPrintWithoutEvaluationRows)
{
    // The second plan has no speaker and no evaluation: the speaker's form shows its dashes and a zero.
    const QString speaker = printed("cetak-evaluasi-narasumber", "PL-250002");
    EXPECT_THAT(speaker.toStdString(), HasSubstr(": -"));
    EXPECT_THAT(speaker.toStdString(), HasSubstr(": 0"));
    EXPECT_THAT(speaker.toStdString(), Not(HasSubstr("Bantuan Hidup Dasar")));
    // The organiser's form differs from the speaker's for the same plan: with no evaluation it
    // still prints its title, but no ": 0".
    const QString organiser = printed("cetak-evaluasi-penyelenggara", "PL-250002");
    EXPECT_THAT(organiser.toStdString(), HasSubstr("EVALUASI PENYELENGGARAAN PELATIHAN"));
    EXPECT_THAT(organiser.toStdString(), Not(HasSubstr(": 0")));
}

TEST_F(TrainingTest, aLetterOfAPlanWithoutSpeakerOrAgendaStillPrints)
{
    EXPECT_THAT(printed("cetak-permohonan-narasumber", "PL-250002").toStdString(), HasSubstr("10 April 2019"));
    EXPECT_THAT(printed("cetak-permohonan-mc", "PL-250002").toStdString(), HasSubstr("Rabu, 10 April 2019"));
}

TEST_F(TrainingTest, aPlanThatIsMissingOrDisabledPrintsNothingAndTheReplySaysWhy)
{
    for (const char *plan : {"PL-259999", "PL-250003"}) {
        SCOPED_TRACE(plan);
        QString reply;
        EXPECT_TRUE(printed("cetak-surat-tugas", plan, &reply).isEmpty());
        EXPECT_FALSE(env.printer().hasJobs());
        // The match ends at the "Error" key: the wording of the reason is left open, but the usual
        // status and user still come before it.
        EXPECT_THAT(reply.toStdString(), HasSubstr("\"Status\":\"Sedang Dicetak!!\",\"by\":\"ri@lumen\",\"Error\":"));
    }
}

TEST_F(TrainingTest, theDispatcherAnswersItsOwnRows)
{
    EXPECT_EQ(replyText(QStringLiteral("cek-konek=1")), QStringLiteral("{\"Status\":\"Ok!!\"}"));
    // Selectors are matched with their case: the capital C makes this an unknown one, answered
    // without the printing status.
    EXPECT_EQ(replyText(QStringLiteral("Cetak-surat-tugas=false&a=PL-250001")), QStringLiteral("{\"Status\":\"Error\"}"));
    EXPECT_TRUE(dispatch(QString()).isEmpty());
    // Only the first pair's value given: nothing is called; the printing reply says what was missing.
    env.printer().clear();
    EXPECT_THAT(replyText(QStringLiteral("cetak-surat-tugas=false")).toStdString(),
                HasSubstr("\"Status\":\"Sedang Dicetak!!\",\"by\":\"ri@lumen\",\"Error\":"));
    EXPECT_FALSE(env.printer().hasJobs());
    // Any key of the second pair; a second "=" in the first pair still passes "false".
    EXPECT_EQ(replyText(QStringLiteral("cetak-surat-tugas=false=x&zz=PL-250001")), kPrintingReply);
    // The printer was cleared above and found empty after the previous request, so this job can
    // only come from the request just sent.
    EXPECT_TRUE(env.printer().hasJobs());
}

} // namespace tallyhost::test
