#include "printing/printwindow.h"

#include "buildinfo.h"
#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/apperror.h"
#include "printing/dispatcher.h"
#include "printing/reportprint.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/screenfit.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <optional>

namespace tallyhost::printing {

namespace {

const QString kSettingsFile = QStringLiteral("Setting.ini");
const QString kPrinterSection = QStringLiteral("Printer");

// The printer a user last chose in the windows that remember it, kept in the user's own settings.
QSettings perUserStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KESTO"));
}

const QString kPerUserKey = QStringLiteral("SettingPrinter/cboPrinter");

} // namespace

PrintWindow::PrintWindow(WindowSpec spec, QWidget *parent)
    : QWidget(parent), m_spec(std::move(spec))
{
    setObjectName(m_spec.name);
    setWindowTitle(m_spec.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 760);
}

void PrintWindow::makeControls() const
{
    if (m_viewer)
        return;
    auto *self = const_cast<PrintWindow *>(this);
    m_cmdOption = new QPushButton(QStringLiteral("Option"), self);
    m_cmdOption->setObjectName(QStringLiteral("cmdOption"));
    m_cmdCetak = new QPushButton(QStringLiteral("Cetak"), self);
    m_cmdCetak->setObjectName(QStringLiteral("cmdCetak"));
    m_cboPrinter = new QComboBox(self);
    m_cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    m_cboPrinter->setEditable(true);
    m_cboPrinter->setMinimumContentsLength(28);
    m_viewer = new report::ReportViewer(self);
    m_viewer->setObjectName(QStringLiteral("CRViewer1"));
    m_txtNamaFormPengirim = new QLineEdit(self);
    m_txtNamaFormPengirim->setObjectName(QStringLiteral("txtNamaFormPengirim"));
    m_txtNamaFormPengirim->hide();

    // The box and both buttons share the top row; the viewer takes the rest of the window.
    auto *bar = new QWidget(self);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(m_cboPrinter, 1);
    row->addWidget(m_cmdCetak);
    row->addWidget(m_cmdOption);
    auto *column = new QVBoxLayout(self);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(m_viewer, 1);

    connect(m_cmdCetak, &QPushButton::clicked, self, &PrintWindow::cmdCetakClick);
    connect(m_cmdOption, &QPushButton::clicked, self, &PrintWindow::cmdOptionClick);
    if (m_spec.viewerOnly) {
        // The printer box and the buttons stay the window's (Cetak prints as ever); the user sees the
        // viewer and prints with its own button.
        bar->hide();
        m_viewer->setPrintAction([self](QString *error) {
            self->cmdCetakClick();
            if (error)
                error->clear();
            return true;
        });
    }
}

PrintWindow::~PrintWindow() = default;

report::Report &PrintWindow::addReport(const QString &designName)
{
    m_reports.push_back(report::Report::fromDesign(designName));
    report::Report &report = *m_reports.back();
    setLetterhead(report);
    m_active << &report;
    return report;
}

dispatch::PlainError noPrinterFor(const QString &printerKey)
{
    return dispatch::PlainError(AppError::InvalidArgument,
                                QStringLiteral("no printer is configured for key \"%1\" in Setting.ini, section [Printer]").arg(printerKey));
}

void showPrintError(const std::exception &error)
{
    const auto *app = dynamic_cast<const AppError *>(&error);
    const QString description = app ? app->description() : QString::fromUtf8(error.what());
    // The reply learns the failure as the dispatcher would (a printer key named stays named).
    dispatch::reportFailure(error);
    dialogs::message(QStringLiteral("%1 %2").arg(app ? app->number() : 0).arg(description));
}

void setLetterhead(report::Report &report)
{
    // Every design can print the hospital's letterhead and the build tag as {?ProfileNamaLengkap},
    // {?BuildTag} and so on, without its print function setting them one by one.
    const HospitalProfile &p = Koneksi::profile();
    const std::pair<const char *, QString> texts[] = {
        {"ProfileNamaExternal", p.ProfileNamaExternal}, {"ProfileNamaLengkap", p.ProfileNamaLengkap},
        {"ProfileNamaPemerintahan", p.ProfileNamaPemerintahan}, {"ProfileAlamat", p.ProfileAlamat},
        {"ProfileTelp", p.ProfileTelp}, {"ProfileFax", p.ProfileFax}, {"ProfileWebsite", p.ProfileWebsite},
        {"ProfileKodePos", p.ProfileKodePos}, {"ProfileEmail", p.ProfileEmail}, {"ProfileKota", p.ProfileKota},
        {"ProfileAlamatLengkap", p.ProfileAlamatLengkap}, {"BuildTag", QStringLiteral(TALLYHOST_BUILD_TAG)},
    };
    for (const auto &[name, text] : texts)
        report.setParameterValue(QString::fromLatin1(name), text);
}

QList<report::Report *> PrintWindow::reports() const
{
    QList<report::Report *> all;
    for (const auto &r : m_reports)
        all << r.get();
    return all;
}

void PrintWindow::setActiveReports(const QList<report::Report *> &reports)
{
    m_active = reports;
}

QString PrintWindow::configuredPrinter() const
{
    return SavetoFile::ReadIni(kSettingsFile, kPrinterSection, m_spec.printerKey);
}

QString PrintWindow::preselectedPrinter() const
{
    if (m_spec.perUserPrinter)
        return perUserStore().value(kPerUserKey).toString();
    const QString key = m_spec.preselectionKey.isEmpty() ? m_spec.printerKey : m_spec.preselectionKey;
    return SavetoFile::ReadIni(kSettingsFile, kPrinterSection, key);
}

