// The queue tickets over the real server: what a request prints (each copy a job on the ticket
// printer), what it answers, and the lines of each ticket.
#include "dentalfixture.h"
#include "printdays.h"

#include "queue_dental/queueticket.h"

#include <QFontMetricsF>
#include <gmock/gmock.h>

using namespace tallyhost;
using namespace tallyhost::test;
using namespace tallyhost::queue_dental;

namespace {

// Replies are compared byte for byte, so the UTF-8 byte order mark EF BB BF belongs to them. A
// reply with an added Error member does not equal kPrinting, which is how the tests notice a
// failed print.
const QByteArray kPrinting("\xEF\xBB\xBF{\"Status\":\"Sedang Dicetak!!\"}");
const QByteArray kError("\xEF\xBB\xBF{\"Status\":\"Error\"}");

// The tests go the whole way round: queueRow() puts a row in the queue table, ticket() asks the
// running server to print it, and env.printer() holds the jobs that came out. Jobs stay there
// until cleared, so a test that counts them over several requests clears in between.
class TicketTest : public DentalTest {
protected:
    void SetUp() override
    {
        DentalTest::SetUp();
        // A fatal failure in the base SetUp() ends that function but not this one, so it has to be
        // asked for before the server is started. The same holds after serve().
        if (HasFatalFailure())
            return;
        serve();
        if (HasFatalFailure())
            return;
        installTicketPrinters();
    }

    QByteArray ticket(const QString &query)
    {
        // The query goes into the address as it stands, so a caller must percent-encode what needs
        // it.
        return served->get("/printvb/cetak-antrian?" + query.toUtf8());
    }
};

} // namespace

TEST_F(TicketTest, TheTicketNumberIsTheGroupAndTheNumberPaddedToThree)
{
    // The number is filled with zeros to at least three digits and is not cut: 7 gives A-007, 1234
    // gives A-1234. The group chooses the line UMUM for A and BPJS for B, and its case counts: a
    // prints a-008 with neither line, like C.
    const struct {
        int number;
        const char *group;
        const char *printed;
        const char *groupLine;
    } cases[] = {
        {7, "A", "A-007", "UMUM"}, {42, "A", "A-042", "UMUM"}, {123, "A", "A-123", "UMUM"},
        {1234, "A", "A-1234", "UMUM"}, {5, "B", "B-005", "BPJS"}, {19, "C", "C-019", ""}, {8, "a", "a-008", ""},
    };
    for (const auto &c : cases) {
        // The cases share the key apr-1 and one printer, so both are emptied first; otherwise the
        // second case would find two jobs where one is expected.
        env.printer().clear();
        db().exec(QStringLiteral("delete from antrianpasienregistrasi_t"));
        queueRow(QStringLiteral("apr-1"), c.number, QString::fromLatin1(c.group));
        EXPECT_EQ(ticket(QStringLiteral("cetak=1&norec=apr-1")), kPrinting) << c.printed;
        ASSERT_EQ(env.printer().jobs().size(), 1) << c.printed;
        const printing::RecordedJob &job = env.printer().lastJob();
        EXPECT_EQ(job.printerName, kTicketPrinter);
        const QStringList texts = job.texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("       ") + QString::fromLatin1(c.printed))) << job.text().toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Ruangan : Pendaftaran Uji"))) << job.text().toStdString();
        // Both sides are truth values: the line has to be there exactly when the case names it.
        // For C, with an empty groupLine, the right sides are false, so UMUM and BPJS must both be
        // absent. QLatin1String compares text, where two bare char pointers would compare
        // addresses.
        EXPECT_EQ(texts.contains(QStringLiteral("UMUM")), QLatin1String(c.groupLine) == QLatin1String("UMUM")) << c.printed;
        EXPECT_EQ(texts.contains(QStringLiteral("BPJS")), QLatin1String(c.groupLine) == QLatin1String("BPJS")) << c.printed;
    }
}

