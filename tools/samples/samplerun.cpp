#include "samplerun.h"

#include "../render/rowsfile.h"

#include "app/wiring.h"
#include "core/dedezeve.h"
#include "core/koneksi.h"
#include "core/requestrouter.h"
#include "platform/printer.h"
#include "platform/report/design.h"
#include "platform/report/report.h"
#include "printing/documents.h"
#include "printing/printwindow.h"
#include "printing/reportprint.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <algorithm>

namespace tallyhost::samples {

namespace {

// A request that opened an editor (a window that is no print window, such as the dental chart) is
// followed as its user would: its print button ("cmdCetak...") is pressed; the preview it opens
// stays with the others.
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

LineResult runQuery(RequestRouter &router, const SampleRequest &request)
{
    DynamicRequestArgs args;
    args.Method = QStringLiteral("GET");
    args.URI = request.path;
    args.Params = request.params;
    router.DynamicRequest(args);
    printFromEditors();
    return {args.RespBody, {}};
}

// The entry's arguments in its order from the line's names: every one given, no other.
QString gatherArgs(const doc::Document &document, const SampleRequest &request, dispatch::CallArgs *args)
{
    QStringList names;
    for (const doc::Arg &arg : document.args)
        names << arg.name;
    const QString takes = names.isEmpty() ? QStringLiteral("no argument") : names.join(QStringLiteral(", "));
    for (const auto &given : request.args)
        if (!names.contains(given.first))
            return QStringLiteral("\"%1\" is no argument of %2 (it takes %3)").arg(given.first, request.function, takes);
    QStringList texts;
    qint16 copies = 0;
    for (const doc::Arg &arg : document.args) {
        const auto given = std::find_if(request.args.begin(), request.args.end(), [&](const auto &a) { return a.first == arg.name; });
        if (given == request.args.end())
            return QStringLiteral("the call gives no value for \"%1\" (%2 takes %3)").arg(arg.name, request.function, takes);
        if (arg.copyCount) {
            bool ok = false;
            copies = given->second.toShort(&ok);
            if (!ok || copies < 0)
                return QStringLiteral("\"%1\" is a copy count, a whole number from 0 to 32767").arg(arg.name);
            texts << QString();
        } else {
            texts << given->second;
        }
    }
    *args = dispatch::CallArgs(texts, copies);
    return {};
}

LineResult runCall(const SampleRequest &request)
{
    const doc::Document *document = app::documentOfFunction(request.function);
    if (!document)
        return {{}, {QStringLiteral("no document table has the print function %1").arg(request.function)}};
    dispatch::CallArgs args;
    if (const QString fault = gatherArgs(*document, request, &args); !fault.isEmpty())
        return {{}, {fault}};
    return {{}, doc::printOutsideRequest(*document, args)};
}

// The design's rows from the line's file: a query run on the service's connection when it is filled,
// or rows as tallyhost-render reads them; without a file the design prints its texts once.
QString giveRows(const SampleRequest &request, report::Report *report)
{
    if (request.rowsFile.isEmpty())
        return {};
    QString error;
    if (request.rowsFile.endsWith(QLatin1String(".json"))) {
        RowSet rows;
        if (!render::readRowsFile(request.rowsFile, &rows, &error))
            return error;
        report->setRows(rows);
        return {};
    }
    QFile sql(request.rowsFile);
    if (!sql.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("%1: %2").arg(request.rowsFile, sql.errorString());
    report->addCommand({QString::fromUtf8(sql.readAll()), {}, Koneksi::strConn()});
    return {};
}

LineResult runDesign(const SampleRequest &request)
{
    std::unique_ptr<report::Report> report;
    try {
        report = report::Report::fromDesign(request.design);
    } catch (const report::DesignError &e) {
        return {{}, {e.message()}};
    }
    Koneksi::ConnectionScope connection;
    if (const QString fault = giveRows(request, report.get()); !fault.isEmpty())
        return {{}, {fault}};
    for (const auto &[name, value] : request.args)
        report->setParameterValue(name, value);
    printing::setLetterhead(*report);
    QString error;
    // A strict fill's reason names the design already; a failed query's does not.
    if (!printing::printOut(*report, printing::activePrinter().defaultPrinterName(), {}, &error))
        return {{}, {error.startsWith(request.design + u':') ? error : request.design + QStringLiteral(": ") + error}};
    return {};
}

} // namespace

LineResult runLine(RequestRouter &router, const SampleRequest &request)
{
    // The tables register their designs' section handlers when they are made.
    app::documentModules();
    switch (request.kind) {
    case SampleRequest::Kind::Query:
        return runQuery(router, request);
    case SampleRequest::Kind::Call:
        return runCall(request);
    case SampleRequest::Kind::Design:
        return runDesign(request);
    }
    return {};
}

} // namespace tallyhost::samples
