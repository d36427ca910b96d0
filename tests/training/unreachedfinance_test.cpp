// The finance and service report windows no request path reaches, printed as their window's code
// prints them, on the demo rows of the week of 12 to 18 December 2026.
#include "unreachedtable.h"

#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class UnreachedFinanceTest : public UnreachedTableTest {
protected:
    // The texts of the pages a document printed, or a failure as "failed: " and what the print reported.
    QString printed(const char *function, const QStringList &args)
    {
        const QString texts = run(function, args);
        return reported.isEmpty() ? texts : QStringLiteral("failed: ") + reported.join(QStringLiteral("; "));
    }

    QString doctorRecap(const QString &from, const QString &to, const QString &doctor = {}, const QString &employee = QStringLiteral("257503"),
                        const QString &view = QStringLiteral("false"))
    {
        return printed("frmCetakRekapLayananDokterRev.CetakRekapLayanan",
                       {employee, from, to, QString(), QString(), QString(), doctor, view});
    }
};

} // namespace

TEST_F(UnreachedFinanceTest, theDoctorRecapListsTheWeekdaysWorkingHoursToTheSecond)
{
    const QString text = doctorRecap(QStringLiteral("2026-12-12"), QStringLiteral("2026-12-18"));
    ASSERT_THAT(text.toStdString(), Not(HasSubstr("failed:")));
    EXPECT_EQ(env.printer().lastJob().printerName, printerOf(QStringLiteral("LaporanPasienPulang")));
    const std::string t = text.toStdString();
    EXPECT_THAT(t, HasSubstr("TANGGAL 12-12-2026  s/d  18-12-2026"));
    EXPECT_THAT(t, HasSubstr("YUNI KARTIKA"));
    // Monday 07:00:00 (one consultation) and 15:30:00 (two sutures) are in, 06:59 and 15:30:01 (three
    // sutures) out; Friday to 16:00:00; Saturday never: four for the first doctor.
    EXPECT_THAT(t, HasSubstr("dr. Hendra Gunawan\n14/12/2026\nPoli Penyakit Dalam\nKelas III\nKonsultasi Dokter Spesialis\n150,000.00\n1\n"));
    EXPECT_THAT(t, HasSubstr("14/12/2026\nPoli Penyakit Dalam\nKelas III\nHecting Luka Kecil\n85,000.00\n2\n"));
    EXPECT_THAT(t, HasSubstr("Jumlah dr. Hendra Gunawan\n4\n405,000.00"));
    EXPECT_THAT(t, Not(HasSubstr("12/12/2026")));
    // A service two doctors performed stands under each; a nurse's service and a cancelled bill's never;
    // a registration without a bill counts, its missing price as 0.
    EXPECT_THAT(t, HasSubstr("dr. Maya Sari\n15/12/2026\nPoli Anak\nKelas III\nKonsultasi Dokter Spesialis\n0.00\n1\n"));
    EXPECT_THAT(t, HasSubstr("Jumlah dr. Maya Sari\n2\n85,000.00"));
    EXPECT_THAT(t, Not(HasSubstr("Lina Marlina")));
    EXPECT_THAT(t, Not(HasSubstr("750,000")));
}

TEST_F(UnreachedFinanceTest, theDoctorRecapFiltersAndNamesItsEmployee)
{
    // One doctor's services of a single Tuesday (no bill: its receipt mark is "N").
    const std::string tuesday = doctorRecap(QStringLiteral("2026-12-15"), QStringLiteral("2026-12-15"), QStringLiteral("257501")).toStdString();
    EXPECT_THAT(tuesday, HasSubstr("TANGGAL 15-12-2026  s/d  15-12-2026"));
    EXPECT_THAT(tuesday, HasSubstr("Jumlah dr. Maya Sari\n1\n0.00"));
    EXPECT_THAT(tuesday, Not(HasSubstr("Hendra")));
    // An employee without a name, and one that is not there, print "-".
    for (const char *employee : {"257504", "257599"}) {
        const std::string t = doctorRecap(QStringLiteral("2026-12-14"), QStringLiteral("2026-12-14"), {}, QString::fromLatin1(employee)).toStdString();
        EXPECT_THAT(t, Not(HasSubstr("failed:"))) << employee;
        EXPECT_THAT(t, Not(HasSubstr("YUNI"))) << employee;
    }
    // A weekend alone, and a last day before the first, have no working hours: the caller is told.
    EXPECT_THAT(doctorRecap(QStringLiteral("2026-12-12"), QStringLiteral("2026-12-13")).toStdString(), HasSubstr("failed: "));
    EXPECT_THAT(doctorRecap(QStringLiteral("2026-12-18"), QStringLiteral("2026-12-14")).toStdString(), HasSubstr("failed: "));
    EXPECT_FALSE(env.printer().hasJobs());
    // A view flag that is not exactly "false" previews.
    doctorRecap(QStringLiteral("2026-12-14"), QStringLiteral("2026-12-14"), {}, QStringLiteral("257503"), QStringLiteral("False"));
    EXPECT_FALSE(env.printer().hasJobs());
}

