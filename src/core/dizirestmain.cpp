#include "core/dizirestmain.h"

#include "buildinfo.h"
#include "core/cardprintersdk.h"
#include "core/dedezeve.h"
#include "core/frmsettingkoneksi.h"
#include "core/frmsettingprinter.h"
#include "core/koneksi.h"
#include "core/requestrouter.h"
#include "core/savetofile.h"
#include "core/serviceicon.h"
#include "core/startupscript.h"
#include "platform/dbpool.h"
#include "platform/diaglog.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace tallyhost {

namespace {

// The icon's tip field holds 64 characters, the last one its terminator.
constexpr int kTipLength = 63;

// How often a desk without a notification area is asked again whether one has come (a panel that
// starts after the service at login); asking costs one look at who owns the display's tray.
constexpr int kNotificationAreaPollMs = 1000;

// The window's logo, 126 by 42 pixels.
QPixmap logo()
{
    QPixmap pixmap(126, 42);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 42);
    fill.setColorAt(0, QColor(0x1f, 0x6f, 0xb2));
    fill.setColorAt(1, QColor(0x12, 0x45, 0x72));
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 125, 41), 6, 6);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 126, 42), Qt::AlignCenter, QStringLiteral("Tallyhost"));
    return pixmap;
}

QString settingOfServer(const QString &key)
{
    try {
        return SavetoFile::ReadIniAppDir(QStringLiteral("Setting.ini"), QStringLiteral("Server"), key);
    } catch (const std::exception &) {
        return QString(); // not set: the built-in value holds
    }
}

// A start-up that finds no database (a new workstation, a server renamed) on a desk with a screen:
// after the message the connection window opens, so the desk is set up from its own windows. Each
// "Simpan" tries the saved settings (a failure shows the connection message again and the window
// stays); settings that connect close it and the start-up goes on. Closing it without that ends the
// start-up as before. Without a screen nobody could answer it, and the start-up ends at once.
bool connectThroughSettingsWindow()
{
    if (!dialogs::hasScreen())
        return false;
    diaglog::note(QStringLiteral("no database at start-up: the connection window \"Setting Koneksi\" is open"));
    frmSettingKoneksi window;
    QObject::connect(&window, &frmSettingKoneksi::saved, &window, [&window] {
        // A request served meanwhile may have opened the connection with the new settings already.
        if (!Koneksi::isOpen())
            Koneksi::OpenConnection();
        if (Koneksi::isOpen())
            window.accept();
    });
    const bool connected = dialogs::exec(window) == QDialog::Accepted && Koneksi::isOpen();
    diaglog::note(connected ? QStringLiteral("the connection window saved settings that connect")
                            : QStringLiteral("the connection window was closed without settings that connect"));
    return connected;
}

} // namespace

struct DiziRESTMain::Private {
    Dedezeve *server = nullptr;
    RequestRouter *router = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label1 = nullptr;
    std::unique_ptr<QMenu> menu;
    QAction *mnuSettingPrinter = nullptr;
    QAction *mnuKoneksi = nullptr;
    QAction *fgdgdfg = nullptr;
    QAction *asdasdasdsa = nullptr;
    QAction *mnuExit = nullptr;
    QSystemTrayIcon *icon = nullptr;
    bool iconShown = false;
    bool noNotificationAreaNoted = false;
    QTimer notificationAreaWait; // runs while the icon waits for a notification area
    bool loaded = false;
    bool loading = false;
    bool down = false;
    bool stopAsked = false;       // a stop came while the start-up ran
    bool stoppedInStartUp = false;
    QString startupError;
    QPointer<QDialog> openSettings;

    // Qt docks an icon into the area that is there when it is shown; whether it docks one shown
    // before any area came differs between its versions, so the icon is shown once an area is there.
    // Once docked, Qt docks it again into an area that restarts.
    void showIcon()
    {
        icon->show();
        iconShown = true;
    }

    // What Unload undoes, also for a start-up that ends half-way.
    void shutDown()
    {
        down = true;
        server->StopListening();
        router->closeLog();
        notificationAreaWait.stop();
        icon->hide();
        iconShown = false;
        if (Koneksi::isOpen())
            Koneksi::CloseConnection();
        dbpool::closeIdle();
    }
};

