// The two prints of the desk that only their window's own code makes: the billing review's form of the
// queue ticket and the list of a discharged registration's services, both on the ticket printer.
#include "dentalfixture.h"

#include "queue_dental/queueticket.h"

using namespace tallyhost;
using namespace tallyhost::test;
using namespace tallyhost::queue_dental;

namespace {

const QString kRule(35, QLatin1Char('_'));

// A registration discharged on the 15th with two services of its dental visit (the filling done by
// the dentist and her assistant), a service of another registration, and a service no staff member
// performed.
constexpr auto kServiceRows = R"sql(
    insert into produk_m (id, kdprofile, namaproduk) values
        (71, 21, 'Pemeriksaan Gigi'), (72, 21, 'Tambal Gigi Komposit'), (73, 21, 'Scaling');
    update pasiendaftar_t set tglpulang = '2026-12-15 11:00:00' where norec = 'pd-2';
    insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual) values
        ('pp-1', 'apd-2', 71, '2026-12-14 10:05:00', 1, 75000),
        ('pp-2', 'apd-2', 72, '2026-12-14 10:40:00', 2, 250000.5),
        ('pp-3', 'apd-2', 73, '2026-12-14 11:00:00', 1, 100000),
        ('pp-4', 'apd-1', 73, '2026-12-14 09:30:00', 1, 100000);
    insert into pelayananpasienpetugas_t (norec, pelayananpasien, objectpegawaifk, objectjenispetugaspefk) values
        ('ppp-1', 'pp-1', 40001, 4), ('ppp-2', 'pp-2', 40001, 4), ('ppp-3', 'pp-2', 7, 13), ('ppp-4', 'pp-4', 40001, 4);
)sql";

// These prints are started without a request to the server: print() takes a document by name from
// its window's table, runs it and returns the jobs. reviewTicket() and serviceList() wrap it for
// the two documents. The service rows are put in by SetUp(), the queue rows by the tests that need
// them.
class WindowPrintTest : public DentalTest {
protected:
    void SetUp() override
    {
        DentalTest::SetUp();
        if (HasFatalFailure())
            return;
        // The inserted rows carry fixed keys, so the tables are emptied before them. Staff rows
        // name a service and services name a product; the tables are listed in that order.
        db().truncate({QStringLiteral("pelayananpasienpetugas_t"), QStringLiteral("pelayananpasien_t"),
                       QStringLiteral("produk_m")});
        db().exec(QString::fromUtf8(kServiceRows));
        installTicketPrinters();
    }

    // Prints a document of its table as the window's own code does; the jobs it sent.
    const QList<printing::RecordedJob> &print(const doc::Module &table, const char *function, const QStringList &args,
                                              qint16 copies = 0)
    {
        // Clearing first makes the list hold this print's jobs alone. The result is a reference,
        // so a later call empties and refills what an earlier caller still holds.
        env.printer().clear();
        const doc::Document *document = table.document(QString::fromUtf8(function));
        // An ASSERT needs a function that returns void, so a missing document is reported here and
        // the print is skipped; the test then gets an empty list.
        EXPECT_NE(document, nullptr) << function;
        if (document)
            doc::print(*document, dispatch::CallArgs(args, copies));
        settle();
        return env.printer().jobs();
    }

    const QList<printing::RecordedJob> &reviewTicket(const QString &norec, qint16 copies)
    {
        return print(frmCetakAntrian::module(), "frmTataRekening.PrintQueueTicket", {norec, QString()}, copies);
    }

    const QList<printing::RecordedJob> &serviceList(const QString &registration)
    {
        // No copy count is given, so the call carries 0. The list still prints as one job, whereas
        // the review ticket refuses 0.
        return print(frmRajal::module(), "frmRajal.PrintServiceList", {registration});
    }

    static QStringList header()
    {
        // Telephone and fax have a line each here, while the registration ticket joins them in
        // one. Empty lines of a ticket do not appear among a job's texts, so none are listed.
        return {QStringLiteral("Rumah Sakit Umum Uji Coba"), QStringLiteral("RS Uji"), QStringLiteral("Jl. Pengujian No. 1"),
                QStringLiteral("Tlpn. (021) 555-0101"), QStringLiteral("Fax. (021) 555-0102"), kRule};
    }

