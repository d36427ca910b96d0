// The print-window template: the view flag, the printer box and its preselection, the buttons, the
// page set-up, the window's life, and a window that holds the connection while it lists printers.
#include "eventloop.h"
#include "printenvironment.h"
#include "stoppedprintserver.h"

#include "core/koneksi.h"
#include "platform/apperror.h"
#include "platform/dialogs.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "printing/printwindow.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QScreen>
#include <QDir>
#include <QScrollArea>
#include <QPageSize>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <optional>

using namespace tallyhost;
using namespace tallyhost::test;
using printing::PrintWindow;
using printing::WindowSpec;

namespace {

const QString kKey = QStringLiteral("Tiket");

WindowSpec windowSpec(void (*change)(WindowSpec &) = nullptr)
{
    WindowSpec s;
    s.name = QStringLiteral("frmTiket");
    s.printerKey = kKey;
    if (change)
        change(s);
    return s;
}

void fillTicket(PrintWindow &window, const QString &line)
{
    window.addReport(QStringLiteral("ttWindow")).setRows(RowSet({QStringLiteral("baris")}, {{line}}));
}

// A print function the way documents write theirs.
void printTicket(const QString &view, const QString &line = QStringLiteral("Tiket antrian 7"))
{
    printing::PrintScope window(windowSpec());
    fillTicket(window.window(), line);
    window.present(view);
}

class PrintWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString reason;
        ASSERT_TRUE(env.ready(&reason)) << reason.toStdString();
        report::setDesignFolders({qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/tests/printing/designs")});
        env.printer().setInstalledPrinters({QStringLiteral("Loket-1"), QStringLiteral("Loket-2")});
        PrintEnvironment::setPrinterKey(kKey, QStringLiteral("Loket-2"));
    }

    printing::RecordingPrinter &printer() { return env.printer(); }

    PrintEnvironment env;
};

// Stands for the printer collection and notes whether the database connection was open while a
// window listed the printers.
class ObservingPrinter : public printing::ReportPrinter {
public:
    ObservingPrinter() { printing::setActivePrinter(this); }
    ~ObservingPrinter() override { printing::setActivePrinter(nullptr); }
    bool print(const printing::PageSource &, const printing::PrintRequest &, QString *) override { return true; }
    bool printRaw(const QByteArray &, const QString &, const QString &, QString *) override { return true; }
    QStringList printerNames() const override
    {
        openWhileListing = Koneksi::isOpen();
        return {QStringLiteral("Loket-1")};
    }
    mutable std::optional<bool> openWhileListing;
};

} // namespace

TEST_F(PrintWindowTest, OnlyAViewOfExactlyFalsePrintsDirectly)
{
    struct Case {
        const char *view;
        bool direct;
    };
    const Case cases[] = {{"false", true}, {"False", false}, {"FALSE", false}, {"false ", false},
                          {" false", false}, {"", false}, {"true", false}, {"0", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.view);
        printer().clear();
        printTicket(QString::fromUtf8(c.view));
        settle();
        const QList<PrintWindow *> windows = printWindows(QStringLiteral("frmTiket"));
        if (c.direct) {
            ASSERT_EQ(printer().jobs().size(), 1);
            EXPECT_EQ(printer().lastJob().printerName, QStringLiteral("Loket-2"));
            EXPECT_TRUE(printer().lastJob().texts().contains(QStringLiteral("Tiket antrian 7")));
            // A direct print leaves no window behind, shown or hidden.
            EXPECT_TRUE(windows.isEmpty());
            EXPECT_EQ(printing::windows::current(QStringLiteral("frmTiket")), nullptr);
        } else {
            EXPECT_FALSE(printer().hasJobs());
            ASSERT_EQ(windows.size(), 1);
            EXPECT_TRUE(windows.first()->isVisible());
            EXPECT_EQ(windows.first()->CRViewer1()->reportSource(), windows.first()->reports().value(0));
            EXPECT_EQ(windows.first()->CRViewer1()->zoom(), 1);
            delete windows.first();
        }
    }
}

