// A print server that hangs: cupsd stopped (SIGSTOP) with its socket still open, so connections are
// taken and nothing is answered. A direct print waits on it for the service's bound in all (and only
// on it: a print slow to make on a server that answers prints), answers its error, leaves no job that
// prints once the server goes on (or says that the job may still print), and the next print prints.
// A ticket and the printer set-up ask the server within the bound too. The server is this program's
// own, made as scripts/test-cups makes the shared one, so stopping it holds up no other test program.
#include "../cashier_bill/billfixture.h"

#include "cupsqueue.h"
#include "ownserver.h"
#include "platform/cupsclient_testing.h"
#include "platform/printer.h"
#include "queue_dental/frmcetakantrian.h"
#include "queue_dental/ticketprinter.h"
#include "wakeguard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

// The program's own print server, in a folder of its own.
class OwnPrintServer {
public:
    OwnPrintServer() : m_server(QStringLiteral("test-cups"), QStringLiteral("testcups/cupsd.pid"))
    {
        // The CUPS client of this program and the tools it runs find the server there.
        qputenv("TALLYHOST_TESTCUPS_DIR", QDir(m_server.folder()).filePath(QStringLiteral("testcups")).toUtf8());
    }
    bool ready(QString *reason) const { return m_server.ready(reason); }
    // SIGSTOP: the server takes connections into its socket's backlog and answers nothing.
    bool hang() { return m_server.stop({m_server.pid()}); }
    bool wake() { return m_server.resume(); }

private:
    OwnServer m_server;
};

OwnPrintServer *g_server = nullptr;

class HungPrintServerTest : public BillTest {
protected:
    HungPrintServerTest() : BillTest(PrintEnvironment::Printer::System) {}

    static void SetUpTestSuite() { g_server = new OwnPrintServer; }
    static void TearDownTestSuite()
    {
        delete g_server;
        g_server = nullptr;
    }
    void TearDown() override
    {
        printing::detail::testing::setMomentHook({});
        g_server->wake();
        printing::detail::testing::setAnswerBound(0);
        BillTest::TearDown();
    }

    // The program's print server and a queue on it under these printer keys, both ready.
    static void useQueue(const CupsQueue &queue, const QStringList &keys)
    {
        QString reason;
        ASSERT_TRUE(g_server->ready(&reason)) << reason.toStdString();
        ASSERT_TRUE(queue.isReady(&reason)) << reason.toStdString();
        for (const QString &key : keys)
            PrintEnvironment::setPrinterKey(key, queue.name());
    }

    // The desk's queue ticket request, as the request routing hands it on, for a queue row of its own.
    static QByteArray ticketQuery(int copies)
    {
        db().exec(QStringLiteral("delete from antrianpasienregistrasi_t"));
        db().exec(QStringLiteral("insert into antrianpasienregistrasi_t (norec, noantrian, jenis, statuspanggil, "
                                 "tanggalreservasi, objectruanganfk) values ('apr-1', 7, 'A', 0, now(), 12)"));
        const QByteArray reply = queue_dental::frmCetakAntrian::CetakAntrian(QStringLiteral("cetak=%1&norec=apr-1").arg(copies));
        settle();
        return reply;
    }

    // Runs the event loop for a while (the queue's listener takes what CUPS sends meanwhile).
    static void idle(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
};

const QByteArray kPrinted = kBom + R"({"Status":"Cetak Billing!!"})";
const QByteArray kTicketPrinted = kBom + R"({"Status":"Sedang Dicetak!!"})";

// A table held locked by a session of its own, on a thread of its own, for a while from the moment
// the object is made: a read of it waits so long.
class LockedTable {
public:
    LockedTable(const QString &table, int milliseconds)
        : m_thread([this, table, milliseconds] {
              const QString name = QStringLiteral("hung-print-locker");
              {
                  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
                  db.setDatabaseName(TestDatabase::instance().odbcConnectionText());
                  const bool locked = db.open() && db.transaction()
                                      && QSqlQuery(db).exec(QStringLiteral("lock table %1 in access exclusive mode").arg(table));
                  signal(locked);
                  if (locked)
                      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
                  db.rollback();
                  db.close();
              }
              QSqlDatabase::removeDatabase(name);
          })
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return m_done; });
    }
    ~LockedTable() { m_thread.join(); }
    bool locked() const { return m_locked; }

private:
    void signal(bool locked)
    {
        std::lock_guard lock(m_mutex);
        m_locked = locked;
        m_done = true;
        m_ready.notify_one();
    }
    std::mutex m_mutex;
    std::condition_variable m_ready;
    bool m_done = false;
    bool m_locked = false;
    std::thread m_thread;
};

} // namespace