TEST_F(TicketTest, EachCopyIsAJobOfItsOwnAndZeroCopiesPrintNothing)
{
    queueRow(QStringLiteral("apr-1"), 7, QStringLiteral("A"));
    EXPECT_EQ(ticket(QStringLiteral("cetak=2&norec=apr-1")), kPrinting);
    ASSERT_EQ(env.printer().jobs().size(), 2);
    // The date line shows the minute, which can turn between two jobs, so the dates are kept out
    // of the comparison.
    EXPECT_EQ(undated(env.printer().jobs().at(0).texts()), undated(env.printer().jobs().at(1).texts()));
    EXPECT_EQ(env.printer().jobs().at(0).pages.size(), 1);

    env.printer().clear();
    // Zero, a negative count and a text that is no number are answered like a printed ticket, so
    // the reply alone does not show that paper came out.
    for (const char *copies : {"0", "-3", "x"}) {
        EXPECT_EQ(ticket(QStringLiteral("cetak=%1&norec=apr-1").arg(QLatin1String(copies))), kPrinting) << copies;
        EXPECT_FALSE(env.printer().hasJobs()) << copies;
    }
    // A copy count beyond the 16-bit range, or no queue row named, prints nothing and says why.
    const QByteArray tooMany = ticket(QStringLiteral("cetak=40000&norec=apr-1"));
    // The largest signed 16-bit value is 32767. Wrapped to 16 bits, 40000 would become -25536 and
    // pass for a count that quietly prints nothing; the Error member shows that it is refused
    // instead.
    EXPECT_TRUE(tooMany.contains("\"Status\":\"Sedang Dicetak!!\",\"Error\":")) << tooMany.constData();
    const QByteArray noRow = ticket(QStringLiteral("cetak=1"));
    EXPECT_TRUE(noRow.contains("\"Status\":\"Sedang Dicetak!!\",\"Error\":")) << noRow.constData();
    EXPECT_FALSE(env.printer().hasJobs());
}

TEST_F(TicketTest, OnlyTheSelectorCetakPrintsAndAnEmptyQueryAnswersNothing)
{
    queueRow(QStringLiteral("apr-1"), 7, QStringLiteral("A"));
    EXPECT_EQ(ticket(QStringLiteral("Cetak=1&norec=apr-1")), kError);
    EXPECT_EQ(ticket(QStringLiteral("print=1&norec=apr-1")), kError);
    EXPECT_EQ(served->get("/printvb/cetak-antrian-online?Cetak=1&norec=apr-1&r=1"), kError);
    EXPECT_FALSE(env.printer().hasJobs());
    EXPECT_EQ(served->get("/printvb/cetak-antrian?"), QByteArray());
    EXPECT_FALSE(Koneksi::isOpen());
}

TEST_F(TicketTest, ARowThatIsNotThereOrADeadDatabasePrintsNothingAndSaysSo)
{
    // The last argument is the room, and a null QVariant leaves it out. The registration ticket
    // fails without a room, while the online ticket prints such a row.
    queueRow(QStringLiteral("apr-noroom"), 7, QStringLiteral("A"), 0, QDateTime(QDate::currentDate(), QTime(8, 0)), QVariant());
    for (const char *norec : {"apr-none", "apr-noroom"}) {
        const QByteArray reply = ticket(QStringLiteral("cetak=1&norec=%1").arg(QLatin1String(norec)));
        EXPECT_TRUE(reply.startsWith("\xEF\xBB\xBF{\"Status\":\"Sedang Dicetak!!\",\"Error\":\"")) << reply.constData();
        EXPECT_FALSE(reply.contains(norec)) << reply.constData();
    }
    EXPECT_FALSE(env.printer().hasJobs());

    // The same with a database that cannot be reached.
    Koneksi::ConnectionSettings dead{QStringLiteral("127.0.0.1"), QStringLiteral("1"), db().user(), db().password(),
                                     db().databaseName()};
    // Once written, these settings are what the next request connects with: port 1 of this
    // machine, with the user, password and database name unchanged.
    dead.write();
    const QByteArray reply = ticket(QStringLiteral("cetak=1&norec=apr-noroom"));
    EXPECT_TRUE(reply.contains("\"Error\":")) << reply.constData();
    EXPECT_FALSE(env.printer().hasJobs());
}