TEST_F(PrintWindowTest, ADirectPrintMakesNoneOfTheControlsOfTheWindowItNeverShows)
{
    QPointer<PrintWindow> direct;
    std::optional<bool> childless;
    {
        printing::PrintScope window(windowSpec());
        fillTicket(window.window(), QStringLiteral("Tiket antrian 8"));
        direct = &window.window();
        QObject::connect(direct, &PrintWindow::unloaded, [&] { childless = direct->findChildren<QWidget *>().isEmpty(); });
        window.present(QStringLiteral("false"));
        EXPECT_TRUE(direct); // unloaded, deleted with its scope
    }
    ASSERT_EQ(printer().jobs().size(), 1);
    ASSERT_TRUE(childless.has_value());
    EXPECT_TRUE(*childless);
    // Gone with the print, before the event loop comes round: the next request of the same turn
    // finds none of its reports or pages.
    EXPECT_FALSE(direct);

    printTicket(QString());
    const QList<PrintWindow *> previews = printWindows(QStringLiteral("frmTiket"));
    ASSERT_EQ(previews.size(), 1);
    EXPECT_NE(previews.first()->findChild<QComboBox *>(QStringLiteral("cboPrinter")), nullptr);
    EXPECT_NE(previews.first()->findChild<report::ReportViewer *>(QStringLiteral("CRViewer1")), nullptr);
    delete previews.first();
}

TEST_F(PrintWindowTest, TheBoxListsTheInstalledPrintersAndShowsTheConfiguredNameAsWritten)
{
    struct Case {
        const char *name;
        void (*change)(WindowSpec &);
        const char *configured; // nullptr: the key is missing
        const char *shown;
    };
    const Case cases[] = {
        {"installed", nullptr, "Loket-1", "Loket-1"},
        {"configured, not installed", nullptr, "Loket-Lama", "Loket-Lama"},
        {"key missing", nullptr, nullptr, ""},
        {"preselection from another key", [](WindowSpec &s) { s.preselectionKey = QStringLiteral("TiketLain"); },
         "Loket-2", "Loket-1"},
        {"guarded buttons preselect nothing", [](WindowSpec &s) { s.guardedButtons = true; }, "Loket-1", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(env.folder() + QStringLiteral("/Setting.ini"));
        if (c.configured)
            PrintEnvironment::setPrinterKey(kKey, QString::fromUtf8(c.configured));
        PrintEnvironment::setPrinterKey(QStringLiteral("TiketLain"), QStringLiteral("Loket-1"));
        PrintWindow window(windowSpec(c.change));
        window.Load();
        QStringList listed;
        for (int i = 0; i < window.cboPrinter()->count(); ++i)
            listed << window.cboPrinter()->itemText(i);
        EXPECT_EQ(listed, (QStringList{"Loket-1", "Loket-2"}));
        EXPECT_EQ(window.cboPrinter()->currentText(), QString::fromUtf8(c.shown));
    }
}

TEST_F(PrintWindowTest, GuardedButtonsWantAPrinterAndAReportOfTheirPrint)
{
    auto *window = new PrintWindow(windowSpec([](WindowSpec &s) { s.guardedButtons = true; }));
    fillTicket(*window, QStringLiteral("Tiket terjaga"));
    window->Load();
    int setups = 0;
    dialogs::setPrinterSetupResponder([&](dialogs::PrinterSetup &) { return ++setups, true; });

    // Not yet filled by a print: Cetak and Option do nothing.
    window->cboPrinter()->setEditText(QStringLiteral("Loket-1"));
    window->cmdCetak()->click();
    window->cmdOption()->click();
    EXPECT_FALSE(printer().hasJobs());
    EXPECT_EQ(setups, 0);

    window->present(QStringLiteral("true"));
    window->cboPrinter()->setEditText(QString());
    window->cmdCetak()->click();
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0].text, QStringLiteral("Printer belum dipilih"));
    EXPECT_EQ(env.boxes[0].title, QStringLiteral(".: Information"));
    EXPECT_EQ(env.boxes[0].icon, dialogs::Icon::Information);
    EXPECT_FALSE(printer().hasJobs());

    window->cboPrinter()->setEditText(QStringLiteral("Loket-1"));
    window->cmdCetak()->click();
    ASSERT_EQ(printer().jobs().size(), 1);
    EXPECT_EQ(printer().lastJob().printerName, QStringLiteral("Loket-1"));
    window->cmdOption()->click();
    EXPECT_EQ(setups, 1);
    delete window;
}

