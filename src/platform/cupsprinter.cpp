#include "platform/cupsclient.h"
#include "platform/joboptions.h"
#include "platform/printcheck.h"
#include "platform/printer.h"

namespace tallyhost::printing {

namespace {

// Prints on CUPS queues by name: every job is a PDF document with its paper as job options, so a
// driver queue prints it on that paper whatever its own default is. Copies and page ranges are the
// pages sent rather than left to CUPS: a raw queue would send the whole document once per copy and
// ignore a range.
class SystemPrinter final : public ReportPrinter {
public:
    bool print(const PageSource &pages, const PrintRequest &request, QString *error) override
    {
        const detail::SharedPrintWait wait; // the list and every job of the print wait on the server together
        const QString title = detail::jobTitleOrDefault(request.jobTitle);
        const QString name = resolve(request.printerName, title, error);
        if (name.isEmpty())
            return false;
        const QList<int> order = detail::selectPages(pages.pageCount(), request, error);
        if (order.isEmpty())
            return false;
        QString reason;

        QList<int> everyPage;
        everyPage.reserve(order.size() * request.copies);
        for (int copy = 0; copy < request.copies; ++copy)
            everyPage += order;
        // A paper of its own is a job of its own: job options name one paper for the whole job.
        for (const QList<int> &run : detail::paperRuns(pages, everyPage)) {
            const QByteArray pdf = documentPdf(pages, run, title);
            if (pdf.isEmpty())
                return detail::fail(title, QStringLiteral("the pages for printer \"%1\" cannot be made").arg(name),
                                    error);
            if (!detail::sendPdfJob(name, pdf, title, jobOptions(pages.pageLayout(run.first()), request.feed),
                                    &reason))
                return detail::fail(title, reason, error);
        }
        // What the pages sent print wrongly is told, though the print went out: a cut value must be
        // mended in its design before it costs a ward a dose or a cashier a digit.
        detail::logLayoutFaults(pages, order, title);
        return true;
    }

    bool printRaw(const QByteArray &bytes, const QString &printerName, const QString &jobTitle,
                  QString *error) override
    {
        const detail::SharedPrintWait wait;
        const QString title = detail::jobTitleOrDefault(jobTitle);
        const QString name = resolve(printerName, title, error);
        if (name.isEmpty())
            return false;
        if (!detail::checkRawBytes(bytes, name, title, error))
            return false;
        QString reason;
        if (!detail::sendRawJob(name, bytes, title, &reason))
            return detail::fail(title, reason, error);
        return true;
    }

    bool reachesPrintServer() const override
    {
        bool reached = true;
        detail::installedQueues(QString(), &reached);
        return reached;
    }

private:
    static QString resolve(const QString &printerName, const QString &title, QString *error)
    {
        bool reached = true;
        const QStringList queues = detail::installedQueues(printerName, &reached);
        // A server that went silent while listing gets nothing more asked of it by this print.
        if (detail::printServerSilent()) {
            detail::fail(title, detail::noAnswer(), error);
            return {};
        }
        return detail::resolvePrinter(printerName, queues, title, error, reached);
    }
};

} // namespace

ReportPrinter &systemPrinter()
{
    static SystemPrinter printer;
    return printer;
}

} // namespace tallyhost::printing