TEST_F(HungPrintServerTest, ADirectPrintToAHungServerAnswersItsErrorAndLeavesNoJob)
{
    QString reason;
    ASSERT_TRUE(g_server->ready(&reason)) << reason.toStdString();
    ASSERT_TRUE(TestCups::instance().available(&reason)) << reason.toStdString();
    CupsQueue queue;
    ASSERT_TRUE(queue.isReady(&reason)) << reason.toStdString();
    PrintEnvironment::setPrinterKey(QStringLiteral("Billing"), queue.name());

    struct Case {
        const char *name;
        int boundMs;     // 0: the service's own
        bool listFresh;  // the queue list was read a moment ago, so the print asks for the job at once
    };
    const Case cases[] = {
        {"the job's own request waits", 3000, true},
        {"the server's notices of the queue list wait", 3000, false},
        {"the service's own bound", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        printing::detail::testing::setAnswerBound(c.boundMs);
        ASSERT_EQ(billQuery(QStringLiteral("false")), kPrinted);
        ASSERT_FALSE(queue.waitForJob(&reason).isEmpty()) << reason.toStdString();
        if (!c.listFresh)
            idle(1500);

        ASSERT_TRUE(g_server->hang());
        QElapsedTimer waited;
        waited.start();
        const QString reply = QString::fromUtf8(billQuery(QStringLiteral("false")).mid(kBom.size()));
        const qint64 ms = waited.elapsed();
        ASSERT_TRUE(g_server->wake());

        EXPECT_TRUE(reply.startsWith(QStringLiteral(R"({"Status":"Cetak Billing!!","Error":")"))) << reply.toStdString();
        EXPECT_TRUE(reply.contains(QStringLiteral("the printing service does not answer"))) << reply.toStdString();
        EXPECT_TRUE(env.log().contains(QStringLiteral("the printing service does not answer")));
        // Its bound in all, however many requests the print made of the server; the service's own
        // well within a minute and a half.
        EXPECT_LT(ms, qint64(printing::detail::testing::answerBound()) + 5000);
        EXPECT_LT(ms, 90000);
        // The server, going on, finds no whole job to print.
        EXPECT_TRUE(queue.waitForJob(&reason, 5000).isEmpty()) << "a job printed once the server went on";
        // And the next print prints.
        EXPECT_EQ(billQuery(QStringLiteral("false")), kPrinted);
        EXPECT_FALSE(queue.waitForJob(&reason).isEmpty()) << reason.toStdString();
        queue.forgetTakenJobs();
    }
}

// The bound is on waiting for the print server alone: a bill that waits on a locked table longer than
// the bound, with the print server answering, prints.
TEST_F(HungPrintServerTest, APrintSlowToMakeOnAnAnsweringServerPrints)
{
    CupsQueue queue;
    ASSERT_NO_FATAL_FAILURE(useQueue(queue, {QStringLiteral("Billing")}));
    QString reason;
    constexpr int bound = 1500;
    printing::detail::testing::setAnswerBound(bound);
    QElapsedTimer made;
    made.start();
    QByteArray reply;
    {
        const LockedTable locked(QStringLiteral("pasiendaftar_t"), 2 * bound);
        ASSERT_TRUE(locked.locked());
        reply = billQuery(QStringLiteral("false"));
    }
    EXPECT_GT(made.elapsed(), bound) << "the print took no longer than the bound: the case shows nothing";
    EXPECT_EQ(reply, kPrinted);
    EXPECT_FALSE(queue.waitForJob(&reason).isEmpty()) << reason.toStdString();
}

// A server that stops once it has taken a job's request: the whole job is in its socket when it
// stops, and it makes the job when it goes on. The job was made held, so it does not print, and is
// cancelled as soon as the server answers again; a job whose release went unanswered may print, and
// the reply says so. A request of several jobs (a ticket's copies) says how many printed.
TEST_F(HungPrintServerTest, NoJobPrintsAfterItsPrintAnsweredThatItFailed)
{
    using printing::detail::testing::Moment;
    CupsQueue queue;
    ASSERT_NO_FATAL_FAILURE(useQueue(queue, {QStringLiteral("Billing"), queue_dental::kTicketPrinterKey}));
    QString reason;
    printing::detail::testing::setAnswerBound(2000);

    const auto bill = [this] { return billQuery(QStringLiteral("false")); };
    const auto threeTickets = [] { return ticketQuery(3); };
    struct Case {
        const char *name;
        std::function<QByteArray()> request;
        const char *status;
        Moment moment;
        int at; // the server stops at this moment of the request (1: its first)
        int printedBefore;
        bool mayStillPrint;
    };
    const Case cases[] = {
        {"the server stops once it has taken the job's request", bill, "Cetak Billing!!", Moment::JobTaken, 1, 0, false},
        {"the server stops once it has taken the second of three jobs", threeTickets, "Sedang Dicetak!!",
         Moment::JobTaken, 2, 1, false},
        {"the server stops as the job is released", bill, "Cetak Billing!!", Moment::Release, 1, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(billQuery(QStringLiteral("false")), kPrinted);
        ASSERT_FALSE(queue.waitForJob(&reason).isEmpty()) << reason.toStdString();
        queue.forgetTakenJobs();

        int reached = 0;
        printing::detail::testing::setMomentHook([&](Moment moment) {
            if (moment == c.moment && ++reached == c.at)
                g_server->hang();
        });
        const qint64 logFrom = env.log().size();
        WakeGuard guard([] { g_server->wake(); });
        const QString reply = QString::fromUtf8(c.request().mid(kBom.size()));
        EXPECT_TRUE(guard.answeredFirst()) << "the print waited for the print server to go on";
        printing::detail::testing::setMomentHook({});
        ASSERT_EQ(reached, c.at);
        ASSERT_TRUE(g_server->wake());

        EXPECT_TRUE(reply.startsWith(QStringLiteral(R"({"Status":"%1","Error":")").arg(QLatin1String(c.status))))
            << reply.toStdString();
        EXPECT_TRUE(reply.contains(QStringLiteral("the printing service does not answer"))) << reply.toStdString();
        const QString mayPrint = QStringLiteral("(the job may still print)");
        EXPECT_EQ(reply.contains(mayPrint), c.mayStillPrint) << reply.toStdString();
        EXPECT_EQ(env.log().mid(logFrom).contains(mayPrint), c.mayStillPrint);
        const QString printed = QStringLiteral("1 job of this request printed");
        EXPECT_EQ(reply.contains(printed), c.printedBefore == 1) << reply.toStdString();
        EXPECT_EQ(env.log().mid(logFrom).contains(printed), c.printedBefore == 1);
        for (int job = 0; job < c.printedBefore; ++job)
            EXPECT_FALSE(queue.waitForJob(&reason).isEmpty()) << reason.toStdString();
        if (!c.mayStillPrint) {
            // The server, going on, makes the job held: it does not print.
            EXPECT_TRUE(queue.waitForJob(&reason, 3000).isEmpty()) << "a job printed once the server went on";
            EXPECT_EQ(printing::detail::testing::leftJobs(), 1);
        }
        // The next print prints, and the held job is cancelled as the server answers it.
        EXPECT_EQ(billQuery(QStringLiteral("false")), kPrinted);
        EXPECT_FALSE(queue.waitForJob(&reason).isEmpty()) << reason.toStdString();
        EXPECT_EQ(printing::detail::testing::leftJobs(), 0);
        if (!c.mayStillPrint) {
            EXPECT_TRUE(env.log().mid(logFrom).contains(QStringLiteral("was cancelled before it printed")))
                << env.log().toStdString();
            EXPECT_TRUE(queue.waitForJob(&reason, 1000).isEmpty()) << "the held job printed";
        }
        queue.forgetTakenJobs();
    }
}

// A queue ticket asks the print server its printer's paper, and the preview's printer set-up what
// the printer offers: on a silent server each answers within the bound, before the server goes on.
TEST_F(HungPrintServerTest, ATicketAndThePrinterSetUpAnswerOnASilentServer)
{
    CupsQueue queue;
    ASSERT_NO_FATAL_FAILURE(useQueue(queue, {queue_dental::kTicketPrinterKey}));
    QString reason;
    printing::detail::testing::setAnswerBound(2000);
    EXPECT_EQ(ticketQuery(1), kTicketPrinted);
    EXPECT_FALSE(queue.waitForJob(&reason).isEmpty()) << reason.toStdString();

    ASSERT_TRUE(g_server->hang());
    {
        WakeGuard guard([] { g_server->wake(); });
        const QString reply = QString::fromUtf8(ticketQuery(1).mid(kBom.size()));
        EXPECT_TRUE(guard.answeredFirst()) << "the ticket waited for the print server to go on";
        EXPECT_TRUE(reply.startsWith(QStringLiteral(R"({"Status":"Sedang Dicetak!!","Error":")"))) << reply.toStdString();
        EXPECT_TRUE(reply.contains(QStringLiteral("the printing service does not answer"))) << reply.toStdString();
    }
    {
        WakeGuard guard([] { g_server->wake(); });
        const printing::PrinterFeeds offered = printing::systemPrinter().feedsOf(queue.name());
        EXPECT_TRUE(guard.answeredFirst()) << "the printer set-up waited for the print server to go on";
        EXPECT_TRUE(offered.papers.isEmpty() && offered.sources.isEmpty());
    }
    {
        WakeGuard guard([] { g_server->wake(); });
        EXPECT_FALSE(printing::systemPrinter().paperOf(queue.name()).isValid());
        EXPECT_TRUE(guard.answeredFirst()) << "the paper's question waited for the print server to go on";
    }
    ASSERT_TRUE(g_server->wake());
    EXPECT_EQ(ticketQuery(1), kTicketPrinted);
    EXPECT_FALSE(queue.waitForJob(&reason).isEmpty()) << reason.toStdString();
}