// Every window answers Cetak in the desk's language: no printer chosen, a printer this workstation
// does not have, a print that failed. Why it failed, in the driver's words, goes to tallyhost.log.
TEST_F(PrintWindowTest, CetakSaysWhatWentWrongInTheDesksLanguage)
{
    struct Case {
        const char *name;
        QString printer;
        QString failure; // the printer's own reason, if it fails
        QString box;
        const char *title;
        dialogs::Icon icon;
        const char *logged; // a part of the diagnostic log, or nothing
    };
    const Case cases[] = {
        {"no printer chosen", QString(), QString(), QStringLiteral("Printer belum dipilih"), ".: Information",
         dialogs::Icon::Information, nullptr},
        {"a printer not installed", QStringLiteral("Kasir-Lantai-3"), QString(),
         QStringLiteral("Printer \"Kasir-Lantai-3\" tidak ditemukan di komputer ini."), "Tallyhost", dialogs::Icon::Warning,
         "printer \"Kasir-Lantai-3\" is not installed"},
        {"a print that failed", QStringLiteral("Loket-1"), QStringLiteral("the printer is out of paper"),
         QStringLiteral("Dokumen tidak dapat dicetak di printer \"Loket-1\"."), "Tallyhost", dialogs::Icon::Warning,
         "the printer is out of paper"},
    };
    for (const bool guarded : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (guarded ? ", guarded buttons" : ""));
            env.boxes.clear();
            printer().clear();
            WindowSpec spec = windowSpec();
            spec.guardedButtons = guarded;
            auto *window = new PrintWindow(spec);
            fillTicket(*window, QStringLiteral("Tiket bahasa"));
            window->present(QStringLiteral("true"));
            window->cboPrinter()->setEditText(c.printer);
            printer().setFailure(c.failure);
            window->cmdCetak()->click();
            printer().setFailure(QString());
            EXPECT_FALSE(printer().hasJobs());
            ASSERT_EQ(env.boxes.size(), 1);
            EXPECT_EQ(env.boxes[0].text, c.box);
            EXPECT_EQ(env.boxes[0].title, QString::fromUtf8(c.title));
            EXPECT_EQ(env.boxes[0].icon, c.icon);
            if (c.logged) {
                EXPECT_TRUE(env.log().contains(QString::fromUtf8(c.logged))) << env.log().toStdString();
            }
            delete window;
        }
    }
}

// Where the service runs without a screen no one could see a preview or close it: every view but a
// direct print fails with why, and no window, shown or hidden, is left holding its pages. A direct
// print goes on as ever.
TEST_F(PrintWindowTest, APreviewWithoutAScreenFailsAndKeepsNoWindow)
{
    dialogs::setWithoutScreen(true);
    const auto screen = qScopeGuard([] { dialogs::setWithoutScreen(false); });
    for (const char *view : {"true", "", "0"}) {
        SCOPED_TRACE(view);
        try {
            printTicket(QString::fromUtf8(view));
            ADD_FAILURE() << "a preview nobody can see went as shown";
        } catch (const AppError &e) {
            EXPECT_EQ(e.description(), QStringLiteral("no preview can be shown: the service runs without a screen"));
        }
        settle();
        EXPECT_TRUE(printWindows(QStringLiteral("frmTiket")).isEmpty());
        EXPECT_EQ(printing::windows::current(QStringLiteral("frmTiket")), nullptr);
        EXPECT_FALSE(printer().hasJobs());
    }
    printTicket(QStringLiteral("false"));
    settle();
    ASSERT_EQ(printer().jobs().size(), 1);
    EXPECT_EQ(printer().lastJob().printerName, QStringLiteral("Loket-2"));
    EXPECT_TRUE(printWindows(QStringLiteral("frmTiket")).isEmpty());
}

