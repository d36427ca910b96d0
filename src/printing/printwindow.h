#pragma once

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
    QString printerKey = {};        // section "Printer" key of the direct print
    QString preselectionKey = {};   // the key Load preselects; empty: printerKey
    QString caption = QStringLiteral("Wardhaven");
    bool guardedButtons = false;    // nothing preselected; Cetak needs a printer and a filled report
    bool perUserPrinter = false;    // Load preselects the printer kept per user
    bool rememberPerUserPrinter = false; // Cetak keeps the chosen printer per user
    bool ownConnection = false;     // Load holds the database connection while it lists the printers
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

    // The window's controls, named as the documents name them.
    QComboBox *cboPrinter() const { return m_cboPrinter; }
    QPushButton *cmdCetak() const { return m_cmdCetak; }
    QPushButton *cmdOption() const { return m_cmdOption; }
    report::ReportViewer *CRViewer1() const { return m_viewer; }
    QLineEdit *txtNamaFormPengirim() const { return m_txtNamaFormPengirim; }

    // Creates a report of the design for this print; the window keeps it. Several designs of one
    // window print in turn, in the order they were added. Throws when the design cannot be loaded.
    report::Report &addReport(const QString &designName);
    QList<report::Report *> reports() const;
    // Which of the window's reports Cetak and Option act on (documents with two report kinds set the
    // one they filled; by default every report).
    void setActiveReports(const QList<report::Report *> &reports);

    // View exactly "false": prints on the printer of the document's key and unloads the window;
    // anything else fills the viewer and shows the window. A direct print that reaches no printer
    // throws AppError after the window is unloaded.
    void present(const QString &view);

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

    WindowSpec m_spec;
    QComboBox *m_cboPrinter = nullptr;
    QPushButton *m_cmdCetak = nullptr;
    QPushButton *m_cmdOption = nullptr;
    report::ReportViewer *m_viewer = nullptr;
    QLineEdit *m_txtNamaFormPengirim = nullptr;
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

// How a print function that traps its errors ends: a box with the error number, a blank and the
// description (OK only, no icon, the application's title), and the failure reported to the request
// being dispatched so its reply says so. Print functions without a trap let the error go to their
// dispatcher instead.
void showPrintError(const std::exception &error);

// The one global instance of a window class. Every print makes a new window and makes it the
// current one; an earlier preview stays open with its own reports. Unloading a window clears the
// instance whichever window it refers to then.
template <class Window>
class GlobalInstance {
public:
    static Window *current() { return pointer().data(); }

    // A new window of the class for one print: the current one until it unloads or the next print.
    static Window *renew()
    {
        auto *window = new Window();
        pointer() = window;
        QObject::connect(window, &PrintWindow::unloaded, [] { pointer().clear(); });
        return window;
    }

private:
    static QPointer<Window> &pointer()
    {
        static QPointer<Window> instance;
        return instance;
    }
};

// Holds the window of one print until it is presented: a print function that fails on the way
// leaves no window behind, shown or hidden.
template <class Window>
class PrintScope {
public:
    PrintScope() : m_window(GlobalInstance<Window>::renew()) {}
    ~PrintScope()
    {
        if (m_window && !m_presented)
            m_window->deleteLater();
    }
    PrintScope(const PrintScope &) = delete;
    PrintScope &operator=(const PrintScope &) = delete;

    Window *operator->() const { return m_window; }
    Window &window() const { return *m_window; }

    void present(const QString &view)
    {
        m_presented = true;
        m_window->present(view);
    }

private:
    QPointer<Window> m_window;
    bool m_presented = false;
};

} // namespace tallyhost::printing
