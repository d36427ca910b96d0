// tallyhost-samples: sends print requests through the service's own dispatchers, against a database
// the developer names, and writes every job they print to PDF and PNG instead of a printer: each
// document's own queries, bindings and section handlers fill its designs, as in the service.
#include "fileprinter.h"
#include "requestsfile.h"
#include "sandbox.h"

#include "app/wiring.h"
#include "core/dedezeve.h"
#include "core/koneksi.h"
#include "core/requestrouter.h"
#include "platform/apperror.h"
#include "platform/report/design.h"
#include "printing/printsetup.h"
#include "printing/printwindow.h"

#include <QApplication>
#include <QPushButton>
#include <QCommandLineParser>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <cstdio>

using namespace tallyhost;

namespace {

enum ExitCode { Done = 0, RequestFailed = 1, SetUpFailed = 2 };

int setUpFailed(const QString &text)
{
    std::fprintf(stderr, "tallyhost-samples: %s\n", qPrintable(text));
    return SetUpFailed;
}

void say(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

void complain(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// The "Status" and "Error" members of a reply (UTF-8 with a byte-order mark, then one JSON object).
struct Reply {
    bool empty = true;
    QString status;
    QString error;
};

Reply readReply(QByteArray bytes)
{
    Reply reply;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    reply.empty = bytes.isEmpty();
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    reply.status = object.value(QStringLiteral("Status")).toString();
    reply.error = object.value(QStringLiteral("Error")).toString();
    return reply;
}

// A request that opened an editor (a window that is no print window, such as the dental chart) is
// followed as its user would: its print button ("cmdCetak...") is pressed; the preview it opens
// prints below, with the others.
void printFromEditors()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || qobject_cast<printing::PrintWindow *>(w))
            continue;
        for (QPushButton *button : w->findChildren<QPushButton *>())
            if (button->objectName().startsWith(QLatin1String("cmdCetak"))) {
                button->click();
                break;
            }
    }
}

