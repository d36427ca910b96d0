#pragma once

#include "printing/dispatcher.h"
#include "printing/reportprint.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tallyhost::report {
class Report;
class ReportViewer;
} // namespace tallyhost::report

namespace tallyhost::printing {

// What a document's window states beyond its queries and bindings: its printer keys and the ways it
// departs from the common window.
struct WindowSpec {
    QString name = {};              // the window's name ("frmCRCetakBilling"): its one instance is kept by it
    QString printerKey = {};        // section "Printer" key of the direct print
    QString preselectionKey = {};   // the key Load preselects; empty: printerKey
    QString caption = QStringLiteral("Wardhaven");
    bool guardedButtons = false;    // nothing preselected (but the per-user printer); Cetak needs a printer and a filled report
    bool perUserPrinter = false;    // Load preselects the printer kept per user
    bool rememberPerUserPrinter = false; // Cetak keeps the chosen printer per user
    bool ownConnection = false;     // Load holds the database connection while it lists the printers
    bool maximized = false;         // a preview opens maximised
    bool viewerOnly = false;        // the viewer alone, maximised: its own button prints, on the printer
                                    // the key names, else on the default printer
    bool defaultPrinterFallback = false; // a direct print without a printer under its key goes to the
                                         // default printer, with a warning (tickets, labels)
    bool optionRefreshesOnly = false; // Option refreshes the viewer and opens no printer set-up
    PrintRange directPrint = {};    // the copies and pages a direct print sends
};

// The window every printable document has: a printer box, "Cetak" and "Option" buttons and the report
// viewer. A print function fills the window's reports and then presents them: previewed in this
// window (modeless, left to the user) or printed straight away on the document's printer. The window
// owns its reports; closing it unloads it.
class PrintWindow : public QWidget {
    Q_OBJECT
public:
    explicit PrintWindow(WindowSpec spec, QWidget *parent = nullptr);
    ~PrintWindow() override;

    const WindowSpec &spec() const { return m_spec; }

    // The window's controls, named as the documents name them. They are made when first asked for (a
    // direct print, which never shows the window, makes none).
    QComboBox *cboPrinter() const { return makeControls(), m_cboPrinter; }
    QPushButton *cmdCetak() const { return makeControls(), m_cmdCetak; }
    QPushButton *cmdOption() const { return makeControls(), m_cmdOption; }
    report::ReportViewer *CRViewer1() const { return makeControls(), m_viewer; }
    QLineEdit *txtNamaFormPengirim() const { return makeControls(), m_txtNamaFormPengirim; }

    // Creates a report of the design for this print; the window keeps it. Several designs of one
    // window print in turn, in the order they were added. Throws when the design cannot be loaded.
    report::Report &addReport(const QString &designName);
    QList<report::Report *> reports() const;
    // Which of the window's reports Cetak and Option act on (documents with two report kinds set the
    // one they filled; by default every report).
    void setActiveReports(const QList<report::Report *> &reports);

    // View exactly "false": prints on the printer of the document's key and unloads the window (its
    // PrintScope then deletes it); anything else fills the viewer and shows the window. A direct print
    // that reaches no printer throws AppError after the window is unloaded (a PlainError naming the
    // key when none is set).
    // A direct print sends its reports `jobs` times, each time as jobs of their own (0: none).
    void present(const QString &view, int jobs = 1);

    // The printer a direct print would use: the document key's value in section "Printer".
    QString configuredPrinter() const;

    // Lists the installed printers and preselects the configured one.
    void Load();

signals:
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void cmdCetakClick();
    void cmdOptionClick();
    QString preselectedPrinter() const;
    void makeControls() const;

    WindowSpec m_spec;
    mutable QComboBox *m_cboPrinter = nullptr;
    mutable QPushButton *m_cmdCetak = nullptr;
    mutable QPushButton *m_cmdOption = nullptr;
    mutable report::ReportViewer *m_viewer = nullptr;
    mutable QLineEdit *m_txtNamaFormPengirim = nullptr;
    std::vector<std::unique_ptr<report::Report>> m_reports;
    QList<report::Report *> m_active;
    bool m_filledByPrint = false;
    bool m_loaded = false;
    QString m_rememberedPrinter;
};

// Gives a report the hospital profile texts and the build tag as parameters ({?ProfileNamaLengkap},
// {?ProfileAlamatLengkap}, {?BuildTag}, ...), so every design can print the letterhead. addReport
// does this for the reports of a print window.
void setLetterhead(report::Report &report);

// What a direct print raises when no printer is set under its key (missing, or an empty value): the
// key is named, so the desk's IT knows which line of Setting.ini to fill in.
dispatch::PlainError noPrinterFor(const QString &printerKey);

// How a print function that traps its errors ends: a box with the error number, a blank and the
// description (OK only, no icon, the application's title), and the failure reported to the request
// being dispatched so its reply says so. Print functions without a trap let the error go to their
// dispatcher instead.
void showPrintError(const std::exception &error);

// The one instance of each print window, by the window's name. Every print makes a new window and
// makes it the current one; an earlier preview stays open with its own reports. Unloading a window
// clears the instance whichever window of that name it refers to then.
namespace windows {
// A new window for one print: the current one of its name until it unloads or the next print.
PrintWindow *renew(const WindowSpec &spec);
// The current window of that name; null when there is none.
PrintWindow *current(const QString &name);
} // namespace windows

// Holds the window of one print: when the scope ends, a window that is not shown (a direct print, a
// print that failed on the way) is deleted then and there, its reports with it; a preview stays.
class PrintScope {
public:
    explicit PrintScope(const WindowSpec &spec);
    ~PrintScope();
    PrintScope(const PrintScope &) = delete;
    PrintScope &operator=(const PrintScope &) = delete;

    PrintWindow *operator->() const { return m_window; }
    PrintWindow &window() const { return *m_window; }

    void present(const QString &view, int jobs = 1);

private:
    QPointer<PrintWindow> m_window;
};

} // namespace tallyhost::printing