TEST_F(TicketTest, AKeyThatNamesNoPrinterExactlyPrintsOnTheDefaultPrinterWithAWarning)
{
    queueRow(QStringLiteral("apr-1"), 7, QStringLiteral("A"));
    // The key has to equal a printer's name, and an empty key counts as no match. The reply stays
    // a plain success, so the fallback shows in the job's printer and in the log.
    for (const char *key : {"loket-antrian", "Loket-Lain", ""}) {
        env.printer().clear();
        PrintEnvironment::setPrinterKey(QStringLiteral("CetakAntrian"), QString::fromLatin1(key));
        EXPECT_EQ(ticket(QStringLiteral("cetak=1&norec=apr-1")), kPrinting) << key;
        ASSERT_EQ(env.printer().jobs().size(), 1) << key;
        EXPECT_EQ(env.printer().lastJob().printerName, kDefaultPrinter) << key;
    }
    EXPECT_TRUE(env.log().contains(QStringLiteral("CetakAntrian: warning: no printer is configured; printing on the "
                                                  "default printer \"Kantor-Umum\"")))
        << env.log().toStdString();
    // The fallback chooses nothing for later tickets: a key set again is used again.
    env.printer().clear();
    PrintEnvironment::setPrinterKey(QStringLiteral("CetakAntrian"), kTicketPrinter);
    ticket(QStringLiteral("cetak=1&norec=apr-1"));
    EXPECT_EQ(env.printer().lastJob().printerName, kTicketPrinter);
}

TEST_F(TicketTest, TheWaitingCountIsTodaysUncalledRowsOfTheGroupToTheLastSecond)
{
    // The rows are dated from the day handed in, because the count is for the current day. Table
    // and printer are emptied inside the function, so another run of it starts from nothing.
    const QString printed = withinOneDay([this](const QDate &today) {
        db().truncate({QStringLiteral("antrianpasienregistrasi_t")});
        env.printer().clear();
        // Two rows count: apr-1 at the first moment of the day and apr-2 at 23:59:30, which an end
        // set at 23:59:00 would lose. The others each miss one condition: apr-3 is yesterday's,
        // apr-4 is called, apr-5 is in group B, and apr-6 falls on the next midnight.
        queueRow(QStringLiteral("apr-1"), 7, QStringLiteral("A"), 0, QDateTime(today, QTime(0, 0)));
        queueRow(QStringLiteral("apr-2"), 8, QStringLiteral("A"), 0, QDateTime(today, QTime(23, 59, 30)));
        queueRow(QStringLiteral("apr-3"), 9, QStringLiteral("A"), 0, QDateTime(today.addDays(-1), QTime(10, 0)));
        queueRow(QStringLiteral("apr-4"), 10, QStringLiteral("A"), 1, QDateTime(today, QTime(9, 0)));
        queueRow(QStringLiteral("apr-5"), 11, QStringLiteral("B"), 0, QDateTime(today, QTime(9, 0)));
        queueRow(QStringLiteral("apr-6"), 12, QStringLiteral("A"), 0, QDateTime(today.addDays(1), QTime(0, 0)));
        // The ticket asked for is yesterday's, so the count of 2 goes by the current day and not
        // by the day of the ticket's own row.
        ticket(QStringLiteral("cetak=1&norec=apr-3"));
        return env.printer().hasJobs() ? env.printer().lastJob().text() : QString();
    });
    EXPECT_TRUE(printed.split(u'\n').contains(QStringLiteral("    Antrian yang belum dipanggil 2 orang"))) << printed.toStdString();
}

TEST_F(TicketTest, TheOnlineTicketPrintsTheReservationNumberAsGivenAndNeedsNoRoom)
{
    const QByteArray reply = withinOneDay([this](const QDate &today) {
        db().truncate({QStringLiteral("antrianpasienregistrasi_t")});
        env.printer().clear();
        queueRow(QStringLiteral("apr-9"), 12, QStringLiteral("A"), 0, QDateTime(today, QTime(8, 0)), QVariant());
        // The reservation number is decoded before it is printed: %2F becomes a slash and %20 a
        // space.
        return served->get("/printvb/cetak-antrian-online?cetak=1&norec=apr-9&noreservasi=RSV%2F0012%20x");
    });
    EXPECT_EQ(reply, kPrinting);
    ASSERT_EQ(env.printer().jobs().size(), 1);
    const QStringList texts = env.printer().lastJob().texts();
    EXPECT_TRUE(texts.contains(QStringLiteral(" No Reservasi : RSV/0012 x"))) << env.printer().lastJob().text().toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("       A-012")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Antrian Pendaftaran")));
    // The ticket's own row is uncalled and of today, so it is the one counted.
    EXPECT_TRUE(texts.contains(QStringLiteral("    Antrian yang belum dipanggil 1 orang")));
    EXPECT_EQ(env.printer().lastJob().title, QStringLiteral("CetakAntrianOnline"));
}