DiziRESTMain::DiziRESTMain(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>())
{
    setWindowTitle(QStringLiteral("Tallyhost"));
    d->server = new Dedezeve(this);
    d->server->setObjectName(QStringLiteral("Dedezeve1"));
    d->router = new RequestRouter(this);
    d->router->attach(*d->server);

    const QPixmap picture = logo();
    setWindowIcon(serviceIcon());
    d->Image1 = new QLabel(this);
    d->Image1->setObjectName(QStringLiteral("Image1"));
    d->Image1->setPixmap(picture);
    d->Image1->setFixedSize(picture.size());
    d->Label2 = new QLabel(QStringLiteral("."), this);
    d->Label2->setObjectName(QStringLiteral("Label2"));
    d->Label1 = new QLabel(QStringLiteral("@Lumen"), this);
    d->Label1->setObjectName(QStringLiteral("Label1"));
    d->Image1->installEventFilter(this);
    d->Label1->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(d->Image1, 0, Qt::AlignHCenter);
    auto *labels = new QHBoxLayout;
    labels->addWidget(d->Label2);
    labels->addStretch();
    labels->addWidget(d->Label1);
    layout->addLayout(labels);

    d->menu = std::make_unique<QMenu>(QStringLiteral("File"));
    d->menu->setObjectName(QStringLiteral("mnFile"));
    d->mnuSettingPrinter = d->menu->addAction(QStringLiteral("Printer"));
    d->mnuSettingPrinter->setObjectName(QStringLiteral("mnuSettingPrinter"));
    d->mnuKoneksi = d->menu->addAction(QStringLiteral("Koneksi"));
    d->mnuKoneksi->setObjectName(QStringLiteral("mnuKoneksi"));
    d->fgdgdfg = d->menu->addAction(QString());
    d->fgdgdfg->setObjectName(QStringLiteral("fgdgdfg"));
    d->asdasdasdsa = d->menu->addSeparator();
    d->asdasdasdsa->setObjectName(QStringLiteral("asdasdasdsa"));
    d->mnuExit = d->menu->addAction(QStringLiteral("Exit"));
    d->mnuExit->setObjectName(QStringLiteral("mnuExit"));

    // Each settings window is modal and opened once: a second click raises the open one.
    auto openModal = [this](auto make) {
        if (d->openSettings) {
            d->openSettings->raise();
            d->openSettings->activateWindow();
            return;
        }
        auto window = make();
        d->openSettings = window.get();
        dialogs::exec(*window);
    };
    connect(d->mnuSettingPrinter, &QAction::triggered, this,
            [openModal] { openModal([] { return std::make_unique<frmSettingPrinter>(); }); });
    connect(d->mnuKoneksi, &QAction::triggered, this,
            [openModal] { openModal([] { return std::make_unique<frmSettingKoneksi>(); }); });
    connect(d->mnuExit, &QAction::triggered, this, [this] { Exit(); });

    // The banner is wide: squeezed into the square slot it would be a thin bar, so the notification
    // area gets the square icon drawn for its sizes.
    d->icon = new QSystemTrayIcon(serviceIcon(), this);
    d->icon->setContextMenu(d->menu.get());
    connect(d->icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger)
            return; // the context menu opens by itself
        showNormal();
        raise();
        activateWindow();
        d->icon->hide();
        d->iconShown = false;
    });
    d->notificationAreaWait.setInterval(kNotificationAreaPollMs);
    connect(&d->notificationAreaWait, &QTimer::timeout, this, [this] {
        if (isVisible()) { // shown meanwhile: the icon comes back when the window hides again
            d->notificationAreaWait.stop();
            return;
        }
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return;
        d->notificationAreaWait.stop();
        diaglog::note(QStringLiteral("a notification area has appeared: the Tallyhost icon is shown"));
        d->showIcon();
    });

    // Initialisation: every step that fails is skipped.
    d->fgdgdfg->setText(QStringLiteral(TALLYHOST_BUILD_TAG));
    const QString programDir = paths::programDir();
    d->Label2->setToolTip(cardprintersdk::tooltip(cardprintersdk::graphicsVersion(programDir),
                                                  cardprintersdk::printerVersion(programDir)));
    startupscript::start(programDir);
}

DiziRESTMain::~DiziRESTMain()
{
    if (d->loaded)
        Unload();
}

