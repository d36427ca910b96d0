// The command line, parsed and as the program answers it, and one run of the program itself.
#include "servicefixture.h"

#include "app/options.h"
#include "buildinfo.h"

#include <QProcess>
#include <QRegularExpression>

#include <QScopeGuard>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

// Calls the option parser directly with bad and good command lines, then runs the built
// executables as child processes and checks their exit codes, output and files. The short runs go
// through runProgram, which feeds standard input and collects the result in a ProgramRun. The
// terminal test and the service test hold their own QProcess, because they must act while the
// child is still running. The key file and program folder are process-wide state, so a test that
// sets them for reading back a sealed password puts them back to empty afterwards.
struct BadCase {
    const char *name;
    QStringList arguments;
    const char *error; // a part of the message
};

class BadOptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOptions, areRefusedWithAClearMessage)
{
    // A wrong command line comes back as text in the result; parsing neither prints nor ends the
    // process, so every case can run inside the test program.
    const app::ParsedOptions parsed = app::parseOptions(GetParam().arguments);
    EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(GetParam().error))) << parsed.error.toStdString();
}

// The first field becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores. 65536 is one past the highest port, 65535. -1 is what the parser reports
// when no port was given, yet typing it is an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptions,
    ::testing::Values(BadCase{"unknown", {QStringLiteral("--colour")}, "Unknown option 'colour'"},
                      BadCase{"portNotANumber", {QStringLiteral("--port"), QStringLiteral("12a")}, "--port: not a port"},
                      BadCase{"portTooHigh", {QStringLiteral("--port=65536")}, "--port: not a port"},
                      BadCase{"portNegative", {QStringLiteral("--port=-1")}, "--port: not a port"},
                      BadCase{"portMissing", {QStringLiteral("--port")}, "Missing value after '--port'"},
                      BadCase{"listenNotAnAddress", {QStringLiteral("--listen"), QStringLiteral("localhost")},
                              "--listen: not an IP address"},
                      BadCase{"noSuchProgramDir", {QStringLiteral("--program-dir"), QStringLiteral("/no/such/dir")},
                              "--program-dir: no such folder"},
                      BadCase{"noSuchDriveRoot", {QStringLiteral("--drive-root=/no/such/dir")},
                              "--drive-root: no such folder"},
                      BadCase{"positional", {QStringLiteral("extra")}, "unexpected argument: extra"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Options, goodOnesAreTaken)
{
    // These must be real folders: the parser refuses a folder that does not exist, as the cases
    // above show.
    QTemporaryDir program, drive;
    // Both spellings are covered, the value as the next argument and the value joined with "=".
    const app::ParsedOptions parsed = app::parseOptions(
        {QStringLiteral("--program-dir"), program.path(), QStringLiteral("--drive-root=") + drive.path(),
         QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--listen"), QStringLiteral("::1")});
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options.programDir, program.path());
    EXPECT_EQ(parsed.options.driveRoot, drive.path());
    // 0 is a port the caller may ask for, so "not given" needs a different value: -1, checked
    // below.
    EXPECT_EQ(parsed.options.port, 0);
    EXPECT_EQ(parsed.options.listen, QStringLiteral("::1"));
    EXPECT_FALSE(parsed.options.version || parsed.options.help);

    const app::ParsedOptions none = app::parseOptions({});
    EXPECT_TRUE(none.error.isEmpty());
    EXPECT_EQ(none.options.port, -1);
    EXPECT_TRUE(none.options.listen.isEmpty() && none.options.programDir.isEmpty());
}

// An exitCode of -1 means that there was no normal end: not started, still running at the time
// limit, or ended by a signal.
struct ProgramRun {
    int exitCode = -1;
    QByteArray out, err;
};

ProgramRun runProgram(const QStringList &arguments, const QString &program = QStringLiteral(TALLYHOST_EXECUTABLE),
                      const QByteArray &input = QByteArray())
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Closing the channel gives the child end of file after the input. Without it, a tool reading
    // a password from empty input would wait until the time limit.
    process.closeWriteChannel();
    ProgramRun run;
    // On this path the output stays empty as well, and the QProcess destructor kills a child that
    // is still running.
    if (!process.waitForFinished(60000))
        return run;
    // After a crash exitCode() has no valid meaning, so it is replaced by -1 and cannot be taken
    // for one of the program's own codes.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

TEST(Program, answersItsOwnOptionsWithoutStarting)
{
    const ProgramRun version = runProgram({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QByteArray(TALLYHOST_BUILD_TAG "\n"));

    // A misspelt option must end the program with 2 and leave standard output empty, so a script
    // reading that output gets nothing.
    const ProgramRun bad = runProgram({QStringLiteral("--prot"), QStringLiteral("1237")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("Unknown option 'prot'")) << bad.err.toStdString();
    EXPECT_TRUE(bad.out.isEmpty());

    const ProgramRun help = runProgram({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *option : {"--drive-root DIR", "--program-dir DIR", "--port N", "--listen ADDR", "--version"})
        EXPECT_TRUE(help.out.contains(option)) << option;
}

// tallyhost-secret: --help is an answer (standard output, 0), a wrong command line an error (standard
// error, 2); "protect" prints the sealed form of the password it reads, which the service unseals.
TEST(Program, theSecretToolAnswersHelpAndSealsThePasswordItReads)
{
#ifndef TALLYHOST_SECRET_EXECUTABLE
    GTEST_SKIP() << "this build has no tools";
#else
    const QString tool = QStringLiteral(TALLYHOST_SECRET_EXECUTABLE);
    for (const char *help : {"--help", "-h"}) {
        const ProgramRun run = runProgram({QString::fromLatin1(help)}, tool);
        EXPECT_EQ(run.exitCode, 0) << help;
        EXPECT_TRUE(run.out.startsWith("usage: tallyhost-secret")) << run.out.toStdString();
        for (const char *command : {"protect", "koneksi HOST PORT USER DATABASE", "koneksi-odonto", "ris SERVER"})
            EXPECT_TRUE(run.out.contains(command)) << command;
        EXPECT_TRUE(run.err.isEmpty());
    }
    // The three wrong lines are no command at all, an unknown command, and "koneksi" with one of
    // its four arguments.
    for (const QStringList &wrong : {QStringList{}, QStringList{QStringLiteral("seal")},
                                     QStringList{QStringLiteral("koneksi"), QStringLiteral("db")}}) {
        const ProgramRun run = runProgram(wrong, tool);
        EXPECT_EQ(run.exitCode, 2) << wrong.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("usage: tallyhost-secret"));
        EXPECT_TRUE(run.out.isEmpty());
    }

    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("tallyhost.key"));
    // The line end only finishes the input: the value unsealed below has no newline, while its
    // blank, ";" and "}" must survive.
    const ProgramRun sealed = runProgram({QStringLiteral("--key-file"), key, QStringLiteral("protect")}, tool,
                                         "kata sandi;}\n");
    ASSERT_EQ(sealed.exitCode, 0) << sealed.err.toStdString();
    const QString value = QString::fromUtf8(sealed.out).trimmed();
    EXPECT_FALSE(value.contains(QStringLiteral("sandi")));
    // The service's own code has to use the key the tool sealed with. The check that follows does
    // not leave the test when it fails, so the reset is reached either way.
    secret::setKeyFile(key);
    EXPECT_EQ(secret::unprotect(value), QStringLiteral("kata sandi;}"));
    secret::setKeyFile(QString());
#endif
}

// An empty password is refused by every command that takes one, before anything is written: no
// sealed value printed, no section added, a Setting.ini already there left byte for byte.
TEST(Program, theSecretToolRefusesAnEmptyPassword)
{
#ifndef TALLYHOST_SECRET_EXECUTABLE
    GTEST_SKIP() << "this build has no tools";
#else
    const QString tool = QStringLiteral(TALLYHOST_SECRET_EXECUTABLE);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Setting.ini"));
    const QByteArray before = "[Koneksi]\r\na=db.rs.example~\r\n";
    writeFile(ini, before);
    const QStringList folder{QStringLiteral("--program-dir"), dir.path(), QStringLiteral("--key-file"),
                             dir.filePath(QStringLiteral("tallyhost.key"))};
    // Each command line is complete, so the refusal can come only from the password: exit code 1,
    // where a wrong command line gives 2.
    const QStringList commands[] = {
        {QStringLiteral("protect")},
        {QStringLiteral("koneksi"), QStringLiteral("127.0.0.1"), QStringLiteral("5432"), QStringLiteral("simrs"),
         QStringLiteral("simrs_db")},
        {QStringLiteral("koneksi-odonto"), QStringLiteral("127.0.0.1"), QStringLiteral("simrs_db"), QStringLiteral("simrs")},
        {QStringLiteral("ris"), QStringLiteral("pacs.rs.example"), QStringLiteral("viewer"), QStringLiteral("RS01")}};
    for (const QStringList &command : commands) {
        // Input that ends at once, a bare LF and a bare CR LF all count as empty. With four
        // commands that makes twelve runs.
        for (const QByteArray &input : {QByteArray(), QByteArray("\n"), QByteArray("\r\n")}) {
            // The input is shown in hex because line ends would be invisible in a failure message;
            // CR LF reads "0d0a".
            SCOPED_TRACE(command.join(u' ').toStdString() + " input " + input.toHex().toStdString());
            const ProgramRun run = runProgram(folder + command, tool, input);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, QByteArray("tallyhost-secret: the password is empty: nothing was written\n"));
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
            // Compared after each run, so a failure names the command and input that changed the
            // file.
            EXPECT_EQ(readFile(ini), before);
        }
    }
#endif
}

// At a terminal the tool asks for the password and the terminal does not echo it; the echo is back
// once the password is read.
TEST(Program, theSecretToolDoesNotEchoAPasswordTypedAtATerminal)
{
#ifndef TALLYHOST_SECRET_EXECUTABLE
    GTEST_SKIP() << "this build has no tools";
#else
    // A pseudo-terminal stands in for the person's: what is written to the master is typed, what
    // is read from it is the screen. O_NOCTTY keeps it from becoming the test's controlling
    // terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    const auto closeMaster = qScopeGuard([master] { ::close(master); });
    // The other end cannot be opened until access is granted and the lock released, so both calls
    // come before the open below.
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString terminal = QString::fromLocal8Bit(::ptsname(master));
    // The test's own hold on the terminal, to read its modes after the tool is gone.
    const int slave = ::open(terminal.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    const auto closeSlave = qScopeGuard([slave] { ::close(slave); });
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // Reads until nothing is left. This relies on the non-blocking mode just set: the test keeps
    // the other end open, so a blocking read would hang once the screen is empty.
    const auto screen = [master] {
        QByteArray shown;
        char buffer[256];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, n);
        return shown;
    };

    QTemporaryDir dir;
    QProcess process;
    // Only standard input is the terminal. Standard error stays a pipe, which is why the prompt is
    // read from the process and not from the screen.
    process.setStandardInputFile(terminal);
    process.start(QStringLiteral(TALLYHOST_SECRET_EXECUTABLE),
                  {QStringLiteral("--program-dir"), dir.path(), QStringLiteral("--key-file"),
                   dir.filePath(QStringLiteral("tallyhost.key")), QStringLiteral("koneksi"), QStringLiteral("127.0.0.1"),
                   QStringLiteral("5432"), QStringLiteral("simrs"), QStringLiteral("simrs_db")});
    ASSERT_TRUE(process.waitForStarted());
    QByteArray prompt;
    ASSERT_TRUE(spinUntil([&] {
        // Added up, as the prompt may arrive in pieces.
        prompt += process.readAllStandardError();
        return prompt.contains("Password: ") || process.state() == QProcess::NotRunning;
    }, 30000));
    ASSERT_EQ(prompt, QByteArray("Password: "));
    // Typed after the prompt, as a person does: the echo is off by then.
    ASSERT_EQ(::write(master, "Rahasia-42\n", 11), 11);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Read after the tool has ended, so anything it let the terminal echo is already there. Only
    // the password's text is looked for, as a line end may still appear.
    const QByteArray shown = screen();
    EXPECT_FALSE(shown.contains("Rahasia")) << shown.toStdString();
    // Modes belong to the terminal, not to the process that set them, so an echo left off by the
    // tool would still show here.
    termios modes{};
    ASSERT_EQ(::tcgetattr(slave, &modes), 0);
    EXPECT_TRUE(modes.c_lflag & ECHO);

    paths::setProgramDir(dir.path());
    secret::setKeyFile(dir.filePath(QStringLiteral("tallyhost.key")));
    // A guard, so that later tests do not inherit this folder and key however this one ends.
    const auto restore = qScopeGuard([] {
        secret::setKeyFile(QString());
        paths::setProgramDir(QString());
    });
    // Reads the file through the service's own code, which shows that the typed password was
    // sealed and stored without its line end.
    EXPECT_EQ(Koneksi::ConnectionSettings::read().password, QStringLiteral("Rahasia-42"));
#endif
}

// The program itself: started on any free port, it says where it listens, answers, and on SIGTERM
// unloads and ends with 0.
TEST_F(ServiceTest, theProgramRunsHiddenAnswersAndEndsOnSigterm)
{
    // Written before the start, because the program loads the connection and the profile while
    // starting up.
    writeConnectionSettings();
    writeProfile();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Hands this process's key file to the child, which shares none of the state set here.
    env.insert(QStringLiteral("TALLYHOST_KEY_FILE"), secret::keyFile());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TALLYHOST_EXECUTABLE),
                  {QStringLiteral("--program-dir"), m_program.path(), QStringLiteral("--drive-root"), m_drive.path(),
                   QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(process.waitForStarted());

    const QString diagnostics = m_drive.filePath(QStringLiteral("tallyhost.log"));
    // Port 0 lets the system choose, so the real port has to be learnt from the program's log.
    const quint16 port = waitUntilListening(process, diagnostics);
    ASSERT_NE(port, 0) << process.readAllStandardError().toStdString();
    // Listening comes before the database and the profile: wait until the window has hidden itself.
    ASSERT_TRUE(spinUntil([&] {
        // A program that has ended also stops the wait, so a crash shows in the checks below
        // without a minute's delay.
        return readFile(diagnostics).contains("no notification area") || process.state() == QProcess::NotRunning;
    }, 60000));

    const HttpReply reply = httpGet(port, "/printvb/query?cetak");
    EXPECT_EQ(reply.body, QByteArray("\xEF\xBB\xBF{\"Status\":\"Sukses Dicetak\"}"));

    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(60000));
    // An unhandled SIGTERM would count as a crash; a normal exit shows that the program caught the
    // signal and ended by itself.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QByteArray log = readFile(logFile());
    EXPECT_TRUE(log.contains("Dedezeve service started\r\n"));
    // The stop line must be the last one: nothing may be logged after it.
    EXPECT_TRUE(log.endsWith("Dedezeve service stopped\r\n")) << log.toStdString();
}

} // namespace
