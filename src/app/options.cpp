/*
 * Turns the command line into an Options value or one error text, and writes the help from the
 * same option objects, so names and descriptions exist once. The checks run in a fixed order and
 * the first error skips the later ones, so callers must look at the error before they use the
 * options. Options that are not given keep the defaults of the struct.
 */
#include "app/options.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>

namespace tallyhost::app {

namespace {

const QCommandLineOption kDriveRoot(QStringLiteral("drive-root"),
                                    QStringLiteral("The folder that stands for the top of the program's drive "
                                                   "(Setting.ini with the printers, log.txt, tallyhost.log)."),
                                    QStringLiteral("DIR"));
const QCommandLineOption kProgramDir(QStringLiteral("program-dir"),
                                     QStringLiteral("The program folder (Setting.ini with the connection and "
                                                    "server settings, decimalFormat.sh)."),
                                     QStringLiteral("DIR"));
const QCommandLineOption kPort(QStringLiteral("port"),
                               QStringLiteral("The port to listen on (default 1237; 0: any free port)."),
                               QStringLiteral("N"));
const QCommandLineOption kListen(QStringLiteral("listen"),
                                 QStringLiteral("The address to listen on (default 127.0.0.1; 0.0.0.0: every "
                                                "adapter)."),
                                 QStringLiteral("ADDR"));
// Without a value name these two are plain switches. They are ordinary options to the parser,
// which only records them; printing is left to the caller.
const QCommandLineOption kVersion(QStringLiteral("version"), QStringLiteral("Prints the build tag."));
const QCommandLineOption kHelp(QStringLiteral("help"), QStringLiteral("Prints this help."));

void declare(QCommandLineParser &parser)
{
    // Makes -port 1300 mean the same as --port 1300 instead of a bundle of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({kDriveRoot, kProgramDir, kPort, kListen, kVersion, kHelp});
}

// Writes to error only on failure and returns a path either way. An empty value is refused, since
// QDir would take it as the current folder; a relative path is made absolute against that folder.
QString folder(const QCommandLineParser &parser, const QCommandLineOption &option, QString *error)
{
    const QString value = parser.value(option);
    if (value.isEmpty() || !QFileInfo(value).isDir())
        *error = QStringLiteral("--%1: no such folder: %2").arg(option.names().constFirst(), value);
    return QDir(value).absolutePath();
}

} // namespace

ParsedOptions parseOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    declare(parser);
    ParsedOptions result;
    if (!parser.parse(QStringList{QStringLiteral("tallyhost")} + arguments)) {
        result.error = parser.errorText();
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.error = QStringLiteral("unexpected argument: ") + parser.positionalArguments().constFirst();
        return result;
    }
    Options &o = result.options;
    // Help and version do not end the checks: --help with a bad port gives both the flag and an
    // error.
    o.help = parser.isSet(kHelp);
    o.version = parser.isSet(kVersion);
    QString error;
    if (parser.isSet(kDriveRoot))
        o.driveRoot = folder(parser, kDriveRoot, &error);
    if (error.isEmpty() && parser.isSet(kProgramDir))
        o.programDir = folder(parser, kProgramDir, &error);
    if (error.isEmpty() && parser.isSet(kPort)) {
        bool ok = false;
        const QString text = parser.value(kPort);
        const int port = text.toInt(&ok);
        // 0 and 65535 pass, 70000 does not. toInt() ignores spaces around a number, so the
        // comparison with the trimmed text is what refuses " 80".
        if (!ok || port < 0 || port > 65535 || text.trimmed() != text)
            error = QStringLiteral("--port: not a port number (0 to 65535): ") + text;
        o.port = port;
    }
    if (error.isEmpty() && parser.isSet(kListen)) {
        o.listen = parser.value(kListen);
        // The address is parsed and not looked up, so a host name such as localhost is refused.
        if (QHostAddress(o.listen).isNull())
            error = QStringLiteral("--listen: not an IP address: ") + o.listen;
    }
    result.error = error;
    return result;
}

QString usageText()
{
    // Written out: the parser's own help needs an application object, and --help must work without a
    // screen.
    QString text = QStringLiteral("Usage: tallyhost [options]\n"
                                  "Tallyhost, the hospital's local print service.\n\nOptions:\n");
    // A new option must be added both here and in declare(), or it is parsed without being listed,
    // or the reverse.
    for (const QCommandLineOption *option : {&kDriveRoot, &kProgramDir, &kPort, &kListen, &kVersion, &kHelp}) {
        QString name = QStringLiteral("--") + option->names().constFirst();
        if (!option->valueName().isEmpty())
            name += QLatin1Char(' ') + option->valueName();
        // The negative width pads on the right to 18 characters. The longest name, "--program-dir
        // DIR", has 17; one longer than 18 would not be cut but would push its description out of
        // line.
        text += QStringLiteral("  %1  %2\n").arg(name, -18).arg(option->description());
    }
    text += QStringLiteral("\nThe environment variable TALLYHOST_DRIVE_ROOT sets the drive root when --drive-root "
                           "is not given.\n");
    return text;
}

} // namespace tallyhost::app