// With the print server stopped, "Cetak" names the printing service rather than a printer missing
// from this workstation, and a direct print logs and answers the same cause.
TEST_F(PrintWindowTest, AStoppedPrintServerIsNamedInTheBoxAndInTheLog)
{
    auto *window = new PrintWindow(windowSpec());
    fillTicket(*window, QStringLiteral("Tiket layanan"));
    window->present(QStringLiteral("true"));
    window->cboPrinter()->setEditText(QStringLiteral("Loket-1"));
    {
        const StoppedPrintServer stopped;
        printing::setActivePrinter(&printing::systemPrinter());
        const auto restore = qScopeGuard([this] { printing::setActivePrinter(&printer()); });
        env.boxes.clear();
        window->cmdCetak()->click();
        ASSERT_EQ(env.boxes.size(), 1);
        EXPECT_EQ(env.boxes[0].text, QStringLiteral("Layanan pencetakan di komputer ini tidak dapat dihubungi: dokumen tidak "
                                                    "dicetak di printer \"Loket-1\"."));
        EXPECT_EQ(env.boxes[0].icon, dialogs::Icon::Warning);
        EXPECT_TRUE(env.log().contains(QStringLiteral("printer \"Loket-1\": the printing service cannot be reached")))
            << env.log().toStdString();

        try {
            printTicket(QStringLiteral("false"));
            ADD_FAILURE() << "a direct print that reached no printer went as printed";
        } catch (const AppError &e) {
            EXPECT_EQ(e.description(), QStringLiteral("printer \"Loket-2\": the printing service cannot be reached"));
        }
        settle();
        const QString log = env.log();
        EXPECT_TRUE(log.contains(QStringLiteral("printer \"Loket-2\": the printing service cannot be reached"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("not installed"))) << log.toStdString();
        EXPECT_FALSE(printer().hasJobs());
    }
    delete window;
}

// A preview opens as large as its screen allows: in its normal state filling the screen's free
// area, or maximised where the window says so. Its page is then fitted to the viewer's width.
TEST_F(PrintWindowTest, APreviewOpensSizedToItsScreen)
{
    for (const bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "maximised" : "normal");
        WindowSpec spec = windowSpec();
        spec.maximized = maximized;
        auto *window = new PrintWindow(spec);
        fillTicket(*window, QStringLiteral("Tiket besar"));
        window->present(QStringLiteral("true"));
        ASSERT_TRUE(window->isVisible());
        const QRect area = window->screen()->availableGeometry();
        EXPECT_EQ(window->isMaximized(), maximized);
        spinUntil([&] { return window->frameGeometry().size() == area.size(); }, 2000);
        EXPECT_EQ(window->frameGeometry(), area);
        delete window;
    }
}

TEST_F(PrintWindowTest, PerUserPrinterIsPreselectedAndRememberedWhenCetakPrints)
{
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KESTO"))
        .setValue(QStringLiteral("SettingPrinter/cboPrinter"), QStringLiteral("Loket-1"));
    auto *window = new PrintWindow(windowSpec([](WindowSpec &s) {
        s.perUserPrinter = true;
        s.rememberPerUserPrinter = true;
    }));
    fillTicket(*window, QStringLiteral("Tiket pengguna"));
    window->present(QStringLiteral("true"));
    // The per-user memory wins over the document's key ("Loket-2").
    EXPECT_EQ(window->cboPrinter()->currentText(), QStringLiteral("Loket-1"));

    window->cboPrinter()->setEditText(QStringLiteral("Loket-2"));
    window->cmdCetak()->click();
    ASSERT_EQ(printer().jobs().size(), 1);
    EXPECT_EQ(printer().lastJob().printerName, QStringLiteral("Loket-2"));
    EXPECT_EQ(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KESTO"))
                  .value(QStringLiteral("SettingPrinter/cboPrinter")).toString(),
              QStringLiteral("Loket-2"));
    EXPECT_EQ(window->configuredPrinter(), QStringLiteral("Loket-2"));
    delete window;
}