// Windows of a request that previewed instead of printing go before the next request, and so do the
// editors it opened. A document that always previews prints what its preview shows, as its user
// does with "Cetak".
void closePrintWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<printing::PrintWindow *>(w)) {
            if (window->isVisible())
                window->cmdCetak()->click();
            window->close();
        } else if (w->isVisible()) {
            w->close();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QString option(const QCommandLineParser &parser, const QCommandLineOption &opt, const char *variable)
{
    return parser.isSet(opt) ? parser.value(opt) : qEnvironmentVariable(variable);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tallyhost-samples"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Sends each request of REQUESTS through the service's dispatchers and writes what it prints, one "
        "PDF and one folder of PNG pages per job, named after the report design. A line of REQUESTS is "
        "\"[TAG: ][PATH?]QUERY\" as a client sends it (PATH defaults to \\printvb\\kasir); blank lines "
        "and lines starting with # are skipped. The connection defaults to DEMODB_HOST, DEMODB_PORT, "
        "DEMODB_USER, DEMODB_PASSWORD and DEMODB_DATABASE (see scripts/demo-db env)."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("REQUESTS"), QStringLiteral("the requests file"));
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("database host"), QStringLiteral("HOST"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("database port"), QStringLiteral("PORT"));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("database user"), QStringLiteral("USER"));
    const QCommandLineOption passwordOption(QStringLiteral("password"),
                                            QStringLiteral("database password (better: DEMODB_PASSWORD, which no process list shows)"),
                                            QStringLiteral("PASSWORD"));
    const QCommandLineOption databaseOption(QStringLiteral("database"), QStringLiteral("database name"), QStringLiteral("NAME"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("the folder written to"), QStringLiteral("DIR"));
    const QCommandLineOption reportsOption(QStringLiteral("reports"),
                                           QStringLiteral("the design folder (default: TALLYHOST_REPORTS_DIR)"), QStringLiteral("DIR"));
    const QCommandLineOption dpiOption(QStringLiteral("dpi"), QStringLiteral("PNG resolution (default 96)"), QStringLiteral("N"),
                                       QStringLiteral("96"));
    parser.addOptions({hostOption, portOption, userOption, passwordOption, databaseOption, outOption, reportsOption, dpiOption});
    parser.process(app);

    if (parser.positionalArguments().size() != 1)
        return setUpFailed(QStringLiteral("name one requests file (see --help)"));
    if (!parser.isSet(outOption))
        return setUpFailed(QStringLiteral("give --out DIR"));
    bool dpiOk = false;
    const int dpi = parser.value(dpiOption).toInt(&dpiOk);
    if (!dpiOk || dpi < 10 || dpi > 1200)
        return setUpFailed(QStringLiteral("--dpi is a number from 10 to 1200"));
    const Koneksi::ConnectionSettings connection{
        option(parser, hostOption, "DEMODB_HOST"), option(parser, portOption, "DEMODB_PORT"),
        option(parser, userOption, "DEMODB_USER"), option(parser, passwordOption, "DEMODB_PASSWORD"),
        option(parser, databaseOption, "DEMODB_DATABASE")};
    if (connection.host.isEmpty() || connection.port.isEmpty() || connection.user.isEmpty() || connection.database.isEmpty())
        return setUpFailed(QStringLiteral("name the database: --host, --port, --user, --database (or DEMODB_*)"));

    const QString requestsFile = parser.positionalArguments().constFirst();
    QList<samples::SampleRequest> requests;
    QString error;
    if (!samples::readRequestsFile(requestsFile, &requests, &error))
        return setUpFailed(error);
    const QString out = QDir(parser.value(outOption)).absolutePath();
    if (!QDir().mkpath(out))
        return setUpFailed(QStringLiteral("%1: the folder cannot be made").arg(out));
    if (parser.isSet(reportsOption))
        report::setDesignFolders({QDir(parser.value(reportsOption)).absolutePath()});

    samples::Sandbox sandbox;
    if (!sandbox.isValid(&error))
        return setUpFailed(error);
    samples::FilePrinter printer(out, dpi);
    try {
        connection.write();
        printing::startPrinting();
        Koneksi::OpenConnection();
        if (!Koneksi::isOpen())
            return setUpFailed(QStringLiteral("the database cannot be reached (see the message above)"));
        Koneksi::loadHospitalProfile();
        Koneksi::CloseConnection();
    } catch (const AppError &e) {
        return setUpFailed(e.description());
    }
    RequestRouter router;
    app::registerDispatchers(router); // before the keys: the document tables name the keys they read
    samples::Sandbox::setPrinterForEveryKey(samples::FilePrinter::printerName());
    int failed = 0;
    for (const samples::SampleRequest &request : requests) {
        say(QStringLiteral("%1:%2 %3?%4").arg(requestsFile).arg(request.line).arg(request.path, request.params));
        printer.setTag(request.tag);
        DynamicRequestArgs args;
        args.Method = QStringLiteral("GET");
        args.URI = request.path;
        args.Params = request.params;
        router.DynamicRequest(args);
        printFromEditors();
        closePrintWindows();
        const Reply reply = readReply(args.RespBody);
        const QList<samples::WrittenJob> written = printer.takeWritten();
        for (const samples::WrittenJob &job : written) {
            if (job.pageFolder.isEmpty())
                say(QStringLiteral("  %1: %2").arg(job.design, job.file));
            else
                say(QStringLiteral("  %1: %2, %3/ (%4 page(s))").arg(job.design, job.file, job.pageFolder).arg(job.pages));
        }
        bool ok = true;
        if (reply.empty && !written.isEmpty()) {
            say(QStringLiteral("  no reply: the selector prints and answers nothing"));
        } else if (reply.empty) {
            complain(QStringLiteral("  no reply (an unknown path, or a selector that answers nothing)"));
            ok = false;
        } else if (!reply.error.isEmpty()) {
            complain(QStringLiteral("  Error: %1 (Status \"%2\")").arg(reply.error, reply.status));
            ok = false;
        }
        if (written.isEmpty()) {
            complain(QStringLiteral("  printed nothing (a request that prints says view=false)"));
            ok = false;
        }
        if (!ok)
            ++failed;
    }
    if (failed > 0) {
        complain(QStringLiteral("tallyhost-samples: %1 of %2 request(s) failed").arg(failed).arg(requests.size()));
        return RequestFailed;
    }
    return Done;
}
