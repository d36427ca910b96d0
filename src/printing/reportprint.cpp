#include "printing/reportprint.h"

#include "platform/diaglog.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/report/report.h"

namespace tallyhost::printing {

bool printOut(report::Report &report, const QString &printerName, const PrintRange &range, QString *error)
{
    QString reason;
    if (!report.fill(&reason)) {
        if (error)
            *error = reason;
        return false;
    }
    PrintRequest request;
    request.printerName = printerName;
    request.copies = qMax(1, range.copies);
    request.fromPage = qMax(0, range.fromPage);
    request.toPage = qMax(0, range.toPage);
    request.jobTitle = report.name();
    request.feed = report.paperFeed();
    if (!activePrinter().print(report.pages(), request, &reason)) {
        diaglog::failure(report.name(), QStringLiteral("PrintOut"), reason);
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

bool printAll(const QList<report::Report *> &reports, const QString &printerName, QString *error)
{
    bool ok = true;
    for (report::Report *report : reports) {
        if (!report)
            continue;
        QString reason;
        if (!printOut(*report, printerName, {}, &reason)) {
            ok = false;
            if (error && error->isEmpty())
                *error = reason;
        }
    }
    return ok;
}

bool printerSetup(report::Report &report, const QString &printerName, QWidget *owner)
{
    dialogs::PrinterSetup setup{printerName, report.pageLayout(), report.paperFeed(),
                                activePrinter().feedsOf(printerName)};
    if (!dialogs::printerSetup(setup, owner))
        return false;
    report.setPaperFeed(setup.feed);
    report.setPageLayout(setup.layout);
    QString ignored; // a fill that fails says so where its pages are shown or printed
    report.relayout(&ignored);
    return true;
}

} // namespace tallyhost::printing