namespace {

// The postal code is the part that varies: a lone dash means none and leaves an empty line, while
// 10110 prints as "Kode Pos 10110".
HospitalProfile ticketProfile(const QString &postalCode)
{
    HospitalProfile p;
    p.ProfileNamaExternal = QStringLiteral("RS Uji");
    p.ProfileAlamat = QStringLiteral("Jl. Pengujian No. 1");
    p.ProfileKota = QStringLiteral("Kota Uji");
    p.ProfileKodePos = postalCode;
    p.ProfileTelp = QStringLiteral("Tlpn. 021");
    p.ProfileFax = QStringLiteral("Fax. 022");
    return p;
}

} // namespace

TEST(TicketLines, TheRegistrationTicketsSixteenLinesAtTheirSizes)
{
    const HospitalProfile p = ticketProfile(QStringLiteral("-"));
    QueueTicket t{QStringLiteral("B-042"), QStringLiteral("B"), QStringLiteral("Poli Gigi"), 3, QString()};
    const QList<TicketLine> lines = registrationTicketLines(t, p, QDateTime(QDate(2026, 12, 19), QTime(14, 5)));
    const QList<TicketLine> expected = {
        {QStringLiteral("RS Uji"), 10, true},
        {QStringLiteral("Jl. Pengujian No. 1"), 10, false},
        {QStringLiteral("Kota Uji"), 10, false},
        {QString(), 10, false}, // the profile has no postal code to print
        {QStringLiteral("Tlpn. 021 Fax. 022"), 10, false},
        {QString(35, QLatin1Char('_')), 10, false},
        {QString(), 10, false},
        {QStringLiteral("Tanggal :2026 12 19 14:05"), 10, false},
        {QStringLiteral("Ruangan : Poli Gigi"), 10, false},
        {QStringLiteral("Nomor Antrian Anda : "), 14, true},
        {QStringLiteral("       B-042"), 30, true},
        {QString(), 12, false},
        {QStringLiteral("BPJS"), 12, false},
        {QString(), 10, false},
        {QStringLiteral(" Silahkan menunggu nomor Anda dipanggil"), 10, false},
        {QStringLiteral("    Antrian yang belum dipanggil 3 orang"), 10, false},
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines.at(i).text, expected.at(i).text) << i + 1;
        EXPECT_EQ(lines.at(i).pointSize, expected.at(i).pointSize) << i + 1;
        EXPECT_EQ(lines.at(i).bold, expected.at(i).bold) << i + 1;
    }

    // Drawn from the left edge of the printable area, each line under the last by its own height.
    const QPageLayout roll(QPageSize(QSizeF(80, 200), QPageSize::Millimeter), QPageLayout::Portrait,
                           QMarginsF(4, 5, 4, 4), QPageLayout::Millimeter);
    const report::PageModel pages = ticketPages(lines, roll);
    ASSERT_EQ(pages.pageCount(), 1);
    const QList<report::PageItem> &items = pages.page(0).items;
    ASSERT_EQ(items.size(), 16);
    // QMarginsF takes left, top, right, bottom, so the first line starts 5 mm down and 4 mm in.
    // The two differ, so mixing them up would show.
    double top = 5;
    for (int i = 0; i < 16; ++i) {
        const auto &run = std::get<report::TextRun>(items.at(i));
        EXPECT_DOUBLE_EQ(run.rect.left(), 4) << i + 1;
        EXPECT_NEAR(run.rect.top(), top, 1e-9) << i + 1;
        // A point is 1/72 inch and a line is taken as 1.15 times its point size: 10 pt gives about
        // 4.06 mm, 30 pt about 12.17 mm. The true height depends on the font, hence a tolerance of
        // 1 mm and 3 mm for these.
        EXPECT_NEAR(run.rect.height(), expected.at(i).pointSize * 25.4 / 72 * 1.15, expected.at(i).pointSize * 0.1) << i + 1;
        // The measured height is added, not the estimate, so the tolerance does not build up from
        // line to line.
        top += run.rect.height();
    }
}

