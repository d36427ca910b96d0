// Seals a password the way the service stores it, so scripts can prepare a Setting.ini without ever
// writing the password in the clear. The password is read from standard input, never from the command
// line (where other users could see it).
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
#include <cstdio>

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
    "The password is read from standard input (one line), never from the command line. --program-dir is\n"
    "the program folder (default: this program's folder); --key-file the key the password is sealed with\n"
    "(default: TALLYHOST_KEY_FILE, else tallyhost.key in the program folder).\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

QString readPassword()
{
    QTextStream in(stdin);
    QString line = in.readLine();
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
