#include "fileprinter.h"

#include "platform/printcheck.h"
#include "platform/replacefile.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QSet>
#include <utility>

namespace tallyhost::samples {

namespace {

bool failWith(const QString &reason, QString *error)
{
    if (error)
        *error = reason;
    return false;
}

// A file name made of letters, digits, "_" and "-" only: a title or tag never leaves the folder.
QString fileNameOf(const QString &text)
{
    QString name;
    for (const QChar c : text)
        name += (c.isLetterOrNumber() && c.unicode() < 0x80) || c == u'_' || c == u'-' ? c : QChar(u'_');
    return name.isEmpty() ? QStringLiteral("job") : name;
}

// Build products, remade by the next run: written whole, without waiting for the disk.
constexpr files::ReplaceOptions kOutput{.synced = false};

// The document a printer would be sent for these pages, byte for byte.
bool writePdf(const printing::PageSource &pages, const QList<int> &order, const QString &title,
              const QString &fileName, QString *error)
{
    const QByteArray pdf = printing::documentPdf(pages, order, title);
    if (pdf.isEmpty())
        return failWith(QStringLiteral("%1: the PDF cannot be made").arg(fileName), error);
    return files::replaceFile(fileName, pdf, error, kOutput);
}

// page-001.png ... in a folder of their own; pages of an earlier run of the same name go first.
bool writePngs(const printing::PageSource &pages, const QList<int> &order, int dotsPerInch, const QString &folder,
               QString *error)
{
    QDir dir(folder);
    if ((dir.exists() && !dir.removeRecursively()) || !QDir().mkpath(folder))
        return failWith(QStringLiteral("%1: the folder cannot be made").arg(folder), error);
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QString name = dir.filePath(QStringLiteral("page-%1.png").arg(i + 1, 3, 10, QLatin1Char('0')));
        const QImage image = printing::renderPage(pages, order[i], dotsPerInch);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&buffer, "PNG"))
            return failWith(QStringLiteral("%1: the page cannot be drawn").arg(name), error);
        if (!files::replaceFile(name, png, error, kOutput))
            return false;
    }
    return true;
}

} // namespace

struct FilePrinter::Private {
    QDir folder;
    int dotsPerInch = 96;
    QString tag;
    QSet<QString> used;
    QList<WrittenJob> written;

    QString nameFor(const QString &title)
    {
        const QString base = fileNameOf(tag.isEmpty() ? title : title + u'-' + tag);
        QString name = base;
        for (int n = 2; used.contains(name); ++n)
            name = base + u'-' + QString::number(n);
        used.insert(name);
        return name;
    }
};

FilePrinter::FilePrinter(const QString &folder, int dotsPerInch) : d(std::make_unique<Private>())
{
    d->folder = QDir(folder);
    d->dotsPerInch = dotsPerInch;
    printing::setActivePrinter(this);
}

FilePrinter::~FilePrinter()
{
    if (&printing::activePrinter() == this)
        printing::setActivePrinter(nullptr);
}

QString FilePrinter::printerName()
{
    return QStringLiteral("Samples");
}

void FilePrinter::setTag(const QString &tag)
{
    d->tag = tag;
}

QList<WrittenJob> FilePrinter::takeWritten()
{
    return std::exchange(d->written, {});
}

bool FilePrinter::print(const printing::PageSource &pages, const printing::PrintRequest &request, QString *error)
{
    const QString title = printing::detail::jobTitleOrDefault(request.jobTitle);
    if (printing::detail::resolvePrinter(request.printerName, printerNames(), title, error).isEmpty())
        return false;
    QString reason;
    const QList<int> order = printing::detail::selectPages(pages.pageCount(), request, &reason);
    if (order.isEmpty())
        return failWith(reason, error);
    // One copy of what the system printer sends: a job for each run of pages of one paper.
    for (const QList<int> &run : printing::detail::paperRuns(pages, order)) {
        WrittenJob job;
        job.design = title;
        job.name = d->nameFor(title);
        job.file = d->folder.filePath(job.name + QStringLiteral(".pdf"));
        job.pageFolder = d->folder.filePath(job.name);
        job.pages = int(run.size());
        QList<int> checked;
        for (int index : run)
            if (!checked.contains(index)) {
                checked << index;
                job.layoutFaults << pages.layoutFaults(index);
            }
        if (!writePdf(pages, run, title, job.file, &reason) ||
            !writePngs(pages, run, d->dotsPerInch, job.pageFolder, &reason))
            return printing::detail::fail(title, reason, error);
        d->written.append(job);
    }
    return true;
}

bool FilePrinter::printRaw(const QByteArray &bytes, const QString &printerName, const QString &jobTitle,
                           QString *error)
{
    const QString title = printing::detail::jobTitleOrDefault(jobTitle);
    if (printing::detail::resolvePrinter(printerName, printerNames(), title, error).isEmpty() ||
        !printing::detail::checkRawBytes(bytes, printerName, title, error))
        return false;
    WrittenJob job;
    job.design = title;
    job.name = d->nameFor(title);
    job.file = d->folder.filePath(job.name + QStringLiteral(".raw"));
    QString reason;
    if (!files::replaceFile(job.file, bytes, &reason, kOutput))
        return printing::detail::fail(title, reason, error);
    d->written.append(job);
    return true;
}

QStringList FilePrinter::printerNames() const
{
    return {printerName()};
}

QString FilePrinter::defaultPrinterName() const
{
    return printerName();
}

} // namespace tallyhost::samples
