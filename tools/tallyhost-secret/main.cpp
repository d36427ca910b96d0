// Seals a password the way the service stores it, so scripts can prepare a Setting.ini without ever
// writing the password in the clear. The password is read from standard input, never from the command
// line (where other users could see it); at a terminal it is asked for and not echoed. An empty one is
// refused (exit 1, nothing written).
//
//   tallyhost-secret [--program-dir DIR] [--key-file FILE] protect
//       prints the sealed form of the password read from standard input
//   tallyhost-secret [--program-dir DIR] [--key-file FILE] koneksi HOST PORT USER DATABASE
//       writes section "Koneksi" of DIR/Setting.ini, the password (standard input) sealed
//   tallyhost-secret [--program-dir DIR] [--key-file FILE] koneksi-odonto SERVER DATABASE USER [PORT]
//       writes section "KoneksiOdonto" (the dental chart's own connection) the same way
//   tallyhost-secret [--program-dir DIR] [--key-file FILE] ris SERVER LOGIN CODE
//       writes the radiology viewer's section "RIS" of DIR/Setting.ini, the password (standard input)
//       sealed
//   tallyhost-secret --help
//       prints the usage and exits 0 (a wrong command line prints it on standard error and exits 2)
#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/apperror.h"
#include "platform/paths.h"
#include "platform/secret.h"
#include "queue_dental/rawatjalan/odontostore.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

using namespace tallyhost;

namespace {

constexpr const char *kUsage =
    "usage: tallyhost-secret [--program-dir DIR] [--key-file FILE] protect\n"
    "       tallyhost-secret [--program-dir DIR] [--key-file FILE] koneksi HOST PORT USER DATABASE\n"
    "       tallyhost-secret [--program-dir DIR] [--key-file FILE] koneksi-odonto SERVER DATABASE USER [PORT]\n"
    "       tallyhost-secret [--program-dir DIR] [--key-file FILE] ris SERVER LOGIN CODE\n"
    "       tallyhost-secret --help\n"
    "\n"
    "  protect         prints the sealed form of the password, for a value of Setting.ini\n"
    "  koneksi         writes section \"Koneksi\" of the program folder's Setting.ini\n"
    "  koneksi-odonto  writes section \"KoneksiOdonto\" (the dental chart's connection; PORT 5432)\n"
    "  ris             writes section \"RIS\" (the radiology image viewer)\n"
    "\n"
    "The password is read from standard input (one line), never from the command line; at a terminal\n"
    "it is not shown as it is typed, and an empty one is refused. --program-dir is\n"
    "the program folder (default: this program's folder); --key-file the key the password is sealed with\n"
    "(default: TALLYHOST_KEY_FILE, else tallyhost.key in the program folder).\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

termios g_typing{}; // the terminal as it was before the password was asked

// A signal while the password is asked must not leave the terminal without its echo.
extern "C" void restoreTerminalAndDie(int number)
{
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_typing);
    ::signal(number, SIG_DFL);
    ::raise(number);
}

// Turns the terminal's echo off while it lives, so a password typed there is not shown.
class HiddenTyping {
public:
    HiddenTyping()
    {
        if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &g_typing) != 0)
            return;
        for (int number : kSignals)
            ::signal(number, &restoreTerminalAndDie);
        termios hidden = g_typing;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        hidden.c_lflag |= ECHONL; // the line still ends on the screen
        m_hidden = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden) == 0;
        m_handling = true;
    }
    ~HiddenTyping()
    {
        if (m_hidden)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_typing);
        if (m_handling)
            for (int number : kSignals)
                ::signal(number, SIG_DFL);
    }
    HiddenTyping(const HiddenTyping &) = delete;
    HiddenTyping &operator=(const HiddenTyping &) = delete;

    bool atTerminal() const { return m_hidden; }

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    bool m_hidden = false;
    bool m_handling = false;
};

// One line of standard input; at a terminal it is asked for and not echoed. An empty password is
// refused before anything is written: a connection or viewer set up with none would only fail later,
// far from here.
QString readPassword()
{
    QString line;
    {
        const HiddenTyping typing;
        if (typing.atTerminal()) {
            std::fputs("Password: ", stderr);
            std::fflush(stderr);
        }
        QTextStream in(stdin);
        line = in.readLine();
    }
    if (line.isEmpty())
        throw AppError(AppError::InvalidArgument, QStringLiteral("the password is empty: nothing was written"));
    return line;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    while (args.size() >= 2 && args.front().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst(), value = args.takeFirst();
        if (option == QLatin1String("--program-dir"))
            paths::setProgramDir(value);
        else if (option == QLatin1String("--key-file"))
            secret::setKeyFile(value);
        else
            return usage();
    }
    try {
        if (args == QStringList{QStringLiteral("protect")}) {
            std::printf("%s\n", qPrintable(secret::protect(readPassword())));
            return 0;
        }
        if (args.size() == 5 && args.front() == QLatin1String("koneksi")) {
            Koneksi::ConnectionSettings settings{args.at(1), args.at(2), args.at(3), readPassword(), args.at(4)};
            Koneksi::connectionText(settings); // refuses values the driver could not take
            settings.write();
            return 0;
        }
        if ((args.size() == 4 || args.size() == 5) && args.front() == QLatin1String("koneksi-odonto")) {
            queue_dental::OdontoConnectionSettings settings;
            settings.server = args.at(1);
            settings.database = args.at(2);
            settings.user = args.at(3);
            if (args.size() == 5)
                settings.port = args.at(4);
            settings.password = readPassword();
            settings.connectionText(); // refuses values the driver could not take
            settings.write();
            return 0;
        }
        if (args.size() == 4 && args.front() == QLatin1String("ris")) {
            const QString file = QStringLiteral("Setting.ini"), section = QStringLiteral("RIS");
            const QString sealed = secret::protect(readPassword());
            SavetoFile::WriteIniAppDir(file, section, QStringLiteral("Server"), args.at(1));
            SavetoFile::WriteIniAppDir(file, section, QStringLiteral("Login"), args.at(2));
            SavetoFile::WriteIniAppDir(file, section, QStringLiteral("Password"), sealed);
            SavetoFile::WriteIniAppDir(file, section, QStringLiteral("Code"), args.at(3));
            return 0;
        }
    } catch (const AppError &e) {
        std::fprintf(stderr, "tallyhost-secret: %s\n", qPrintable(e.description()));
        return 1;
    }
    return usage();
}