    // The date line of a job printed a moment ago: the minute it was printed, or the one before.
    static bool datedNow(const QString &line)
    {
        const QDateTime now = QDateTime::currentDateTime();
        // A job printed at 14:05:59 and checked at 14:06:01 says 14:05, which the second
        // candidate, 60 seconds back, accepts. This holds for a job less than a minute old.
        for (const QDateTime &at : {now, now.addSecs(-60)})
            if (line == QStringLiteral("Tanggal :") + at.toString(QStringLiteral("yyyy MM dd HH:mm")))
                return true;
        return false;
    }
};

} // namespace

TEST_F(WindowPrintTest, TheReviewTicketHasTheSiteHeaderThePlainNumberAndNoRoomOrGroup)
{
    const QDate today = QDate::currentDate();
    queueRow(QStringLiteral("apr-1"), 7, QStringLiteral("A"), 0, QDateTime(today, QTime(8, 0)));
    // Every uncalled row of the group counts, whatever its day; a called row and another group do not.
    queueRow(QStringLiteral("apr-2"), 3, QStringLiteral("A"), 0, QDateTime(today.addDays(-3), QTime(9, 0)));
    queueRow(QStringLiteral("apr-3"), 9, QStringLiteral("A"), 0, QDateTime(today.addDays(2), QTime(9, 0)));
    queueRow(QStringLiteral("apr-4"), 5, QStringLiteral("A"), 1, QDateTime(today, QTime(7, 0)));
    queueRow(QStringLiteral("apr-5"), 6, QStringLiteral("B"), 0, QDateTime(today, QTime(7, 0)));
    queueRow(QStringLiteral("apr-6"), 1234, QStringLiteral("B"), 0, QDateTime(today, QTime(7, 0)));
    // The ticket prints no room, so a row without one prints too.
    queueRow(QStringLiteral("apr-7"), QVariant(), QStringLiteral("C"), 0, QDateTime(today, QTime(7, 0)), QVariant());

    // The number is printed without zeros, 7 as A-7. Group A waits 3 with apr-1, apr-2 and apr-3,
    // and B waits 2 with apr-5 and apr-6. The row apr-7 is uncalled too, yet C waits 0: a row with
    // neither number nor room is not counted.
    const struct {
        const char *norec;
        const char *number;
        const char *waiting;
    } cases[] = {{"apr-1", "A-7", "3"}, {"apr-6", "B-1234", "2"}, {"apr-7", "C-", "0"}};
    for (const auto &c : cases) {
        const QList<printing::RecordedJob> &jobs = reviewTicket(QString::fromLatin1(c.norec), 1);
        ASSERT_EQ(jobs.size(), 1) << c.norec;
        EXPECT_EQ(jobs.first().printerName, kTicketPrinter);
        QStringList texts = jobs.first().texts();
        // The ticket is built from 14 lines, but the empty ones are not among the texts, which
        // leaves 11: six of the header, the date and four more. The size is asserted first because
        // takeAt(6) needs that element to exist.
        ASSERT_EQ(texts.size(), 11) << jobs.first().text().toStdString();
        // Index 6 comes right after the header. Taking the date out while checking it leaves ten
        // fixed lines that can be compared as a whole.
        EXPECT_TRUE(datedNow(texts.takeAt(6))) << jobs.first().text().toStdString();
        const QStringList expected = header() + QStringList{QStringLiteral("Nomor Antrian Anda : "),
                                                            QStringLiteral("       ") + QLatin1String(c.number),
                                                            QStringLiteral(" Silahkan menunggu nomor Anda dipanggil"),
                                                            QStringLiteral("    Antrian yang belum dipanggil %1 orang")
                                                                .arg(QLatin1String(c.waiting))};
        EXPECT_EQ(texts, expected)
            << c.norec;
    }
}

TEST_F(WindowPrintTest, EachReviewCopyIsAJobAndABadCountOrRowPrintsNothingAndIsLogged)
{
    queueRow(QStringLiteral("apr-1"), 7, QStringLiteral("A"));
    // This refers to the printer's own list, which the calls further down clear, so the checks on
    // it have to come before them.
    const QList<printing::RecordedJob> &jobs = reviewTicket(QStringLiteral("apr-1"), 2);
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(undated(jobs.at(0).texts()), undated(jobs.at(1).texts()));
    EXPECT_EQ(jobs.at(0).pages.size(), 1);
    EXPECT_EQ(jobs.at(1).printerName, kTicketPrinter);
    EXPECT_FALSE(Koneksi::isOpen());

    // A count of 0 is an error with a logged reason here, unlike cetak=0 on the server, which is
    // answered as a success.
    const struct {
        const char *norec;
        qint16 copies;
        const char *logged;
    } failures[] = {
        {"apr-1", 0, "the billing review's ticket needs at least one copy"},
        {"apr-1", -2, "the billing review's ticket needs at least one copy"},
        {"apr-none", 1, "the queue row was not found"},
    };
    for (const auto &f : failures) {
        // The first two cases log the same words, so just the text added from here on is searched;
        // in the whole log the second could pass on the first one's entry.
        const qsizetype logged = env.log().size();
        EXPECT_TRUE(reviewTicket(QString::fromLatin1(f.norec), f.copies).isEmpty()) << f.norec << ' ' << f.copies;
        EXPECT_TRUE(env.log().mid(logged).contains(QLatin1String(f.logged))) << env.log().toStdString();
        EXPECT_FALSE(Koneksi::isOpen());
    }
}

