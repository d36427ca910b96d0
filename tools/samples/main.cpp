// tallyhost-samples: sends print requests through the service's own dispatchers (and calls the print
// functions no request reaches, and fills the designs no print function fills), against a database the
// developer names, and writes every job they print to PDF and PNG instead of a printer: each
// document's own queries, bindings and section handlers fill its designs, as in the service.
#include "fileprinter.h"
#include "requestsfile.h"
#include "samplerun.h"
#include "sandbox.h"

#include "app/wiring.h"
#include "core/koneksi.h"
#include "core/requestrouter.h"
#include "platform/apperror.h"
#include "platform/report/design.h"
#include "printing/printsetup.h"
#include "printing/printwindow.h"

#include <QApplication>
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

// A line as the log shows it.
QString described(const samples::SampleRequest &request)
{
    if (request.kind == samples::SampleRequest::Kind::Query)
        return request.path + u'?' + request.params;
    QStringList pairs;
    for (const auto &[name, value] : request.args)
        pairs << name + u'=' + value;
    QStringList parts = request.kind == samples::SampleRequest::Kind::Call
        ? QStringList{QStringLiteral("call"), request.function, pairs.join(u'&')}
        : QStringList{QStringLiteral("design"), request.design, request.rowsFile, pairs.join(u'&')};
    parts.removeAll(QString());
    return parts.join(u' ');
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
        "Runs each line of REQUESTS through the service's own code and writes what it prints, one PDF and "
        "one folder of PNG pages per job, named after the report design. A line of REQUESTS is one of\n"
        "  [TAG: ][PATH?]QUERY                  a request as a client sends it (PATH defaults to "
        "\\printvb\\kasir)\n"
        "  [TAG: ]call FUNCTION [NAME=VALUE&...]  a document table's print function called as its window's "
        "code calls it, every argument by its name (call frmCrResumeRawatInap.Cetak nocm=25500001&Norec=255-rm-1"
        "&view=false)\n"
        "  [TAG: ]design DESIGN [ROWS] [NAME=VALUE&...]  a design no print function fills, with its section "
        "handlers, the rows of ROWS (a query, FILE.sql, run on the database, or rows, FILE.json, as tallyhost-render "
        "--rows reads them; from the folder of REQUESTS) and the design parameters named\n"
        "A query never starts with a word and a blank, so the call and design lines stand apart. "
        "Blank lines and lines starting with # are skipped. The connection defaults to DEMODB_HOST, "
        "DEMODB_PORT, DEMODB_USER, DEMODB_PASSWORD and DEMODB_DATABASE (see scripts/demo-db env)."));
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
        say(QStringLiteral("%1:%2 %3").arg(requestsFile).arg(request.line).arg(described(request)));
        printer.setTag(request.tag);
        const samples::LineResult result = samples::runLine(router, request);
        closePrintWindows();
        const QList<samples::WrittenJob> written = printer.takeWritten();
        bool ok = true;
        for (const samples::WrittenJob &job : written) {
            if (job.pageFolder.isEmpty())
                say(QStringLiteral("  %1: %2").arg(job.design, job.file));
            else
                say(QStringLiteral("  %1: %2, %3/ (%4 page(s))").arg(job.design, job.file, job.pageFolder).arg(job.pages));
            // A text cut off or printed over another is a fault of the design, as a failed print is.
            for (const QString &fault : job.layoutFaults) {
                complain(QStringLiteral("  %1: %2").arg(job.design, fault));
                ok = false;
            }
        }
        if (request.kind == samples::SampleRequest::Kind::Query) {
            const Reply reply = readReply(result.reply);
            if (reply.empty && !written.isEmpty()) {
                say(QStringLiteral("  no reply: the selector prints and answers nothing"));
            } else if (reply.empty) {
                complain(QStringLiteral("  no reply (an unknown path, or a selector that answers nothing)"));
                ok = false;
            } else if (!reply.error.isEmpty()) {
                complain(QStringLiteral("  Error: %1 (Status \"%2\")").arg(reply.error, reply.status));
                ok = false;
            }
        }
        for (const QString &failure : result.failures) {
            complain(QStringLiteral("  failed: %1").arg(failure));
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
