#include "platform/printer.h"

#include "platform/cupsclient.h"
#include "platform/diaglog.h"
#include "platform/printcheck.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

namespace tallyhost::printing {

namespace {

ReportPrinter *&installedPrinter()
{
    static ReportPrinter *printer = nullptr;
    return printer;
}

const QString kLogPath = QStringLiteral("printer");

// Through Qt's PDF engine, for a source that does not write PDF itself or whose fonts its writer
// cannot embed. A layout set right before a new page applies to that page.
QByteArray paintedPdf(const PageSource &pages, const QList<int> &order, const QString &title)
{
    constexpr int resolution = 1200;
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(resolution);
    writer.setCreator(QStringLiteral("Tallyhost"));
    writer.setTitle(title);
    QPainter painter;
    for (qsizetype i = 0; i < order.size(); ++i) {
        QPageLayout layout = pages.pageLayout(order[i]);
        layout.setMode(QPageLayout::FullPageMode);
        if (!writer.setPageLayout(layout))
            return {};
        if (i == 0 ? !painter.begin(&writer) : !writer.newPage())
            return {};
        detail::paintInMillimetres(pages, order[i], painter, resolution, resolution);
    }
    painter.end();
    return pdf;
}

bool samePaper(const QPageLayout &a, const QPageLayout &b)
{
    return a.orientation() == b.orientation() && a.pageSize().isEquivalentTo(b.pageSize());
}

} // namespace

QStringList ReportPrinter::printerNames() const
{
    return detail::installedQueues();
}

QString ReportPrinter::defaultPrinterName() const
{
    // Through the service's own client, whose waits on the server are bounded, as Qt would find it.
    return detail::defaultQueue();
}

PrinterFeeds ReportPrinter::feedsOf(const QString &printerName) const
{
    return printerName.isEmpty() ? PrinterFeeds() : detail::queueFeeds(printerName);
}

QPageSize ReportPrinter::paperOf(const QString &printerName) const
{
    return printerName.isEmpty() ? QPageSize() : detail::queuePaper(printerName);
}

ReportPrinter &activePrinter()
{
    ReportPrinter *printer = installedPrinter();
    return printer ? *printer : systemPrinter();
}

void setActivePrinter(ReportPrinter *printer)
{
    installedPrinter() = printer;
}

QStringList installedPrinters()
{
    return activePrinter().printerNames();
}

QString defaultPrinter()
{
    return activePrinter().defaultPrinterName();
}

bool isInstalled(const QString &printerName)
{
    return !printerName.isEmpty() && installedPrinters().contains(printerName, Qt::CaseInsensitive);
}

bool printServerReachable()
{
    return activePrinter().reachesPrintServer();
}

bool printsOnConfigured(const QString &printerName)
{
    if (printerName.isEmpty())
        return false;
    return installedPrinters().contains(printerName, Qt::CaseSensitive) || !printServerReachable();
}

QString currentPrinter(const QString &documentName)
{
    const QString name = defaultPrinter();
    const QString document = documentName.isEmpty() ? QStringLiteral("-") : documentName;
    if (name.isEmpty())
        diaglog::failure(kLogPath, document, QStringLiteral("no printer is configured and there is no default printer"));
    else
        diaglog::note(QStringLiteral("%1 %2: warning: no printer is configured; printing on the default printer \"%3\"")
                          .arg(kLogPath, document, name));
    return name;
}

QImage renderPage(const PageSource &pages, int pageIndex, int dotsPerInch)
{
    if (pageIndex < 0 || pageIndex >= pages.pageCount() || dotsPerInch <= 0)
        return QImage();
    const QSizeF paper = pages.pageLayout(pageIndex).fullRect(QPageLayout::Millimeter).size();
    const QSize pixels(int(std::lround(paper.width() * dotsPerInch / 25.4)),
                       int(std::lround(paper.height() * dotsPerInch / 25.4)));
    if (pixels.isEmpty())
        return QImage();
    QImage image(pixels, QImage::Format_RGB32);
    const int dotsPerMetre = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    detail::paintInMillimetres(pages, pageIndex, painter, dotsPerInch, dotsPerInch);
    return image;
}

QByteArray documentPdf(const PageSource &pages, const QList<int> &pageOrder, const QString &title)
{
    if (pageOrder.isEmpty())
        return {};
    for (int index : pageOrder)
        if (index < 0 || index >= pages.pageCount())
            return {};
    if (QByteArray own = pages.pdfOf(pageOrder, title); !own.isEmpty())
        return own;
    return paintedPdf(pages, pageOrder, title);
}

namespace detail {

QList<QList<int>> paperRuns(const PageSource &pages, const QList<int> &pageOrder)
{
    QList<QList<int>> runs;
    QPageLayout paper;
    for (int index : pageOrder) {
        const QPageLayout layout = pages.pageLayout(index);
        if (runs.isEmpty() || !samePaper(layout, paper)) {
            runs.append(QList<int>());
            paper = layout;
        }
        runs.last().append(index);
    }
    return runs;
}

void logLayoutFaults(const PageSource &pages, const QList<int> &pageOrder, const QString &jobTitle)
{
    for (int index : pageOrder) {
        for (const QString &fault : pages.layoutFaults(index))
            diaglog::failure(kLogPath, jobTitle.isEmpty() ? QStringLiteral("-") : jobTitle,
                             QStringLiteral("printed with a layout fault: %1").arg(fault));
    }
}

bool fail(const QString &jobTitle, const QString &reason, QString *error)
{
    diaglog::failure(kLogPath, jobTitle.isEmpty() ? QStringLiteral("-") : jobTitle, reason);
    if (error)
        *error = reason;
    return false;
}

QString resolvePrinter(const QString &requested, const QStringList &installed, const QString &jobTitle,
                       QString *error, bool serverReached)
{
    if (requested.trimmed().isEmpty()) {
        fail(jobTitle, QStringLiteral("no printer is configured"), error);
        return QString();
    }
    if (!serverReached) {
        fail(jobTitle, QStringLiteral("printer \"%1\": %2").arg(requested, unreachableServerReason()), error);
        return QString();
    }
    for (const QString &name : installed) {
        if (name.compare(requested, Qt::CaseInsensitive) == 0)
            return name;
    }
    fail(jobTitle, QStringLiteral("printer \"%1\" is not installed").arg(requested), error);
    return QString();
}

QList<int> selectPages(int pageCount, const PrintRequest &request, QString *error)
{
    if (request.copies < 1) {
        fail(request.jobTitle, QStringLiteral("invalid copy count %1").arg(request.copies), error);
        return {};
    }
    if (pageCount < 1) {
        fail(request.jobTitle, QStringLiteral("the document has no pages"), error);
        return {};
    }
    // A range open at one end runs to the document's first or last page.
    const int from = request.fromPage > 0 ? request.fromPage : 1;
    const int to = request.toPage > 0 ? std::min(request.toPage, pageCount) : pageCount;
    if (request.fromPage < 0 || request.toPage < 0 || from > pageCount
        || (request.toPage > 0 && request.toPage < from)) {
        fail(request.jobTitle,
             QStringLiteral("page range %1 to %2 is not in the document of %3 pages")
                 .arg(request.fromPage)
                 .arg(request.toPage)
                 .arg(pageCount),
             error);
        return {};
    }
    QList<int> pages;
    for (int page = from; page <= to; ++page)
        pages.append(page - 1);
    return pages;
}

bool checkRawBytes(const QByteArray &bytes, const QString &printerName, const QString &jobTitle, QString *error)
{
    if (!bytes.isEmpty())
        return true;
    return fail(jobTitle, QStringLiteral("there is nothing to send to printer \"%1\"").arg(printerName), error);
}

QString jobTitleOrDefault(const QString &jobTitle)
{
    if (!jobTitle.trimmed().isEmpty())
        return jobTitle;
    const QString application = QCoreApplication::applicationName();
    return application.isEmpty() ? QStringLiteral("Tallyhost") : application;
}

void paintInMillimetres(const PageSource &pages, int pageIndex, QPainter &painter, qreal dotsPerInchX,
                        qreal dotsPerInchY)
{
    painter.save();
    painter.resetTransform();
    painter.scale(dotsPerInchX / 25.4, dotsPerInchY / 25.4);
    pages.paintPage(pageIndex, painter);
    painter.restore();
}

} // namespace detail

} // namespace tallyhost::printing