TEST_F(WindowPrintTest, BothPrintsFallBackToTheDefaultPrinterWhenTheKeyNamesNoneExactly)
{
    queueRow(QStringLiteral("apr-1"), 7, QStringLiteral("A"));
    // The one key CetakAntrian governs both prints, so setting it once sends the service list to
    // the default printer too.
    PrintEnvironment::setPrinterKey(QStringLiteral("CetakAntrian"), QStringLiteral("loket-antrian"));
    ASSERT_EQ(reviewTicket(QStringLiteral("apr-1"), 1).size(), 1);
    EXPECT_EQ(env.printer().lastJob().printerName, kDefaultPrinter);
    ASSERT_EQ(serviceList(QStringLiteral("2612140002")).size(), 1);
    EXPECT_EQ(env.printer().lastJob().printerName, kDefaultPrinter);
    EXPECT_TRUE(env.log().contains(QStringLiteral("CetakAntrian: warning:"))) << env.log().toStdString();
}

TEST_F(WindowPrintTest, TheServiceListPrintsEachServiceOfTheDischargedRegistrationOnce)
{
    const QList<printing::RecordedJob> &jobs = serviceList(QStringLiteral("2612140002"));
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.first().printerName, kTicketPrinter);
    QStringList texts = jobs.first().texts();
    ASSERT_EQ(texts.size(), 10) << jobs.first().text().toStdString();
    EXPECT_TRUE(datedNow(texts.takeAt(6))) << jobs.first().text().toStdString();
    // A service per staff member who performed it; none without one, none of another registration.
    const QStringList expected = header() + QStringList{
        QStringLiteral("14-12-2026 10:05 14-12-2026 10:05 Pemeriksaan Gigi 1 Non Kelas Poli Gigi Uji 75,000.00 drg. Uji Gigi "),
        QStringLiteral("14-12-2026 10:40 14-12-2026 10:40 Tambal Gigi Komposit 2 Non Kelas Poli Gigi Uji 250,000.50 drg. Uji Gigi "),
        QStringLiteral("14-12-2026 10:40 14-12-2026 10:40 Tambal Gigi Komposit 2 Non Kelas Poli Gigi Uji 250,000.50 Petugas Uji "),
    };
    // The service pp-1 has one staff member and gives one line, pp-2 has two and gives two, pp-3
    // has none, and pp-4 belongs to apd-1, so three remain. The price is printed as stored,
    // 250000.5 as 250,000.50, and not multiplied by the count of 2. The space at the end belongs
    // to the line.
    EXPECT_EQ(texts, expected)
        << jobs.first().text().toStdString();
    EXPECT_FALSE(Koneksi::isOpen());
}

TEST_F(WindowPrintTest, ARegistrationNotDischargedOrUnknownPrintsNoListAndIsLogged)
{
    // A registration that is not discharged and one that is unknown are logged with different
    // reasons, and an empty number is treated as unknown.
    const struct {
        const char *registration;
        const char *logged;
    } cases[] = {
        {"2612140001", "the registration is not discharged yet"},
        {"2699999999", "no registration has that number"},
        {"", "no registration has that number"},
    };
    for (const auto &c : cases) {
        const qsizetype logged = env.log().size();
        EXPECT_TRUE(serviceList(QString::fromLatin1(c.registration)).isEmpty()) << c.registration;
        EXPECT_TRUE(env.log().mid(logged).contains(QLatin1String(c.logged))) << env.log().toStdString();
        EXPECT_FALSE(Koneksi::isOpen());
    }
}