TEST_F(PrintWindowTest, AWindowWithItsOwnConnectionHoldsItWhileListingPrinters)
{
    ObservingPrinter observer;
    for (bool own : {true, false}) {
        SCOPED_TRACE(own);
        WindowSpec s = windowSpec();
        s.ownConnection = own;
        PrintWindow window(s);
        observer.openWhileListing.reset();
        window.Load();
        ASSERT_TRUE(observer.openWhileListing.has_value());
        EXPECT_EQ(*observer.openWhileListing, own);
        EXPECT_FALSE(Koneksi::isOpen());
        EXPECT_TRUE(env.boxes.isEmpty());
    }
}

TEST_F(PrintWindowTest, CetakPrintsThePreviewOnTheBoxsPrinterAndOptionLaysItOutAgain)
{
    printTicket(QStringLiteral("true"), QStringLiteral("Tiket pratinjau"));
    const QList<PrintWindow *> windows = printWindows(QStringLiteral("frmTiket"));
    ASSERT_EQ(windows.size(), 1);
    PrintWindow *window = windows.first();
    EXPECT_EQ(window->cboPrinter()->currentText(), QStringLiteral("Loket-2"));

    window->cboPrinter()->setEditText(QStringLiteral("Loket-1"));
    window->cmdCetak()->click();
    ASSERT_EQ(printer().jobs().size(), 1);
    EXPECT_EQ(printer().lastJob().printerName, QStringLiteral("Loket-1"));
    EXPECT_TRUE(printer().lastJob().texts().contains(QStringLiteral("Tiket pratinjau")));
    EXPECT_NEAR(printer().lastJob().pages.value(0).sizeMillimetres().width(), 105, 0.5);
    EXPECT_EQ(window->configuredPrinter(), QStringLiteral("Loket-2")); // the choice is not stored
    EXPECT_TRUE(window->isVisible());

    // A cancelled set-up changes nothing; an accepted one lays the same rows out on the new paper,
    // and the prints that follow ask for its paper source and sides.
    dialogs::setPrinterSetupResponder([](dialogs::PrinterSetup &setup) {
        setup.layout.setPageSize(QPageSize(QPageSize::A4));
        setup.feed = {QStringLiteral("tray-3"), printing::Sides::TwoSidedShortEdge};
        return false;
    });
    window->cmdOption()->click();
    window->cmdCetak()->click();
    EXPECT_NEAR(printer().lastJob().pages.value(0).sizeMillimetres().width(), 105, 0.5);
    EXPECT_EQ(printer().lastJob().feed, printing::PaperFeed());

    QString setUpFor;
    dialogs::setPrinterSetupResponder([&setUpFor](dialogs::PrinterSetup &setup) {
        setUpFor = setup.printerName;
        setup.layout.setPageSize(QPageSize(QPageSize::A5));
        setup.layout.setOrientation(QPageLayout::Landscape);
        setup.feed = {QStringLiteral("tray-2"), printing::Sides::TwoSidedLongEdge};
        return true;
    });
    window->cmdOption()->click();
    EXPECT_EQ(setUpFor, QStringLiteral("Loket-1")); // the set-up is the box's printer's
    EXPECT_EQ(window->CRViewer1()->pageCount(), 1);
    window->cmdCetak()->click();
    ASSERT_EQ(printer().jobs().size(), 3);
    const QSizeF paper = printer().lastJob().pages.value(0).sizeMillimetres();
    EXPECT_NEAR(paper.width(), 210, 0.5);
    EXPECT_NEAR(paper.height(), 148, 0.5);
    EXPECT_TRUE(printer().lastJob().texts().contains(QStringLiteral("Tiket pratinjau")));
    const printing::PaperFeed chosen{QStringLiteral("tray-2"), printing::Sides::TwoSidedLongEdge};
    EXPECT_EQ(printer().lastJob().feed, chosen);
}

