#include "platform/printcheck.h"
#include "platform/printer.h"
#include "platform/rawjob.h"

#include <QPainter>
#include <QPrinter>

namespace tallyhost::printing {

namespace {

// The page's paper with its origin at the paper's corner: Qt measures from inside the margins unless
// the layout itself says full page, and a new layout replaces the printer's full-page setting.
QPageLayout fullPage(QPageLayout layout)
{
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

// Prints through Qt Print Support on CUPS queues by name. Copies and page ranges are painted here
// rather than left to CUPS: a raw queue would send the whole document once per copy and ignore a range.
class SystemPrinter final : public ReportPrinter {
public:
    bool print(const PageSource &pages, const PrintRequest &request, QString *error) override
    {
        const QString title = detail::jobTitleOrDefault(request.jobTitle);
        const QString name = detail::resolvePrinter(request.printerName, printerNames(), title, error);
        if (name.isEmpty())
            return false;
        const QList<int> order = detail::selectPages(pages.pageCount(), request, error);
        if (order.isEmpty())
            return false;
        QString reason;
        // A request that succeeds, so the status libcups keeps afterwards is the job's own, not an older one.
        if (!detail::queueAcceptsJobs(name, &reason))
            return detail::fail(title, reason, error);

        // A source that writes its own PDF goes to CUPS as that one document, copies as repeated pages.
        QList<int> everyPage;
        everyPage.reserve(order.size() * request.copies);
        for (int copy = 0; copy < request.copies; ++copy)
            everyPage += order;
        if (const QByteArray pdf = pages.pdfOf(everyPage, title); !pdf.isEmpty()) {
            if (!detail::sendPdfJob(name, pdf, title, &reason))
                return detail::fail(title, reason, error);
            return true;
        }

        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(name);
        if (!printer.isValid())
            return detail::fail(title, QStringLiteral("printer \"%1\" cannot be opened").arg(name), error);
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setFullPage(true);
        printer.setCopyCount(1);
        printer.setDocName(title);
        printer.setPageLayout(fullPage(pages.pageLayout(order.first())));

        QPainter painter;
        if (!painter.begin(&printer))
            return detail::fail(title, QStringLiteral("printer \"%1\" cannot start a job").arg(name), error);
        bool first = true;
        for (int copy = 0; copy < request.copies; ++copy) {
            for (int page : order) {
                if (!first) {
                    printer.setPageLayout(fullPage(pages.pageLayout(page)));
                    if (!printer.newPage()) {
                        printer.abort();
                        painter.end();
                        return detail::fail(title, QStringLiteral("printer \"%1\" cannot start a page").arg(name),
                                            error);
                    }
                }
                first = false;
                detail::paintInMillimetres(pages, page, painter, printer.logicalDpiX(), printer.logicalDpiY());
            }
        }
        // Ending the painter hands the document to CUPS; Qt does not say whether CUPS took it, libcups does.
        if (!painter.end())
            return detail::fail(title, QStringLiteral("printer \"%1\" could not finish the job").arg(name), error);
        const QString cupsFailure = detail::lastCupsFailure();
        if (!cupsFailure.isEmpty())
            return detail::fail(title, QStringLiteral("printer \"%1\": %2").arg(name, cupsFailure), error);
        return true;
    }

    bool printRaw(const QByteArray &bytes, const QString &printerName, const QString &jobTitle,
                  QString *error) override
    {
        const QString title = detail::jobTitleOrDefault(jobTitle);
        const QString name = detail::resolvePrinter(printerName, printerNames(), title, error);
        if (name.isEmpty())
            return false;
        if (!detail::checkRawBytes(bytes, name, title, error))
            return false;
        QString reason;
        if (!detail::sendRawJob(name, bytes, title, &reason))
            return detail::fail(title, reason, error);
        return true;
    }
};

} // namespace

ReportPrinter &systemPrinter()
{
    static SystemPrinter printer;
    return printer;
}

} // namespace tallyhost::printing