void PrintWindow::Load()
{
    std::optional<Koneksi::ConnectionScope> connection;
    if (m_spec.ownConnection)
        connection.emplace();
    makeControls();
    m_cboPrinter->clear();
    m_cboPrinter->addItems(installedPrinters());
    // The configured name shows even when no such printer is installed, so the user sees what the
    // settings say; an empty key leaves the box empty, or with the viewer alone the default printer.
    QString preselected = m_spec.guardedButtons && !m_spec.perUserPrinter ? QString() : preselectedPrinter();
    if (preselected.isEmpty() && m_spec.viewerOnly)
        preselected = defaultPrinter();
    m_cboPrinter->setEditText(preselected);
    m_loaded = true;
}

void PrintWindow::present(const QString &view, int jobs)
{
    m_filledByPrint = true;
    // Where no one can see a preview, no one can print from it or close it either: it would hold its
    // pages until the service ends. It fails at once, before its pages are made.
    if (view != QLatin1String("false") && dialogs::withoutScreen()) {
        emit unloaded();
        throw AppError(AppError::InvalidArgument,
                       QStringLiteral("no preview can be shown: the service runs without a screen"));
    }
    QString error;
    for (report::Report *r : std::as_const(m_active)) {
        if (!r->fill(&error))
            throw AppError(AppError::InvalidArgument, error);
    }
    if (view == QLatin1String("false")) {
        // The window is never shown: print, unload, then tell the caller when nothing reached a printer.
        QString printer = configuredPrinter();
        if (printer.isEmpty() && m_spec.defaultPrinterFallback)
            printer = currentPrinter(m_spec.printerKey);
        if (printer.isEmpty()) {
            emit unloaded();
            throw noPrinterFor(m_spec.printerKey);
        }
        bool printed = true;
        for (int job = 0; job < jobs; ++job)
            for (report::Report *r : std::as_const(m_active))
                printed = printOut(*r, printer, m_spec.directPrint, &error) && printed;
        emit unloaded();
        if (!printed)
            throw AppError(AppError::InvalidArgument, error);
        return;
    }
    Load();
    m_viewer->setReportSource(m_active.value(0));
    m_viewer->viewReport();
    m_viewer->setZoom(1);
    // A preview opens as large as its screen allows, so a cashier reads a landscape page at once;
    // the windows that open maximised keep doing so (their restored size stays the window's own).
    if (m_spec.viewerOnly || m_spec.maximized)
        showMaximized();
    else
        screenfit::showFillingScreen(*this);
    raise();
}

void PrintWindow::cmdCetakClick()
{
    const PrintServerWait printServer; // every report of the click waits on the print server together
    const QString printer = m_cboPrinter->currentText();
    // Every window asks for a printer the same way, in the desk's language; why a print failed goes
    // to tallyhost.log, the box only says what the user can act on.
    if (printer.isEmpty()) {
        dialogs::message(QStringLiteral("Printer belum dipilih"), QStringLiteral(".: Information"),
                         dialogs::Icon::Information);
        return;
    }
    if (m_spec.guardedButtons) {
        if (!m_filledByPrint)
            return;
        m_rememberedPrinter = printer;
    }
    QString error;
    for (report::Report *r : std::as_const(m_active)) {
        if (!printOut(*r, printer, {}, &error)) {
            // A stopped print server lists no printer: the box names it, not a printer gone missing.
            const QString text = !printServerReachable()
                ? QStringLiteral("Layanan pencetakan di komputer ini tidak dapat dihubungi: dokumen tidak dicetak di printer \"%1\".").arg(printer)
                : isInstalled(printer)
                ? QStringLiteral("Dokumen tidak dapat dicetak di printer \"%1\".").arg(printer)
                : QStringLiteral("Printer \"%1\" tidak ditemukan di komputer ini.").arg(printer);
            dialogs::message(text, QString(), dialogs::Icon::Warning, dialogs::Buttons::Ok, this);
            return;
        }
    }
    if (m_spec.rememberPerUserPrinter) {
        QSettings store = perUserStore();
        store.setValue(kPerUserKey, printer);
    }
}

void PrintWindow::cmdOptionClick()
{
    const PrintServerWait printServer; // what every report's set-up asks the print server waits together
    if (!m_spec.optionRefreshesOnly && (!m_spec.guardedButtons || m_filledByPrint)) {
        for (report::Report *r : std::as_const(m_active))
            printerSetup(*r, m_cboPrinter->currentText(), this);
    }
    m_viewer->refresh();
}

namespace windows {

namespace {

QHash<QString, QPointer<PrintWindow>> &instances()
{
    static QHash<QString, QPointer<PrintWindow>> byName;
    return byName;
}

} // namespace

PrintWindow *renew(const WindowSpec &spec)
{
    auto *window = new PrintWindow(spec);
    instances()[spec.name] = window;
    QObject::connect(window, &PrintWindow::unloaded, [name = spec.name] { instances().remove(name); });
    return window;
}

PrintWindow *current(const QString &name)
{
    return instances().value(name).data();
}

} // namespace windows

PrintScope::PrintScope(const WindowSpec &spec) : m_window(windows::renew(spec)) {}

PrintScope::~PrintScope()
{
    // A window its print never showed (a direct print, or one that failed) goes with its rows and
    // pages now, before the reply is out: requests served in the same turn of the event loop must
    // not find the memory of every print before them still held.
    if (m_window && !m_window->isVisible())
        delete m_window.data();
}

void PrintScope::present(const QString &view, int jobs)
{
    m_window->present(view, jobs);
}

void PrintWindow::closeEvent(QCloseEvent *event)
{
    emit unloaded();
    QWidget::closeEvent(event);
}

} // namespace tallyhost::printing
