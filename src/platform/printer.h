#pragma once

#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <memory>

class QPainter;

namespace tallyhost::printing {

// Anything that can paint itself page by page: a filled report, a text ticket.
class PageSource {
public:
    virtual ~PageSource() = default;
    virtual int pageCount() const = 0;
    // Paper size, orientation and margins of one page (millimetres).
    virtual QPageLayout pageLayout(int pageIndex) const = 0;
    // Paints one page; the painter's coordinates are millimetres from the paper's top-left corner.
    virtual void paintPage(int pageIndex, QPainter &painter) const = 0;
    // The texts printed on one page, in reading order (what a recording printer keeps for checks).
    virtual QStringList pageTexts(int pageIndex) const = 0;
    // What prints wrongly on one page, each said in a line (a text cut off at its box, a text drawn
    // over another), for the checks that ask; empty when the source cannot tell.
    virtual QStringList layoutFaults(int pageIndex) const
    {
        Q_UNUSED(pageIndex);
        return {};
    }
    // These pages, in this order, as one PDF document, when the source writes PDF itself (much faster
    // than painting through a print engine); empty when it does not, and documentPdf paints them.
    virtual QByteArray pdfOf(const QList<int> &pageOrder, const QString &title) const
    {
        Q_UNUSED(pageOrder);
        Q_UNUSED(title);
        return {};
    }
};

// Which sides of the sheet a job prints on; the printer's default unless the printer set-up chose.
enum class Sides { PrinterDefault, OneSided, TwoSidedLongEdge, TwoSidedShortEdge };

// How the printer set-up chose to feed the paper. Empty choices leave the queue's own defaults.
struct PaperFeed {
    QString source;        // the queue's paper source keyword ("tray-2", "manual"); empty: the queue's default
    Sides sides = Sides::PrinterDefault;
    bool operator==(const PaperFeed &) const = default;
};

// What a printer offers its set-up to choose from: its paper sources, whether it prints on both sides
// and its paper sizes.
struct PrinterFeeds {
    QStringList sources;   // paper source keywords ("tray-1", "manual"), the printer's default left out
    bool twoSided = false;
    QList<QPageSize> papers; // its driver's sizes, in the driver's order; empty when it names none
};

struct PrintRequest {
    QString printerName;   // a CUPS queue by name; "winspool" drivers and "Ne00:" ports play no part
    int copies = 1;
    int fromPage = 0;      // 1-based; 0 with toPage 0 prints every page
    int toPage = 0;
    QString jobTitle;
    PaperFeed feed;        // the paper size and orientation are each page's own
};

// All printing goes through one printer: the CUPS one in the service, a recording one in tests.
class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    // Prints without a dialog. False, with the reason in *error, when nothing was printed.
    virtual bool print(const PageSource &pages, const PrintRequest &request, QString *error) = 0;
    // Sends bytes unchanged (ZPL, label commands) to a queue.
    virtual bool printRaw(const QByteArray &bytes, const QString &printerName, const QString &jobTitle,
                          QString *error) = 0;

    // The printers this printer reaches, by device name in the platform's order, and its default one
    // (empty when there is none). The system's unless a printer presents others (a test's list).
    virtual QStringList printerNames() const;
    virtual QString defaultPrinterName() const;
    // What a printer offers the printer set-up, and the paper it prints on when a job names none
    // (invalid when it cannot tell): the system's queue unless a printer presents others.
    virtual PrinterFeeds feedsOf(const QString &printerName) const;
    virtual QPageSize paperOf(const QString &printerName) const;
    // Whether the printer's server can be reached at all; a printer of its own (a test's, a file's)
    // has none to miss.
    virtual bool reachesPrintServer() const { return true; }
};

// Everything done within one scope (a request, a click on "Cetak") waits on the print server together,
// for 20 seconds at most of waiting on it: the list of printers, the default printer, a printer's
// paper, every job. The time the scope spends otherwise (reading the database, filling the report,
// making the PDF, a box waiting for its user) does not count. Once the wait has run out, the print
// server is asked nothing more within the scope, and what needs it fails with "the printing service
// does not answer". A scope begun while another waits (a request served while a box of an earlier one
// is open) has a wait of its own.
class PrintServerWait {
public:
    PrintServerWait();
    ~PrintServerWait();
    PrintServerWait(const PrintServerWait &) = delete;
    PrintServerWait &operator=(const PrintServerWait &) = delete;

    // How many jobs a printer took within the scope so far.
    int jobsPrinted() const;

private:
    int m_index;
};

// The printer every print goes to. Never null: the system printer unless one was installed.
ReportPrinter &activePrinter();
// Installs a printer in place of the system one (tests); nullptr restores the system printer.
void setActivePrinter(ReportPrinter *printer);
// The CUPS printer (PDF jobs with their paper as job options), whichever printer is active.
ReportPrinter &systemPrinter();

// The installed printers by device name, in the platform's order, and the default one (of the active
// printer). A name is installed whatever its case, as CUPS compares queue names.
QStringList installedPrinters();
QString defaultPrinter();
bool isInstalled(const QString &printerName);
// False while the print server cannot be reached (stopped: its socket refused or absent), so no
// printer can be listed or printed on: a failed print then names that cause, not a missing printer.
bool printServerReachable();
// Whether a ticket or label configured for `printerName` prints on it rather than fall back to the
// default printer: it is installed under exactly that name, or the print server cannot be reached to
// tell, when the print fails saying so rather than ask that server for a default printer.
bool printsOnConfigured(const QString &printerName);

// "The current printer" that a ticket or label falls back to: the default printer, with a warning in
// the diagnostic log naming the document. Empty (and logged) when there is no default printer either.
QString currentPrinter(const QString &documentName);

// One page painted on white paper at the given resolution, in the page's own size and orientation.
QImage renderPage(const PageSource &pages, int pageIndex, int dotsPerInch = 96);

// These pages, in this order, as the one PDF document a printer is sent and a saved file holds: the
// source's own PDF when it writes one, else the pages painted through Qt's PDF engine, each in its
// own paper and orientation. Empty when there is no page or the PDF cannot be made.
QByteArray documentPdf(const PageSource &pages, const QList<int> &pageOrder, const QString &title);

} // namespace tallyhost::printing