bool DiziRESTMain::Load(const ServerOverrides &overrides)
{
    d->down = false;
    d->stopAsked = false;
    d->stoppedInStartUp = false;
    d->loading = true;
    const auto loadEnds = qScopeGuard([this] { d->loading = false; });
    // The cause goes to the diagnostic log as it is; the desk reads what stops the service in its
    // own language (no box when the step showed its own message, nor once a stop was asked).
    auto fail = [this](const QString &cause, const QString &forTheDesk) {
        d->startupError = cause;
        diaglog::note(QStringLiteral("start-up stopped: ") + cause);
        if (!forTheDesk.isEmpty() && !d->stopAsked)
            dialogs::message(QStringLiteral("Tallyhost tidak dapat dijalankan: %1.").arg(forTheDesk), QString(),
                             dialogs::Icon::Critical);
        if (!d->down)
            d->shutDown();
        return false;
    };
    // A stop asked while a step waited at the desk: the start-up ends there, as a stop.
    auto stopped = [this] {
        d->startupError = QStringLiteral("stopped during the start-up");
        d->stoppedInStartUp = true;
        if (!d->down)
            d->shutDown();
        return false;
    };

    const QString logFile = paths::driveFile(QStringLiteral("log.txt"));
    if (!d->router->openLog())
        return fail(QStringLiteral("cannot open the log file ") + logFile,
                    QStringLiteral("file log %1 tidak dapat dibuka").arg(logFile));

    ServerSettings settings = ServerSettings::fromValues(&settingOfServer);
    if (!overrides.listen.isEmpty())
        settings.listen = overrides.listen;
    if (overrides.port >= 0)
        settings.port = overrides.port;
    // A page of such an entry would be refused with no word of why on its side.
    for (const QString &entry : settings.notOrigins())
        diaglog::note(QStringLiteral("setting AllowedOrigins: \"%1\" is not an origin (scheme://host or "
                                     "scheme://host:port) and allows no page")
                          .arg(entry));
    try {
        d->server->applySettings(settings);
        d->server->StartListening();
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()),
                    QStringLiteral("alamat %1:%2 tidak dapat dipakai untuk menerima permintaan cetak "
                                   "(mungkin sudah dipakai program lain)")
                        .arg(settings.listen)
                        .arg(settings.port));
    }
    diaglog::note(QStringLiteral("listening on %1:%2").arg(settings.listen).arg(d->server->listeningPort()));

    // OpenConnection shows its own message when the database cannot be reached.
    Koneksi::OpenConnection();
    if (d->stopAsked)
        return stopped();
    const bool connected = Koneksi::isOpen() || connectThroughSettingsWindow();
    if (d->stopAsked)
        return stopped();
    if (!connected)
        return fail(dialogs::hasScreen() ? QStringLiteral("the database cannot be reached")
                                         : QStringLiteral("the database cannot be reached, and there is no screen to "
                                                          "set it up on (tallyhost-secret koneksi writes its settings)"),
                    QString());

    try {
        Koneksi::loadHospitalProfile();
    } catch (const std::exception &e) {
        return fail(QStringLiteral("no hospital profile: ") + QString::fromUtf8(e.what()),
                    QStringLiteral("profil rumah sakit tidak ditemukan di database (tabel profile_m)"));
    }
    // A stop that came while a later step waited (a wait of the database) is not lost to the loop.
    if (d->stopAsked)
        return stopped();

    d->loaded = true;
    setWindowState(Qt::WindowNoState);
    minimize_to_tray();
    if (Koneksi::isOpen())
        Koneksi::CloseConnection();
    return true;
}

QString DiziRESTMain::startupError() const
{
    return d->startupError;
}

void DiziRESTMain::Unload()
{
    if (!d->loaded || d->down)
        return;
    d->shutDown();
}

void DiziRESTMain::Stop(const QString &cause)
{
    if (d->down)
        return;
    diaglog::note(cause + QStringLiteral(": Tallyhost stops"));
    if (d->loading) {
        // Load goes on from the box or window that waited and ends the start-up itself.
        d->stopAsked = true;
        dialogs::closeAll();
        return;
    }
    Unload();
    emit finished(0);
}

void DiziRESTMain::StopNow(const QString &cause)
{
    if (d->down)
        return;
    diaglog::note(cause + QStringLiteral(": Tallyhost stops"));
    d->stopAsked = true;
    d->shutDown();
}

bool DiziRESTMain::stoppedInStartUp() const
{
    return d->stoppedInStartUp;
}

void DiziRESTMain::Exit()
{
    // "Exit" ends the service at once: the log is closed before the server stops, so no line of the
    // stop is written, but sockets and database logins are still given back properly.
    if (d->loaded && !d->down)
        d->router->closeLog();
    Unload();
    emit finished(0);
}

void DiziRESTMain::minimize_to_tray()
{
    hide();
    d->icon->setToolTip(tipText(Koneksi::profile().ProfileNamaExternal));
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        if (!d->noNotificationAreaNoted) {
            d->noNotificationAreaNoted = true;
            diaglog::note(QStringLiteral("no notification area on this desk: Tallyhost runs hidden "
                                         "until one appears (SIGTERM or SIGINT ends it)"));
        }
        d->notificationAreaWait.start();
        return;
    }
    d->showIcon();
}

Dedezeve &DiziRESTMain::Dedezeve1()
{
    return *d->server;
}

RequestRouter &DiziRESTMain::router()
{
    return *d->router;
}

QString DiziRESTMain::urlLengkap() const
{
    return d->router->urlLengkap();
}

QMenu *DiziRESTMain::mnFile() const
{
    return d->menu.get();
}

QSystemTrayIcon *DiziRESTMain::notificationIcon() const
{
    return d->icon;
}

bool DiziRESTMain::iconShown() const
{
    return d->iconShown;
}

QString DiziRESTMain::tipText(const QString &externalName)
{
    return externalName.left(kTipLength);
}

void DiziRESTMain::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    minimize_to_tray();
}

void DiziRESTMain::closeEvent(QCloseEvent *event)
{
    event->accept();
    Unload();
    emit finished(0);
}

bool DiziRESTMain::eventFilter(QObject *watched, QEvent *event)
{
    const bool picture = watched == d->Image1 && event->type() == QEvent::MouseButtonDblClick;
    const bool label = watched == d->Label1 && event->type() == QEvent::MouseButtonRelease
                       && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if (picture || label) {
        minimize_to_tray();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tallyhost
