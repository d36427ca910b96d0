// The program as workstations start it, each a real process: without a screen (a service unit,
// cron, ssh), on a desk whose start-up waits on its person when SIGTERM comes, and on a desk whose
// X server ends under it.
#include "servicefixture.h"
#include "xdesk.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <csignal>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

const QString kNoPreview = QStringLiteral("no preview can be shown: the service runs without a screen");

// A start with no screen named: no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM at all.
QProcessEnvironment withoutScreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

class ProgramTest : public ServiceTest {
protected:
    void TearDown() override
    {
        if (m_service.state() != QProcess::NotRunning) {
            m_service.kill();
            m_service.waitForFinished(10000);
        }
        ServiceTest::TearDown();
    }

    void start(QProcessEnvironment env)
    {
        env.insert(QStringLiteral("TALLYHOST_KEY_FILE"), secret::keyFile());
        env.insert(QStringLiteral("TALLYHOST_REPORTS_DIR"), qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/reports"));
        m_service.setProcessEnvironment(env);
        m_service.start(QStringLiteral(TALLYHOST_EXECUTABLE),
                        {QStringLiteral("--program-dir"), m_program.path(), QStringLiteral("--drive-root"), m_drive.path(),
                         QStringLiteral("--port"), QStringLiteral("0")});
        ASSERT_TRUE(m_service.waitForStarted());
    }

    // The start-up is over once the window has hidden itself (on a desk without a notification area).
    bool waitUntilHidden()
    {
        return spinUntil([&] {
            return diagnosticLog().contains(QStringLiteral("no notification area")) || m_service.state() == QProcess::NotRunning;
        }, 60000) && m_service.state() == QProcess::Running;
    }

    // Ended by itself, not by a signal, with this code.
    void expectEnded(int code)
    {
        ASSERT_TRUE(m_service.waitForFinished(60000)) << "the service did not end";
        EXPECT_EQ(m_service.exitStatus(), QProcess::NormalExit) << "ended by a signal";
        EXPECT_EQ(m_service.exitCode(), code) << m_service.readAllStandardError().toStdString();
    }

    QByteArray serverLog() const { return readFile(logFile()); }

    QProcess m_service;
};

// Hidden on the offscreen platform it chose itself, the service answers; a preview, which nobody
// could see or close, fails with why, and SIGTERM ends it as ever.
TEST_F(ProgramTest, withoutAScreenItRunsHiddenAndRefusesPreviews)
{
    writeConnectionSettings();
    writeProfile();
    start(withoutScreen());
    const quint16 port = waitUntilListening(m_service, diaglog::fileName());
    ASSERT_NE(port, 0) << m_service.readAllStandardError().toStdString();
    ASSERT_TRUE(waitUntilHidden()) << diagnosticLog().toStdString();
    EXPECT_TRUE(diagnosticLog().contains(QStringLiteral("no screen: Tallyhost runs hidden"))) << diagnosticLog().toStdString();

    EXPECT_EQ(httpGet(port, "/printvb/query?cetak").body, QByteArray("\xEF\xBB\xBF{\"Status\":\"Sukses Dicetak\"}"));
    for (const char *view : {"true", ""}) {
        SCOPED_TRACE(view);
        const HttpReply reply = httpGet(port, QByteArray("/printvb/kasir?cetak-laporan-penerimaan-kasir=Sinta&dari=2024-03-01"
                                                         "&sampai=2024-03-31%2023:59&kasir=&departemen=&ruangan=&x=&view=") + view);
        ASSERT_TRUE(reply.body.startsWith("\xEF\xBB\xBF")) << reply.statusLine.toStdString();
        const QJsonObject answer = QJsonDocument::fromJson(reply.body.mid(3)).object();
        EXPECT_EQ(answer.value(QStringLiteral("Error")).toString(), kNoPreview) << reply.body.toStdString();
        EXPECT_FALSE(answer.value(QStringLiteral("Status")).toString().isEmpty()) << reply.body.toStdString();
    }
    EXPECT_TRUE(diagnosticLog().contains(QStringLiteral("cetak-laporan-penerimaan-kasir: ") + kNoPreview))
        << diagnosticLog().toStdString();

    ::kill(pid_t(m_service.processId()), SIGTERM);
    expectEnded(0);
    EXPECT_TRUE(serverLog().endsWith("Dedezeve service stopped\r\n")) << serverLog().toStdString();
    EXPECT_TRUE(diagnosticLog().contains(QStringLiteral("SIGTERM: Tallyhost stops")));
}

// Without a screen and without settings no one can set the database up: why goes to tallyhost.log
// and to standard error, and the program ends with 1 (not aborted by Qt finding no display).
TEST_F(ProgramTest, withoutAScreenOrSettingsItSaysWhyAndEndsWith1)
{
    start(withoutScreen());
    expectEnded(1);
    const QByteArray errors = m_service.readAllStandardError();
    EXPECT_TRUE(errors.contains("start-up stopped: the database cannot be reached")) << errors.toStdString();
    EXPECT_TRUE(diagnosticLog().contains(QStringLiteral("start-up stopped: the database cannot be reached")))
        << diagnosticLog().toStdString();
}

class AtADesk : public ProgramTest {
protected:
    void SetUp() override
    {
        if (const QString missing = XDesk::missingTool(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " is not installed (scripts/install-deps installs it)";
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        QString error;
        ASSERT_TRUE(m_desk.start(&error)) << error.toStdString();
    }

    // Shown within a minute; otherwise why not, for the failure's message.
    ::testing::AssertionResult shown(const QString &title)
    {
        if (spinUntil([&] {
                return m_desk.shownWindows().contains(title) || m_service.state() == QProcess::NotRunning;
            }, 60000) && m_service.state() == QProcess::Running)
            return ::testing::AssertionSuccess();
        if (m_service.state() == QProcess::Running)
            return ::testing::AssertionFailure() << "not shown within a minute; shown: "
                                                 << m_desk.shownWindows().join(QStringLiteral(", ")).toStdString();
        return ::testing::AssertionFailure()
            << "the service ended (" << (m_service.exitStatus() == QProcess::NormalExit ? "exit code " : "signal ")
            << m_service.exitCode() << "); its standard error: " << m_service.readAllStandardError().toStdString()
            << "; the desk: " << m_desk.errors().toStdString();
    }

    XDesk m_desk;
};

// SIGTERM while the start-up waits on the desk, at its message or in the connection window after
// it: the wait ends, the server's stop is logged, and the program ends as a stop does.
TEST_F(AtADesk, sigtermWhileTheStartUpWaitsEndsTheServiceAsAStop)
{
    for (const bool inTheWindow : {false, true}) {
        SCOPED_TRACE(inTheWindow ? "in the connection window" : "at the message");
        QFile::remove(logFile());
        QFile::remove(diaglog::fileName());
        start(m_desk.environment());
        ASSERT_TRUE(shown(QStringLiteral("Validasi"))) << diagnosticLog().toStdString();
        if (inTheWindow) {
            ASSERT_TRUE(m_desk.close(QStringLiteral("Validasi")));
            ASSERT_TRUE(shown(QStringLiteral("Setting Koneksi"))) << diagnosticLog().toStdString();
        }
        ::kill(pid_t(m_service.processId()), SIGTERM);
        expectEnded(0);
        const QString log = diagnosticLog();
        EXPECT_TRUE(log.contains(QStringLiteral("SIGTERM: Tallyhost stops"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("start-up stopped"))) << log.toStdString();
        EXPECT_TRUE(serverLog().contains("Dedezeve service started\r\n"));
        EXPECT_TRUE(serverLog().endsWith("Dedezeve service stopped\r\n")) << serverLog().toStdString();
    }
}

// The X server ending (the desk's session over) ends the service through its stop, logged, rather
// than Qt ending the program where it stands.
TEST_F(AtADesk, theDisplayEndingEndsTheServiceWithItsStopLine)
{
    writeConnectionSettings();
    writeProfile();
    start(m_desk.environment());
    const quint16 port = waitUntilListening(m_service, diaglog::fileName());
    ASSERT_NE(port, 0) << m_service.readAllStandardError().toStdString();
    ASSERT_TRUE(waitUntilHidden()) << diagnosticLog().toStdString();
    EXPECT_EQ(httpGet(port, "/printvb/query?cetak").body, QByteArray("\xEF\xBB\xBF{\"Status\":\"Sukses Dicetak\"}"));

    m_desk.end();
    expectEnded(0);
    EXPECT_TRUE(diagnosticLog().contains(QStringLiteral("the connection to the display broke: Tallyhost stops")))
        << diagnosticLog().toStdString();
    EXPECT_TRUE(serverLog().endsWith("Dedezeve service stopped\r\n")) << serverLog().toStdString();
}

} // namespace
