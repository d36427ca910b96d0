#include "fileprinter.h"

#include "platform/printcheck.h"

#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSet>
#include <utility>

namespace tallyhost::samples {

namespace {

constexpr int kPdfResolution = 1200;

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

// Every page in its own paper and orientation, painted from the paper's corner in millimetres.
bool writePdf(const printing::PageSource &pages, const QList<int> &order, const QString &title,
              const QString &fileName, QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return failWith(QStringLiteral("%1: %2").arg(fileName, file.errorString()), error);
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("Tallyhost"));
        writer.setTitle(title);
        QPainter painter;
        for (qsizetype i = 0; i < order.size(); ++i) {
            QPageLayout layout = pages.pageLayout(order[i]);
            layout.setMode(QPageLayout::FullPageMode);
            // A layout set right before a new page applies to that page.
            if (!writer.setPageLayout(layout)) {
                file.cancelWriting();
                return failWith(QStringLiteral("%1: page %2 has a layout the PDF cannot take").arg(fileName).arg(order[i] + 1), error);
            }
            if (i == 0) {
                if (!painter.begin(&writer)) {
                    file.cancelWriting();
                    return failWith(QStringLiteral("%1: the PDF cannot be started").arg(fileName), error);
                }
            } else {
                writer.newPage();
            }
            printing::detail::paintInMillimetres(pages, order[i], painter, writer.resolution(), writer.resolution());
        }
        painter.end();
    }
    if (!file.commit())
        return failWith(QStringLiteral("%1: %2").arg(fileName, file.errorString()), error);
    return true;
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
        QSaveFile file(name);
        if (image.isNull() || !file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
            return failWith(QStringLiteral("%1: the page cannot be written").arg(name), error);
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
    WrittenJob job;
    job.design = title;
    job.name = d->nameFor(title);
    job.file = d->folder.filePath(job.name + QStringLiteral(".pdf"));
    job.pageFolder = d->folder.filePath(job.name);
    job.pages = int(order.size());
    QList<int> checked;
    for (int index : order)
        if (!checked.contains(index)) {
            checked << index;
            job.layoutFaults << pages.layoutFaults(index);
        }
    if (!writePdf(pages, order, title, job.file, &reason) ||
        !writePngs(pages, order, d->dotsPerInch, job.pageFolder, &reason))
        return printing::detail::fail(title, reason, error);
    d->written.append(job);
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
    QSaveFile file(job.file);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return printing::detail::fail(title, QStringLiteral("%1: %2").arg(job.file, file.errorString()), error);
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