TEST_F(PrintWindowTest, APreviewOpensAtPageWidthAndKeepsItThroughResizes)
{
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines << QStringLiteral("Tiket antrian %1").arg(i);
    printTicket(QStringLiteral("true"), lines.join(QStringLiteral(", ")));
    const QList<PrintWindow *> windows = printWindows(QStringLiteral("frmTiket"));
    ASSERT_EQ(windows.size(), 1);
    PrintWindow *window = windows.first();
    auto *scroll = window->CRViewer1()->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    auto fitsTheWidth = [&] {
        return std::abs(scroll->widget()->width() - scroll->viewport()->width()) <= 3;
    };
    // Shown at its real size, the page fills the width of the view, not a thumbnail of it.
    ASSERT_TRUE(test::spinUntil([&] { return window->isVisible() && fitsTheWidth(); }, 3000))
        << "page " << scroll->widget()->width() << " px, view " << scroll->viewport()->width() << " px";
    EXPECT_EQ(window->CRViewer1()->zoom(), 1);
    EXPECT_GT(scroll->widget()->width(), window->width() * 4 / 5); // the window is its screen's width
    // A user's view of it, for anyone to look at.
    QDir().mkpath(qEnvironmentVariable("TALLYHOST_BUILD_DIR") + QStringLiteral("/screenshots"));
    window->grab().save(qEnvironmentVariable("TALLYHOST_BUILD_DIR") + QStringLiteral("/screenshots/preview-page-width.png"));
    // The window made smaller, and larger again: the page follows.
    for (const QSize size : {QSize(640, 480), QSize(1200, 900)}) {
        window->resize(size);
        EXPECT_TRUE(test::spinUntil(fitsTheWidth, 3000)) << size.width() << "x" << size.height();
    }
    window->close();
}

TEST_F(PrintWindowTest, ADirectPrintThatReachesNoPrinterThrowsAndLeavesNoWindow)
{
    struct Case {
        const char *name;
        const char *configured; // nullptr: the key is missing
    };
    const Case cases[] = {{"not installed", "Loket-Lama"}, {"key missing", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(env.folder() + QStringLiteral("/Setting.ini"));
        if (c.configured)
            PrintEnvironment::setPrinterKey(kKey, QString::fromUtf8(c.configured));
        EXPECT_THROW(printTicket(QStringLiteral("false")), AppError);
        settle();
        EXPECT_FALSE(printer().hasJobs());
        EXPECT_TRUE(printWindows().isEmpty());
    }
}

TEST_F(PrintWindowTest, APrintThatFailsBeforeItIsPresentedLeavesNoWindow)
{
    const auto failing = [](const QString &view) {
        printing::PrintScope window(windowSpec());
        report::Report &r = window->addReport(QStringLiteral("ttWindow"));
        r.addCommand({QStringLiteral("select baris from tabel_yang_tidak_ada where id = ?"), {1}, Koneksi::strConn()});
        window.present(view);
    };
    Koneksi::ConnectionScope connection;
    for (const char *view : {"true", "false"}) {
        SCOPED_TRACE(view);
        EXPECT_THROW(failing(QString::fromUtf8(view)), AppError);
        settle();
        EXPECT_TRUE(printWindows().isEmpty());
    }
    EXPECT_THROW(
        [] {
            printing::PrintScope window(windowSpec());
            window->addReport(QStringLiteral("ttTidakAda"));
        }(),
        std::exception);
    settle();
    EXPECT_TRUE(printWindows().isEmpty());
    EXPECT_FALSE(printer().hasJobs());
}
