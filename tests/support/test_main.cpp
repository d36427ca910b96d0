// The main of every test program: a QApplication (offscreen) so widgets, painters and sockets work.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Tests must never reach a real printer: every CUPS call goes to the private server that
// scripts/test-cups runs, or, when it is not running, to a socket where nothing listens.
QByteArray testCupsServer()
{
    QByteArray server = "/nonexistent/tallyhost-test-cups.sock";
    QFile env(qEnvironmentVariable("TALLYHOST_BUILD_DIR") + QStringLiteral("/testcups/cups.env"));
    if (env.open(QIODevice::ReadOnly)) {
        while (!env.atEnd()) {
            const QByteArray line = env.readLine().trimmed();
            if (line.startsWith("CUPS_SERVER="))
                server = line.mid(int(qstrlen("CUPS_SERVER=")));
        }
    }
    return server;
}

// Nor may a test read the settings of whoever runs it: a default printer or options of the user's own
// (~/.cups/lpoptions, ~/.cups/client.conf, set by any `lpoptions -d`) or of the machine's
// (/etc/cups/lpoptions, client.conf), or a default printer in LPDEST or PRINTER, would change which
// printer is the default and what a job asks for. The CUPS client reads the user's files under HOME
// and the machine's under CUPS_SERVERROOT, so the program gets a home folder of its own (in the
// build folder, kept between runs for the caches of other libraries, its CUPS folder emptied at each
// start) and an empty client folder in it; the programs it starts (lpadmin, lpstat) inherit both.
void confineCups(const QString &program)
{
    static std::unique_ptr<QTemporaryDir> spare; // a home for a program started outside the build
    const QString build = qEnvironmentVariable("TALLYHOST_BUILD_DIR");
    QString home;
    if (!build.isEmpty()) {
        home = build + QStringLiteral("/testhome/") + program;
    } else {
        spare = std::make_unique<QTemporaryDir>();
        home = spare->path();
    }
    QDir(home + QStringLiteral("/.cups")).removeRecursively();
    const QString client = home + QStringLiteral("/cups-client");
    QDir(client).removeRecursively();
    if (!QDir().mkpath(client))
        qFatal("cannot make the tests' CUPS client folder %s", qPrintable(client));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(client));
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    qputenv("CUPS_SERVER", testCupsServer());
}

// When the run asks for it (TALLYHOST_CASE_CLOCK names a folder), the moment each case starts, as the
// program's clock reads it, one line per case in a file of the program's own: the local date and
// time, the seconds since the epoch and the case ("2028-02-29 00:00:03 1835283603 Suite.Case"). A
// run on a shifted clock tells from them how many cases ran after midnight, and a plain run when its
// middle case started. Each line is written at once, so a program that ends abruptly still leaves the
// lines of what it ran.
class CaseClock final : public ::testing::EmptyTestEventListener {
public:
    explicit CaseClock(const QString &path) : m_file(path) {}
    bool open() { return m_file.open(QIODevice::WriteOnly | QIODevice::Append); }

    void OnTestStart(const ::testing::TestInfo &test) override
    {
        const QDateTime now = QDateTime::currentDateTime();
        const QByteArray line = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8() + ' '
                                + QByteArray::number(now.toSecsSinceEpoch()) + ' ' + test.test_suite_name() + '.' + test.name() + '\n';
        m_file.write(line);
        m_file.flush();
    }

private:
    QFile m_file;
};

void recordCaseStarts(const QString &program)
{
    const QString folder = qEnvironmentVariable("TALLYHOST_CASE_CLOCK");
    if (folder.isEmpty())
        return;
    auto clock = std::make_unique<CaseClock>(folder + u'/' + program + QStringLiteral(".cases"));
    if (!clock->open())
        qFatal("cannot write the cases' start times into %s", qPrintable(folder));
    ::testing::UnitTest::GetInstance()->listeners().Append(clock.release()); // GoogleTest owns it from here
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString program = QFileInfo(QFile::decodeName(argv[0])).fileName();
    // Before anything can read HOME or start the CUPS client.
    confineCups(program);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyhost"));
    ::testing::InitGoogleTest(&argc, argv);
    recordCaseStarts(program);
    return RUN_ALL_TESTS();
}
