#pragma once

#include "platform/printer.h"

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <memory>

namespace tallyhost::printing {

// One page as a recording printer kept it.
struct RecordedPage {
    int index = -1;          // 0-based in the document
    QPageLayout layout;      // the page's own paper, orientation and margins
    QStringList texts;       // what the page prints, in reading order
    QStringList layoutFaults; // what prints wrongly on it, when the printer was asked to check
    QImage image;            // the page painted, when the printer was asked to keep images

    // The paper in millimetres, as oriented (a landscape page is wider than high).
    QSizeF sizeMillimetres() const { return layout.fullRect(QPageLayout::Millimeter).size(); }
};

// One job as a recording printer took it.
struct RecordedJob {
    bool raw = false;        // printRaw; else a paged document
    QString printerName;     // the installed spelling of the printer
    QString title;
    int copies = 1;
    int fromPage = 0;        // as requested (1-based; 0 means open)
    int toPage = 0;
    PaperFeed feed;          // the paper source and sides the request chose
    QList<RecordedPage> pages; // the pages one copy prints, in order
    QByteArray bytes;        // a raw job's bytes, exactly

    // Every page's texts, page after page.
    QStringList texts() const;
    // The texts of every page, one per line: handy for a substring check.
    QString text() const;
};

// A printer for tests: while it lives it is the active printer, and it keeps every job instead of
// printing it. It refuses what the system printer refuses (an empty printer name, a name that is not
// installed, a bad copy count or page range), with the same reasons and log lines.
//
// Until setInstalledPrinters() is called it presents no printers and takes a job for any non-empty
// printer name, so a test that only looks at what was printed needs no set-up. Once a list is set, it
// is what print windows list, and a name not in it is refused as on a real system.
class RecordingPrinter final : public ReportPrinter {
public:
    RecordingPrinter();
    explicit RecordingPrinter(const QStringList &installed, const QString &defaultName = QString());
    ~RecordingPrinter() override;
    RecordingPrinter(const RecordingPrinter &) = delete;
    RecordingPrinter &operator=(const RecordingPrinter &) = delete;

    // The printers it presents, in this order; the default one is the first unless named.
    void setInstalledPrinters(const QStringList &names, const QString &defaultName = QString());
    // Takes a job for any non-empty name again and presents no printers.
    void acceptAnyPrinter();

    // Keeps an image of every printed page, at this resolution (0 stops it).
    void setKeepImages(int dotsPerInch = 96);
    // Checks every printed page for texts cut off or printed over another, kept with the page.
    void setCheckLayout(bool check = true);

    // Makes every following job fail with this reason, as a printer that refuses work (empty: work again).
    void setFailure(const QString &reason);

    const QList<RecordedJob> &jobs() const;
    // The last job taken; an empty job (no printer name, no pages) when there is none.
    const RecordedJob &lastJob() const;
    bool hasJobs() const;
    // The reason of the last refused job; empty when none was refused since the last clear().
    QString lastError() const;
    void clear();

    bool print(const PageSource &pages, const PrintRequest &request, QString *error) override;
    bool printRaw(const QByteArray &bytes, const QString &printerName, const QString &jobTitle,
                  QString *error) override;
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost::printing
