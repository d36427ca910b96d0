// A print server that hangs: cupsd stopped (SIGSTOP) with its socket still open, so connections are
// taken and nothing is answered. A direct print waits on it for the service's bound in all, answers
// its error, leaves no job that prints once the server goes on, and the next print prints. The
// server is this program's own, made as scripts/test-cups makes the shared one, so stopping it holds
// up no other test program.
#include "../cashier_bill/billfixture.h"

#include "cupsqueue.h"
#include "platform/cupsclient_testing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

// The program's own print server, in a folder of its own.
class OwnPrintServer {
public:
    OwnPrintServer() : m_dir(QStringLiteral("/tmp/th-hung-XXXXXX"))
    {
        if (!m_dir.isValid()) {
            m_error = QStringLiteral("no folder for the print server");
            return;
        }
        // The server hands jobs to its backends as another user, who must reach its spool folder.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::ExeOther);
        if (!run(QStringLiteral("start")))
            return;
        QFile pid(m_dir.filePath(QStringLiteral("testcups/cupsd.pid")));
        m_pid = pid.open(QIODevice::ReadOnly) ? pid.readAll().trimmed().toInt() : 0;
        if (m_pid <= 0)
            m_error = QStringLiteral("the print server's pid is unknown");
        // The CUPS client of this program and the tools it runs find the server there.
        qputenv("TALLYHOST_TESTCUPS_DIR", m_dir.filePath(QStringLiteral("testcups")).toUtf8());
    }
    ~OwnPrintServer()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGCONT);
        run(QStringLiteral("stop"));
    }

    bool ready(QString *reason) const
    {
        *reason = m_error;
        return m_error.isEmpty();
    }
    // SIGSTOP: the server takes connections into its socket's backlog and answers nothing.
    bool hang() const { return ::kill(m_pid, SIGSTOP) == 0; }
    bool wake() const { return ::kill(m_pid, SIGCONT) == 0; }

private:
    bool run(const QString &command)
    {
        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BUILD_DIR"), m_dir.path());
        script.setProcessEnvironment(env);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("bash"), {qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/scripts/test-cups"), command});
        const bool ok = script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
        if (!ok && m_error.isEmpty())
            m_error = QStringLiteral("scripts/test-cups %1: %2").arg(command, QString::fromUtf8(script.readAll()));
        return ok;
    }

    QTemporaryDir m_dir;
    QString m_error;
    qint64 m_pid = 0;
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
        g_server->wake();
        printing::detail::testing::setAnswerBound(0);
        BillTest::TearDown();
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
