// The notification-area icon as a desk shows it: the service program itself on a real X server of
// the test's own (Xvfb) with a real notification area (trayer). An area that starts after the service,
// as a panel beaten by the autostart at login does, gets the icon docked as one that was there first.
#include "servicefixture.h"
#include "xdesk.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

enum class Area { BeforeTheService, AfterTheService };

void PrintTo(Area area, std::ostream *os)
{
    *os << (area == Area::BeforeTheService ? "BeforeTheService" : "AfterTheService");
}

class NotificationArea : public ServiceTest, public ::testing::WithParamInterface<Area> {
protected:
    void SetUp() override
    {
        for (const char *program : {"Xvfb", "trayer", "xwininfo"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                GTEST_SKIP() << program << " is not installed (scripts/install-deps installs it): the icon was not "
                                           "tried on a desk";
        }
        ServiceTest::SetUp();
        if (HasFatalFailure())
            return;
        writeConnectionSettings();
        writeProfile();
        QString error;
        ASSERT_TRUE(m_desk.start(&error)) << error.toStdString();
    }

    void TearDown() override
    {
        for (QProcess *process : {&m_service, &m_tray}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(10000);
            }
        }
        m_desk.stop();
        ServiceTest::TearDown();
    }

    // No session bus: the icon docks through the X11 tray, as on a desk whose panel hosts no D-Bus
    // notification items.
    QProcessEnvironment desk() const { return m_desk.environment(); }

    void startTray()
    {
        m_tray.setProcessEnvironment(desk());
        m_tray.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                                QStringLiteral("right"), QStringLiteral("--widthtype"),
                                                QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("24")});
        ASSERT_TRUE(m_tray.waitForStarted());
    }

    // The service on any free port; the port it says it listens on.
    quint16 startService()
    {
        QProcessEnvironment env = desk();
        env.insert(QStringLiteral("TALLYHOST_KEY_FILE"), secret::keyFile());
        m_service.setProcessEnvironment(env);
        m_service.start(QStringLiteral(TALLYHOST_EXECUTABLE),
                        {QStringLiteral("--program-dir"), m_program.path(), QStringLiteral("--drive-root"), m_drive.path(),
                         QStringLiteral("--port"), QStringLiteral("0")});
        if (!m_service.waitForStarted())
            return 0;
        return waitUntilListening(m_service, diaglog::fileName());
    }

    // The X server's windows, as xwininfo draws their tree: a window's children stand below it, three
    // blanks further in, each with its name and its class.
    QStringList windowTree() const
    {
        QProcess tree;
        tree.setProcessEnvironment(desk());
        tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        tree.waitForFinished(10000);
        return QString::fromLocal8Bit(tree.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // A window of class "trayer" that holds a window of the service: the icon docked into the area.
    bool iconDocked(QString *tree = nullptr) const
    {
        const QStringList lines = windowTree();
        if (tree)
            *tree = lines.join(QLatin1Char('\n'));
        static const QRegularExpression window(QStringLiteral(R"(^(\s*)0x[0-9a-f]+ .*\(("[^"]*") ("[^"]*")\))"));
        QList<std::pair<qsizetype, bool>> ancestors; // indentation, is the area
        for (const QString &line : lines) {
            static const QRegularExpression anyWindow(QStringLiteral(R"(^(\s*)0x[0-9a-f]+ )"));
            const QRegularExpressionMatch any = anyWindow.match(line);
            if (!any.hasMatch())
                continue;
            const qsizetype indent = any.capturedLength(1);
            while (!ancestors.isEmpty() && ancestors.last().first >= indent)
                ancestors.removeLast();
            const QRegularExpressionMatch named = window.match(line);
            const QString klass = named.hasMatch() ? named.captured(3) : QString();
            const bool insideArea = std::any_of(ancestors.begin(), ancestors.end(), [](const auto &a) { return a.second; });
            if (insideArea && klass.compare(QLatin1String("\"tallyhost\""), Qt::CaseInsensitive) == 0)
                return true;
            ancestors.append({indent, klass == QLatin1String("\"trayer\"") || klass == QLatin1String("\"Trayer\"")});
        }
        return false;
    }

    // The area's panel is up and so is the window through which it owns the display's tray.
    bool trayRunning() const
    {
        const QStringList lines = windowTree();
        const auto has = [&](QLatin1StringView text) {
            return std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(text); });
        };
        return has(QLatin1StringView("(\"panel\" \"trayer\")")) && has(QLatin1StringView("\"trayer\": ()"));
    }

    XDesk m_desk;
    QProcess m_tray, m_service;
};

TEST_P(NotificationArea, getsTheIconDockedWhenEverItStarts)
{
    const bool late = GetParam() == Area::AfterTheService;
    if (!late) {
        startTray();
        ASSERT_TRUE(spinUntil([&] { return trayRunning(); }, 30000)) << "the notification area did not start";
    }
    const quint16 port = startService();
    ASSERT_NE(port, 0) << m_service.readAllStandardError().toStdString();
    // Listening comes before the database and the profile: the start-up is over once the window has
    // gone into the area, or found none.
    ASSERT_TRUE(spinUntil([&] {
        return iconDocked() || diagnosticLog().contains(QStringLiteral("no notification area on this desk"))
               || m_service.state() == QProcess::NotRunning;
    }, 60000)) << diagnosticLog().toStdString();
    if (late) {
        EXPECT_TRUE(diagnosticLog().contains(QStringLiteral("no notification area on this desk")));
        EXPECT_FALSE(iconDocked());
        startTray();
    }
    QString tree;
    EXPECT_TRUE(spinUntil([&] { return iconDocked(&tree); }, 30000))
        << "no icon in the notification area:\n" << tree.toStdString() << "\n" << diagnosticLog().toStdString();
    const QString log = diagnosticLog();
    EXPECT_EQ(log.contains(QStringLiteral("a notification area has appeared: the Tallyhost icon is shown")), late)
        << log.toStdString();
    EXPECT_EQ(log.contains(QStringLiteral("no notification area")), late) << log.toStdString();

    // The service went on serving meanwhile, and ends as ever.
    const HttpReply reply = httpGet(port, "/printvb/query?cetak");
    EXPECT_EQ(reply.body, QByteArray("\xEF\xBB\xBF{\"Status\":\"Sukses Dicetak\"}"));
    ::kill(pid_t(m_service.processId()), SIGTERM);
    ASSERT_TRUE(m_service.waitForFinished(60000));
    EXPECT_EQ(m_service.exitCode(), 0) << m_service.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Desk, NotificationArea, ::testing::Values(Area::BeforeTheService, Area::AfterTheService),
                         [](const auto &info) {
                             return std::string(info.param == Area::BeforeTheService ? "BeforeTheService"
                                                                                     : "AfterTheService");
                         });

} // namespace