TEST_F(UnreachedFinanceTest, theRevenueJournalSplitsGroupOneFromTheOthersUnderTheProductsAccount)
{
    const auto journal = [this](const QString &from, const QString &to, const QString &room = {}) {
        return printed("frmLaporanJurnal.CetakLaporanJurnal",
                       {QStringLiteral("1"), from, to, QString(), room, QStringLiteral("Dewi Lestari"), QStringLiteral("false")});
    };
    const QString text = journal(QStringLiteral("2026-12-15 00:00"), QStringLiteral("2026-12-15 23:59"));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(env.printer().lastJob().printerName, printerOf(QStringLiteral("LaporanJurnal")));
    const std::string t = text.toStdString();
    EXPECT_THAT(t, HasSubstr("Rekapitulasi Pendapatan R. Jalan Tgl 15/12/2026"));
    EXPECT_THAT(t, HasSubstr(": 12-2026"));
    EXPECT_THAT(t, HasSubstr("Dewi Lestari"));
    // "konsul" wins over "karcis" in any case; the two consultation lines add up, a null discount counts 0.
    EXPECT_THAT(t, HasSubstr("Pendt.Konsultasi"));
    EXPECT_THAT(t, HasSubstr("2612150602\nPoli Anak\nPendapatan R.Jalan\n140,000.00\n0.00"));
    EXPECT_THAT(t, HasSubstr("2612150602\nPoli Anak\nPendapatan R.Jalan\n25,000.00\n0.00"));
    // Group 3 is the guarantor's column; no group counts in neither; kind 97 is left out.
    EXPECT_THAT(t, HasSubstr("2612150604\nPoli Penyakit Dalam\nPendapatan R.Jalan\n0.00\n85,000.00"));
    EXPECT_THAT(t, HasSubstr("2612150605\nPoli Penyakit Dalam\nPendapatan R.Jalan\n0.00\n0.00"));
    EXPECT_THAT(t, Not(HasSubstr("21,000")));
    // A room filter keeps that room's lines only.
    const std::string room = journal(QStringLiteral("2026-12-15 00:00"), QStringLiteral("2026-12-15 23:59"), QStringLiteral("101")).toStdString();
    EXPECT_THAT(room, Not(HasSubstr("2612150602")));
    EXPECT_THAT(room, HasSubstr("2612150604"));
    // A first day that is no date: a box with the error and nothing printed; the window's code goes on,
    // and the print reports the box's error.
    env.boxes.clear();
    EXPECT_THAT(journal(QStringLiteral("kemarin"), QStringLiteral("2026-12-15 23:59")).toStdString(), HasSubstr("failed: "));
    EXPECT_FALSE(env.printer().hasJobs());
    EXPECT_FALSE(env.boxes.isEmpty());
}

} // namespace tallyhost::test

namespace tallyhost::test {

TEST_F(UnreachedFinanceTest, theNonCashJournalDesignTitlesItselfByDepartment)
{
    struct Case {
        QVariant department;
        const char *title;
    };
    const Case cases[] = {
        {16, "Pendapatan R. Inap Non Tunai Tgl 15/12/2026"},
        {QStringLiteral("16"), "Pendapatan R. Inap Non Tunai Tgl 15/12/2026"},
        {18, "Pendapatan R. Jalan Non Tunai Tgl 15/12/2026"},
        {QString(), "Pendapatan R. Jalan Non Tunai Tgl 15/12/2026"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const std::unique_ptr<report::Report> r = report::Report::fromDesign(QStringLiteral("crLaporanJurnalBalikInap"));
        r->setRows(RowSet({QStringLiteral("objectdepartemenfk"), QStringLiteral("tgljurnal"), QStringLiteral("noregistrasi"),
                           QStringLiteral("namaruangan"), QStringLiteral("namaperkiraan"), QStringLiteral("total")},
                          {{c.department, QDate(2026, 12, 15), QStringLiteral("2612150604"), QStringLiteral("Ruang Melati"),
                            QStringLiteral("Pendt.Tindakan"), 85000}}));
        printing::setLetterhead(*r);
        QString error;
        ASSERT_TRUE(r->fill(&error)) << error.toStdString();
        EXPECT_TRUE(r->pages().allTexts().contains(QString::fromUtf8(c.title))) << r->pages().allTexts().join(u'|').toStdString();
    }
}

} // namespace tallyhost::test