// A line in a script the ticket's face lacks (a room, a hospital's name) is drawn in a taller face:
// its row is as tall as that face's line, so no letter's foot is cut and the next line stands below
// it; marks stacked over capitals get their room above the letters; a row the ticket face would hold
// but the ideographs' wider face does not wraps inside the paper; a line the face has keeps its row.
TEST(TicketLines, ALineInAnotherScriptGetsTheRoomOfTheFaceItIsDrawnIn)
{
    const QPageLayout roll(QPageSize(QSizeF(80, 200), QPageSize::Millimeter), QPageLayout::Portrait,
                           QMarginsF(4, 4, 4, 4), QPageLayout::Millimeter);
    // The fourth member lets a line wrap and is set for the fifth line alone. The sixth leaves it
    // unset and wraps because of its wider face.
    const QList<TicketLine> lines = {
        {QStringLiteral("Ruangan : Lu फबुङगफथुश"), 10, false},
        {QStringLiteral("      Lu फबुङगफथुश"), 18, true},
        {QStringLiteral("M̄i xhVEvu; دؿ btgYM"), 18, true},
        {QStringLiteral("\u00EDt\u0301VK\u0304V\u0302W\u0305"), 18, true},
        {QStringLiteral("Poli Gigi फबुङगफथुश और मुख रोग विभाग, सामान्य चिकित्सा"), 12, false, true},
        {QStringLiteral("7284314497; 麊 UFgEy- lyMf टतॉणॅछर& 璱銁葭轤摏渉"), 10, false},
        {QStringLiteral("Ruangan : Poli Gigi"), 10, false},
    };
    const report::PageModel pages = ticketPages(lines, roll);
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_THAT(pages.layoutFaults(0), ::testing::IsEmpty());
    const QList<report::PageItem> &items = pages.page(0).items;
    ASSERT_EQ(items.size(), lines.size());
    double top = 4;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto &run = std::get<report::TextRun>(items.at(i));
        EXPECT_NEAR(run.rect.top(), top, 1e-9) << i + 1;
        // Heights depend on the fonts, so no figure is expected. The next top must equal this
        // bottom, which rules out both overlap and gap.
        top = run.rect.bottom();
    }
    const auto &plain = std::get<report::TextRun>(items.last());
    // The height must be that of the line's own font, converted from drawing units to millimetres,
    // so the taller rows above have no effect on it.
    EXPECT_DOUBLE_EQ(plain.rect.height(), QFontMetricsF(report::painting::fontFor(plain.font)).height() / report::painting::kUnitsPerMm);
}

TEST(TicketLines, TheOnlineTicketsHeaderComesFromTheProfile)
{
    const HospitalProfile p = ticketProfile(QStringLiteral("10110"));
    QueueTicket t{QStringLiteral("A-"), QStringLiteral("A"), QString(), 0, QStringLiteral("R-1")};
    const QList<TicketLine> lines = onlineTicketLines(t, p, QDateTime(QDate(2026, 1, 2), QTime(7, 8)));
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines.at(1).text, QStringLiteral("      Kota Uji"));
    EXPECT_EQ(lines.at(1).pointSize, 18);
    EXPECT_TRUE(lines.at(1).bold);
    EXPECT_EQ(lines.at(3).text, QString(17, QLatin1Char(' ')) + QStringLiteral("Kode Pos 10110"));
    EXPECT_EQ(lines.at(4).text, QStringLiteral("     Tlpn. 021 Fax. 022"));
    // Both tickets have sixteen lines, but the date stands at index 8 here and at 7 on the
    // registration ticket, and the number at 11 instead of 10.
    EXPECT_EQ(lines.at(8).text, QStringLiteral("Tanggal :2026 01 02 07:08"));
    EXPECT_EQ(lines.at(11).text, QStringLiteral("       A-")); // a row without a number
    EXPECT_EQ(lines.at(13).text, QStringLiteral(" No Reservasi : R-1"));
    EXPECT_EQ(ticketNumberText(QStringLiteral("A"), QString()), QStringLiteral("A-"));
}