TEST(WindowPrintLines, TheSiteHeaderIsTheTwoNamesTheAddressTelephoneAndFax)
{
    HospitalProfile p;
    p.ProfileNamaLengkap = QStringLiteral("Rumah Sakit Umum Uji Coba");
    p.ProfileNamaExternal = QStringLiteral("RS Uji");
    p.ProfileAlamat = QStringLiteral("-"); // the database left it empty
    p.ProfileTelp = QStringLiteral("Tlpn. 021");
    p.ProfileFax = QStringLiteral("Fax. 022");
    const QList<TicketLine> expected = {
        {QStringLiteral("Rumah Sakit Umum Uji Coba"), 10, false},
        {QStringLiteral("RS Uji"), 18, true},
        {QString(), 10, false},
        {QStringLiteral("Tlpn. 021"), 10, false},
        {QStringLiteral("Fax. 022"), 10, false},
    };
    const QDateTime at(QDate(2026, 12, 19), QTime(14, 5));
    // Both builders get the same profile and time, so one expectation covers the start they share.
    // The empty address keeps its line, and with it the date keeps index 7 in both.
    const QList<TicketLine> review = reviewTicketLines({QStringLiteral("A-7"), QStringLiteral("A"), QString(), 2, QString()}, p, at);
    const QList<TicketLine> list = serviceListLines({QStringLiteral("one"), QStringLiteral("two")}, p, at);
    // The sizes are asserted before fixed indexes are used. The list's 11 lines are nine ahead of
    // the services and the two services.
    ASSERT_EQ(review.size(), 14);
    ASSERT_EQ(list.size(), 11);
    for (const QList<TicketLine> *lines : {&review, &list}) {
        for (qsizetype i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(lines->at(i).text, expected.at(i).text) << i + 1;
            EXPECT_EQ(lines->at(i).pointSize, expected.at(i).pointSize) << i + 1;
            EXPECT_EQ(lines->at(i).bold, expected.at(i).bold) << i + 1;
        }
        EXPECT_EQ(lines->at(7).text, QStringLiteral("Tanggal :2026 12 19 14:05"));
    }
    // Index 9 holds the ticket number, here A-7, in the largest type.
    EXPECT_EQ(review.at(9).pointSize, 30);
    EXPECT_TRUE(review.at(9).bold);
    // The services follow an empty line, each at 12 pt and wrapping.
    EXPECT_TRUE(list.at(8).text.isEmpty());
    for (const TicketLine &service : list.mid(9)) {
        EXPECT_EQ(service.pointSize, 12);
        EXPECT_FALSE(service.bold);
        EXPECT_TRUE(service.wraps);
    }
}

TEST(WindowPrintLines, ALongListWrapsInsideThePaperAndGoesOnToTheNextPage)
{
    const QPageLayout roll(QPageSize(QSizeF(80, 120), QPageSize::Millimeter), QPageLayout::Portrait,
                           QMarginsF(4, 4, 4, 4), QPageLayout::Millimeter);
    const QString service = QStringLiteral("14-12-2026 10:40 14-12-2026 10:40 Tambal Gigi Komposit 2 Non Kelas "
                                           "Poli Gigi dan Mulut 250,000.00 drg. Maya Kusumawati ");
    const QList<TicketLine> lines = serviceListLines(QStringList(12, service), HospitalProfile(), QDateTime::currentDateTime());
    const report::PageModel pages = ticketPages(lines, roll);
    // Twelve services of more than 12.7 mm each need over 152 mm, and the page has 112 mm between
    // its margins, so one page cannot hold them.
    ASSERT_GT(pages.pageCount(), 1);
    // The printable area runs from 4 to 76 mm across and from 4 to 116 mm down. The 1e-9 added to
    // its edges below absorbs rounding.
    const QRectF printable = roll.paintRect(QPageLayout::Millimeter);
    int services = 0;
    for (int i = 0; i < pages.pageCount(); ++i) {
        for (const report::PageItem &item : pages.page(i).items) {
            const auto &run = std::get<report::TextRun>(item);
            EXPECT_LE(run.rect.bottom(), printable.bottom() + 1e-9) << i;
            // Header lines are passed over here. A service split into two runs at the end of a
            // page would not equal the whole text either, and would be missing from the count.
            if (run.text != service)
                continue;
            ++services;
            // Several rows high, and no wider than the printable area.
            EXPECT_TRUE(run.wordWrap);
            // Three times the bare 12 pt size is 3 * 12 * 25.4 / 72 = 12.7 mm, so a service that
            // stayed on one row would fail.
            EXPECT_GT(run.rect.height(), 3 * 12 * 25.4 / 72);
            EXPECT_LE(run.rect.right(), printable.right() + 1e-9);
        }
    }
    // The count runs over all the pages, so a service lost or repeated at a page turn would change
    // it.
    EXPECT_EQ(services, 12);
}
