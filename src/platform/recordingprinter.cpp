#include "platform/recordingprinter.h"

#include "platform/cupsclient.h"
#include "platform/printcheck.h"

#include <algorithm>

namespace tallyhost::printing {

QStringList RecordedJob::texts() const
{
    QStringList all;
    for (const RecordedPage &page : pages)
        all += page.texts;
    return all;
}

QString RecordedJob::text() const
{
    return texts().join(QLatin1Char('\n'));
}

struct RecordingPrinter::Private {
    ReportPrinter *previous = nullptr;
    bool anyPrinter = true;
    QStringList installed;
    QString defaultName;
    int imageDotsPerInch = 0;
    bool checkLayout = false;
    QString failure;
    QList<RecordedJob> jobs;
    QString lastError;

    // The printer a job goes to, or empty when it is refused (the reason logged and kept).
    QString accept(const QString &requested, const QString &title, QString *error)
    {
        QString reason;
        QString name;
        if (anyPrinter && !requested.trimmed().isEmpty())
            name = requested;
        else
            name = detail::resolvePrinter(requested, installed, title, &reason);
        if (!name.isEmpty() && !failure.isEmpty()) {
            detail::fail(title, failure, &reason);
            name.clear();
        }
        if (name.isEmpty())
            refused(reason, error);
        return name;
    }

    bool refused(const QString &reason, QString *error)
    {
        lastError = reason;
        if (error)
            *error = reason;
        return false;
    }
};

RecordingPrinter::RecordingPrinter() : d(std::make_unique<Private>())
{
    // The system printer stands for "none installed", so it is restored as such.
    ReportPrinter *current = &activePrinter();
    d->previous = current == &systemPrinter() ? nullptr : current;
    setActivePrinter(this);
}

RecordingPrinter::RecordingPrinter(const QStringList &installed, const QString &defaultName) : RecordingPrinter()
{
    setInstalledPrinters(installed, defaultName);
}

RecordingPrinter::~RecordingPrinter()
{
    if (&activePrinter() == this)
        setActivePrinter(d->previous);
}

void RecordingPrinter::setInstalledPrinters(const QStringList &names, const QString &defaultName)
{
    d->anyPrinter = false;
    d->installed = names;
    d->defaultName = defaultName.isEmpty() ? names.value(0) : defaultName;
}

void RecordingPrinter::acceptAnyPrinter()
{
    d->anyPrinter = true;
    d->installed.clear();
    d->defaultName.clear();
}

void RecordingPrinter::setKeepImages(int dotsPerInch)
{
    d->imageDotsPerInch = std::max(0, dotsPerInch);
}

void RecordingPrinter::setCheckLayout(bool check)
{
    d->checkLayout = check;
}

void RecordingPrinter::setFailure(const QString &reason)
{
    d->failure = reason;
}

const QList<RecordedJob> &RecordingPrinter::jobs() const
{
    return d->jobs;
}

const RecordedJob &RecordingPrinter::lastJob() const
{
    static const RecordedJob none;
    return d->jobs.isEmpty() ? none : d->jobs.last();
}

bool RecordingPrinter::hasJobs() const
{
    return !d->jobs.isEmpty();
}

QString RecordingPrinter::lastError() const
{
    return d->lastError;
}

void RecordingPrinter::clear()
{
    d->jobs.clear();
    d->lastError.clear();
}

bool RecordingPrinter::print(const PageSource &pages, const PrintRequest &request, QString *error)
{
    const QString title = detail::jobTitleOrDefault(request.jobTitle);
    const QString name = d->accept(request.printerName, title, error);
    if (name.isEmpty())
        return false;
    QString reason;
    const QList<int> order = detail::selectPages(pages.pageCount(), request, &reason);
    if (order.isEmpty())
        return d->refused(reason, error);
    RecordedJob job;
    job.printerName = name;
    job.title = title;
    job.copies = request.copies;
    job.fromPage = request.fromPage;
    job.toPage = request.toPage;
    job.feed = request.feed;
    for (int index : order) {
        RecordedPage page;
        page.index = index;
        page.layout = pages.pageLayout(index);
        page.texts = pages.pageTexts(index);
        if (d->checkLayout)
            page.layoutFaults = pages.layoutFaults(index);
        if (d->imageDotsPerInch > 0)
            page.image = renderPage(pages, index, d->imageDotsPerInch);
        job.pages.append(page);
    }
    d->jobs.append(job);
    detail::notePrintedJob();
    return true;
}

bool RecordingPrinter::printRaw(const QByteArray &bytes, const QString &printerName, const QString &jobTitle,
                                QString *error)
{
    const QString title = detail::jobTitleOrDefault(jobTitle);
    const QString name = d->accept(printerName, title, error);
    if (name.isEmpty())
        return false;
    QString reason;
    if (!detail::checkRawBytes(bytes, name, title, &reason))
        return d->refused(reason, error);
    RecordedJob job;
    job.raw = true;
    job.printerName = name;
    job.title = title;
    job.bytes = bytes;
    d->jobs.append(job);
    detail::notePrintedJob();
    return true;
}

QStringList RecordingPrinter::printerNames() const
{
    return d->installed;
}

QString RecordingPrinter::defaultPrinterName() const
{
    return d->defaultName;
}

} // namespace tallyhost::printing
