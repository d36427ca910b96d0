// A database server that stops answering: its processes stopped (SIGSTOP) with their sockets still
// open, so a connection is taken and nothing is answered. A kept connection whose server process is
// stopped costs a print the bound of its check, and the print goes on on a new connection; a server
// stopped whole (its postmaster and every backend) costs a print the check and a bounded connect, and
// the print answers its error; each before the server goes on. The server is this program's own,
// made as scripts/test-db makes the shared one, so stopping it holds up no other test program.
#include "../cashier_bill/billfixture.h"

#include "platform/dbpool.h"
#include "platform/dbpool_testing.h"
#include "ownserver.h"
#include "wakeguard.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

// The program's own database server, in a folder of its own; the test database of this program is
// made on it (TestDatabase reads the server's settings from the folder).
class OwnDatabaseServer : public OwnServer {
public:
    OwnDatabaseServer() : OwnServer(QStringLiteral("test-db"), QStringLiteral("testdb/data/postmaster.pid"), ports())
    {
        qputenv("TALLYHOST_BUILD_DIR", folder().toUtf8());
    }

private:
    // Away from the shared server's ports.
    static QProcessEnvironment ports()
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("TESTDB_PORT"), QStringLiteral("56500"));
        return env;
    }
};

OwnDatabaseServer *g_server = nullptr;

const QByteArray kPrinted = kBom + R"({"Status":"Cetak Billing!!"})";
constexpr int kSilentMs = 200;

class SilentDatabaseTest : public BillTest {
protected:
    static void SetUpTestSuite() { g_server = new OwnDatabaseServer; }
    static void TearDownTestSuite()
    {
        delete g_server;
        g_server = nullptr;
    }
    void SetUp() override
    {
        QString reason;
        ASSERT_TRUE(g_server->ready(&reason)) << reason.toStdString();
        BillTest::SetUp();
        // Bounds of a test's size: the server's own are 10 s to connect, 5 s for a check and 2 s of a
        // connect's silence remembered.
        dbpool::testing::setBounds(2, 1000, kSilentMs);
    }
    void TearDown() override
    {
        g_server->resume();
        dbpool::testing::setBounds(0, 0);
        BillTest::TearDown();
    }

    // The server's processes serving this program's database, but the one that asks.
    static QList<int> backends()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("silent-probe"));
        db.setDatabaseName(TestDatabase::instance().odbcConnectionText());
        QList<int> pids;
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("select pid from pg_stat_activity where datname = current_database() "
                                      "and backend_type = 'client backend' and pid <> pg_backend_pid()")))
                while (q.next())
                    pids << q.value(0).toInt();
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("silent-probe"));
        return pids;
    }
};

} // namespace

TEST_F(SilentDatabaseTest, APrintOnAStoppedServerProcessAnswersBeforeItGoesOn)
{
    struct Case {
        const char *name;
        bool whole; // the postmaster and every backend, else the backends of the kept connections
        bool printed;
    };
    const Case cases[] = {
        {"the kept connections' server processes stopped: a new connection prints", false, true},
        {"the whole server stopped: the print answers its error", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The request and the bill's fill leave their connections kept for the next print.
        ASSERT_EQ(billQuery(QStringLiteral("false")), kPrinted);
        ASSERT_TRUE(printer->hasJobs());
        printer->clear();
        const QList<int> kept = backends();
        ASSERT_FALSE(kept.isEmpty());
        if (c.whole)
            ASSERT_TRUE(g_server->stopWhole());
        else
            ASSERT_TRUE(g_server->stop(kept));

        WakeGuard guard([] { g_server->resume(); });
        QElapsedTimer waited;
        waited.start();
        const QString reply = QString::fromUtf8(billQuery(QStringLiteral("false")).mid(kBom.size()));
        const qint64 ms = waited.elapsed();
        EXPECT_TRUE(guard.answeredFirst()) << "the print waited for the database server to go on";
        g_server->resume();

        if (c.printed) {
            EXPECT_EQ(reply, QString::fromUtf8(kPrinted.mid(kBom.size())));
            EXPECT_TRUE(printer->hasJobs());
        } else {
            EXPECT_TRUE(reply.startsWith(QStringLiteral(R"({"Status":"Cetak Billing!!","Error":")"))) << reply.toStdString();
            EXPECT_TRUE(reply.contains(QStringLiteral("the database cannot be reached"))) << reply.toStdString();
            EXPECT_TRUE(env.log().contains(QStringLiteral("the database server does not answer: no connection within 2 seconds")))
                << env.log().toStdString();
            EXPECT_FALSE(printer->hasJobs());
        }
        // The check's bound and a connect's at most, however many connections were kept, well within
        // a minute.
        EXPECT_LT(ms, 60000);
        // The server going on serves the next print, once a connect's silence is no longer remembered.
        QThread::msleep(2 * kSilentMs);
        printer->clear();
        EXPECT_EQ(billQuery(QStringLiteral("false")), kPrinted);
    }
}
