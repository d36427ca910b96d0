// The service's start-up, its work and its end, against the real test database and over real sockets.
#include "servicefixture.h"

#include "app/service.h"
#include "app/wiring.h"
#include "buildinfo.h"
#include "core/dedezeve.h"
#include "core/dizirestmain.h"
#include "core/requestrouter.h"
#include "core/savetofile.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTimer>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

class StartupTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        if (HasFatalFailure())
            return;
        writeConnectionSettings();
        writeProfile();
    }

    QStringList logLines() const
    {
        const QString text = QString::fromUtf8(readFile(logFile()));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        return lines;
    }
};

// The part of a log line after its timestamp ("YYYY-MM-DD HH:NN:SS, ").
QString afterTime(const QString &line)
{
    return line.mid(21);
}

TEST_F(StartupTest, startsServesTheRequestPathsAndStopsThroughUnload)
{
    writeFile(logFile(), "line of an earlier run\r\n");
    quint16 listened = 0;
    {
        DiziRESTMain main;
        app::registerDispatchers(main.router());
        ASSERT_TRUE(main.Load(ServerOverrides{QString(), 0})) << main.startupError().toStdString();
        EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join(QLatin1Char('|')).toStdString();

        // The profile texts were read; the window hides; the connection is closed again.
        EXPECT_EQ(Koneksi::profile().ProfileNamaLengkap, QStringLiteral("Rumah Sakit Umum Daerah Sehat"));
        EXPECT_EQ(Koneksi::profile().ProfileAlamatLengkap,
                  QStringLiteral("Jl. Merdeka 1 Kode Pos : 40111 Tlpn. 022-123 Fax. -"));
        EXPECT_FALSE(main.isVisible());
        EXPECT_FALSE(Koneksi::isOpen());
        EXPECT_EQ(main.windowTitle(), QStringLiteral("Tallyhost"));

        const quint16 port = main.Dedezeve1().listeningPort();
        ASSERT_NE(port, 0);
        const HttpReply query = httpGet(port, "/printvb/query?cetak");
        EXPECT_EQ(query.statusLine, "HTTP/1.1 200 ok");
        EXPECT_EQ(query.body, QByteArray("\xEF\xBB\xBF{\"Status\":\"Sukses Dicetak\"}"));
        EXPECT_EQ(main.urlLengkap(), QStringLiteral("\\printvb\\query"));

        // The cashier's dispatcher is wired: an unknown selector still gets its JSON status.
        const HttpReply kasir = httpGet(port, "/printvb/kasir?no-such-selector=1");
        EXPECT_TRUE(kasir.body.contains("\"Status\"")) << kasir.body.toStdString();
        // Every module of the service is served; a path no module serves answers an empty body.
        for (const app::ServedModule &m : app::servedModules())
            EXPECT_TRUE(main.router().hasDispatcher(m.path)) << m.path.toStdString();
        EXPECT_EQ(main.router().paths().size(), app::servedModules().size() + 1);
        const HttpReply none = httpGet(port, "/printvb/tidak-ada?cetak-label=1");
        EXPECT_EQ(none.statusLine, "HTTP/1.1 200 ok");
        EXPECT_TRUE(none.body.isEmpty());

        main.Unload();
        EXPECT_EQ(main.Dedezeve1().State(), 0);
        EXPECT_EQ(httpGet(port, "/printvb/query?cetak").statusLine, QByteArray());
        listened = port;
    }
    // The lines name the port listened on (any free one here, as --port 0 asks).
    const QStringList lines = logLines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(), QStringLiteral("line of an earlier run"));
    EXPECT_EQ(afterTime(lines.at(1)), QStringLiteral("-1, , 3, 0, , :%1Dedezeve service started").arg(listened));
    EXPECT_EQ(afterTime(lines.at(2)), QStringLiteral("0, , 2, 1, GET, 127.0.0.1:%1/printvb/query/printvb/query?cetak").arg(listened));
    EXPECT_TRUE(afterTime(lines.last()).startsWith(QStringLiteral("-1, , 3, 1, , :%1/printvb/").arg(listened)))
        << lines.last().toStdString();
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("Dedezeve service stopped"))) << lines.last().toStdString();
}

// A list of allowed origins written with commas allows each of them; an entry that is no origin is
// named in the diagnostic log at the start, so the refusal its page meets has a why.
TEST_F(StartupTest, allowedOriginsWrittenWithCommasAllowEachAndWhatIsNoOriginIsNamed)
{
    SavetoFile::WriteIniAppDir(QStringLiteral("Setting.ini"), QStringLiteral("Server"), QStringLiteral("AllowedOrigins"),
                               QStringLiteral("http://kasir.rs.local, http://10.1.2.3:8080,kasir.rs.local"));
    DiziRESTMain main;
    app::registerDispatchers(main.router());
    ASSERT_TRUE(main.Load(ServerOverrides{QString(), 0})) << main.startupError().toStdString();
    const QString log = diagnosticLog();
    EXPECT_TRUE(log.contains(QStringLiteral("setting AllowedOrigins: \"kasir.rs.local\" is not an origin")))
        << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("setting AllowedOrigins:")), 1) << log.toStdString();

    const auto statusFrom = [&](const QByteArray &origin) {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), main.Dedezeve1().listeningPort());
        spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; });
        socket.write("GET /printvb/query?cetak HTTP/1.1\r\nHost: 127.0.0.1:1237\r\nOrigin: " + origin + "\r\n\r\n");
        QByteArray reply;
        spinUntil([&] {
            reply += socket.readAll();
            return reply.contains("\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
        });
        return reply.left(reply.indexOf("\r\n"));
    };
    EXPECT_EQ(statusFrom("http://kasir.rs.local"), QByteArray("HTTP/1.1 200 ok"));
    EXPECT_EQ(statusFrom("http://10.1.2.3:8080"), QByteArray("HTTP/1.1 200 ok"));
    EXPECT_EQ(statusFrom("http://evil.example"), QByteArray("HTTP/1.1 403 Forbidden"));
    main.Unload();
}

TEST_F(StartupTest, exitEndsTheServiceWithoutAStopLine)
{
    DiziRESTMain main;
    ASSERT_TRUE(main.Load(ServerOverrides{QString(), 0}));
    int finishedWith = -1;
    QObject::connect(&main, &DiziRESTMain::finished, [&](int code) { finishedWith = code; });
    QAction *exit = main.mnFile()->findChild<QAction *>(QStringLiteral("mnuExit"));
    ASSERT_NE(exit, nullptr);
    exit->trigger();
    EXPECT_EQ(finishedWith, 0);
    EXPECT_EQ(main.Dedezeve1().State(), 0);
    const QStringList lines = logLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("Dedezeve service started"))) << lines.last().toStdString();
}

TEST_F(StartupTest, closingTheShownWindowUnloads)
{
    DiziRESTMain main;
    ASSERT_TRUE(main.Load(ServerOverrides{QString(), 0}));
    int finishedWith = -1;
    QObject::connect(&main, &DiziRESTMain::finished, [&](int code) { finishedWith = code; });
    emit main.notificationIcon()->activated(QSystemTrayIcon::Trigger);
    ASSERT_TRUE(main.isVisible());
    main.close();
    EXPECT_EQ(finishedWith, 0);
    EXPECT_TRUE(logLines().last().endsWith(QStringLiteral("Dedezeve service stopped")));
}

TEST_F(StartupTest, withoutANotificationAreaItRunsHiddenAndSaysSoOnce)
{
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()); // the offscreen platform has none
    DiziRESTMain main;
    ASSERT_TRUE(main.Load(ServerOverrides{QString(), 0}));
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(main.iconShown());
    const QString log = diagnosticLog();
    EXPECT_TRUE(log.contains(QStringLiteral("no notification area on this desk: Tallyhost runs hidden")))
        << log.toStdString();
    main.minimize_to_tray();
    EXPECT_EQ(diagnosticLog(), log); // said once, not again
    // The tip, shown wherever there is a notification area, is the external name cut to its field.
    EXPECT_EQ(main.notificationIcon()->toolTip(), longExternalName().left(63));
}

// A left press on the icon shows the window; a double click on it or its picture, or a click on its
// label, hides it again.
TEST_F(StartupTest, theWindowComesOutOfTheNotificationAreaAndGoesBack)
{
    DiziRESTMain main;
    ASSERT_TRUE(main.Load(ServerOverrides{QString(), 0}));
    auto *picture = main.findChild<QLabel *>(QStringLiteral("Image1"));
    auto *label = main.findChild<QLabel *>(QStringLiteral("Label1"));
    ASSERT_TRUE(picture && label);
    EXPECT_EQ(label->text(), QStringLiteral("@Lumen"));
    EXPECT_EQ(picture->pixmap().size(), QSize(126, 42));

    const QPointF at(5, 5);
    struct Gesture {
        const char *name;
        QWidget *target;
        QEvent::Type type;
    };
    for (const Gesture &g : {Gesture{"window double click", &main, QEvent::MouseButtonDblClick},
                             Gesture{"picture double click", picture, QEvent::MouseButtonDblClick},
                             Gesture{"label click", label, QEvent::MouseButtonRelease}}) {
        SCOPED_TRACE(g.name);
        emit main.notificationIcon()->activated(QSystemTrayIcon::Trigger);
        ASSERT_TRUE(main.isVisible());
        EXPECT_FALSE(main.iconShown());
        QMouseEvent event(g.type, at, g.target->mapToGlobal(at), Qt::LeftButton,
                          g.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g.target, &event);
        EXPECT_FALSE(main.isVisible());
    }
}

// The notification area shows a square icon of its own, drawn at each size a desk asks for (not the
// wide banner squeezed into the slot): at every size it fills most of its square.
TEST_F(StartupTest, theNotificationIconIsSquareAndDrawnForEachSize)
{
    DiziRESTMain main;
    const QIcon icon = main.notificationIcon()->icon();
    const QList<QSize> drawn = icon.availableSizes();
    for (const int side : {16, 22, 24, 32, 48}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(drawn.contains(QSize(side, side)));
        const QImage image = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(side, side));
        int opaque = 0;
        QSet<QRgb> colours;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (qAlpha(image.pixel(x, y)) == 255) {
                    ++opaque;
                    colours.insert(image.pixel(x, y));
                }
        EXPECT_GT(opaque, side * side / 2);
        EXPECT_GE(colours.size(), 4); // outline, body, paper, lamp at the least
    }
    EXPECT_EQ(main.windowIcon().availableSizes(), drawn);
}

TEST_F(StartupTest, theMenuHoldsItsItemsAndOpensBothSettingsWindowsModal)
{
    DiziRESTMain main;
    QMenu *menu = main.mnFile();
    ASSERT_EQ(menu->actions().size(), 5);
    EXPECT_EQ(menu->title(), QStringLiteral("File"));
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Printer"));
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("Koneksi"));
    EXPECT_EQ(menu->actions().at(2)->text(), QStringLiteral(TALLYHOST_BUILD_TAG));
    EXPECT_TRUE(menu->actions().at(3)->isSeparator());
    EXPECT_EQ(menu->actions().at(4)->text(), QStringLiteral("Exit"));
    EXPECT_EQ(main.notificationIcon()->contextMenu(), menu);

    for (const auto &[item, caption] : {std::pair{0, "Setting Printer"}, std::pair{1, "Setting Koneksi"}}) {
        QString seen;
        bool modal = false;
        QTimer::singleShot(0, [&] {
            QWidget *open = QApplication::activeModalWidget();
            if (open) {
                seen = open->windowTitle();
                modal = open->isModal();
                open->close();
            }
        });
        menu->actions().at(item)->trigger(); // returns when the window is closed
        EXPECT_EQ(seen, QString::fromLatin1(caption));
        EXPECT_TRUE(modal);
    }
}

// A settings window waits modal inside the event loop, so requests are still answered meanwhile.
TEST_F(StartupTest, requestsAreAnsweredWhileASettingsWindowIsOpen)
{
    DiziRESTMain main;
    ASSERT_TRUE(main.Load(ServerOverrides{QString(), 0}));
    const quint16 port = main.Dedezeve1().listeningPort();
    HttpReply reply;
    QString open;
    QTimer::singleShot(0, [&] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            return;
        open = window->windowTitle();
        reply = httpGet(port, "/printvb/query?cetak");
        window->close();
    });
    main.mnFile()->findChild<QAction *>(QStringLiteral("mnuKoneksi"))->trigger();
    EXPECT_EQ(open, QStringLiteral("Setting Koneksi"));
    EXPECT_EQ(reply.body, QByteArray("\xEF\xBB\xBF{\"Status\":\"Sukses Dicetak\"}"));
}

// A new workstation: no connection settings. On a desk with a screen the connection message is
// followed by the window "Setting Koneksi"; settings that do not connect say so again and leave it
// open; settings that connect close it and the start-up goes on to the profile and the service.
class FirstStart : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        QFile::remove(m_program.filePath(QStringLiteral("Setting.ini")));
    }
    void TearDown() override
    {
        dialogs::setWindowResponder({});
        StartupTest::TearDown();
    }

    // Types the five settings into the window's boxes and presses "Simpan", as the person would.
    static void typeAndSave(QDialog &window, const QStringList &values)
    {
        for (int i = 0; i < 5; ++i) {
            auto *box = window.findChild<QLineEdit *>(QStringLiteral("Text%1").arg(i + 1));
            ASSERT_NE(box, nullptr);
            box->setText(values.at(i));
        }
        window.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    }
    QStringList settings(const QString &database) const
    {
        return {db().host(), db().port(), db().user(), db().password(), database};
    }

    static inline const QString kNoDatabase = QStringLiteral("Koneksi ke database error, ganti nama Server dan nama Database");
};

TEST_F(FirstStart, onAScreenOpensKoneksiAndGoesOnWithSettingsThatConnect)
{
    QStringList seen;
    dialogs::setWindowResponder([&](QDialog &window) {
        seen << window.windowTitle();
        // The message came first; the window opens with five empty boxes.
        EXPECT_EQ(m_boxes, QStringList{kNoDatabase});
        EXPECT_TRUE(window.findChild<QLineEdit *>(QStringLiteral("Text1"))->text().isEmpty());
        typeAndSave(window, settings(QStringLiteral("no_such_database")));
        EXPECT_EQ(window.result(), QDialog::Rejected); // still open: the message again
        EXPECT_EQ(m_boxes, (QStringList{kNoDatabase, kNoDatabase}));
        typeAndSave(window, settings(db().databaseName()));
        return window.result();
    });
    DiziRESTMain main;
    app::registerDispatchers(main.router());
    ASSERT_TRUE(main.Load(ServerOverrides{QString(), 0})) << main.startupError().toStdString();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Setting Koneksi")});
    EXPECT_EQ(m_boxes.size(), 2);
    // The start-up went on: the profile, the hidden window, the closed connection, the server.
    EXPECT_EQ(Koneksi::profile().ProfileNamaLengkap, QStringLiteral("Rumah Sakit Umum Daerah Sehat"));
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(Koneksi::isOpen());
    const HttpReply reply = httpGet(main.Dedezeve1().listeningPort(), "/printvb/query?cetak");
    EXPECT_EQ(reply.body, QByteArray("\xEF\xBB\xBF{\"Status\":\"Sukses Dicetak\"}"));
    // The settings are kept for the next start, the password sealed.
    const Koneksi::ConnectionSettings kept = Koneksi::ConnectionSettings::read();
    EXPECT_EQ(kept.database, db().databaseName());
    EXPECT_EQ(kept.password, db().password());
    EXPECT_FALSE(readFile(m_program.filePath(QStringLiteral("Setting.ini"))).contains(db().password().toUtf8()));
    EXPECT_TRUE(diagnosticLog().contains(QStringLiteral("the connection window saved settings that connect")));
}

TEST_F(FirstStart, closingTheWindowWithoutSettingsThatConnectEndsTheStartUp)
{
    int opened = 0;
    dialogs::setWindowResponder([&](QDialog &window) {
        ++opened;
        typeAndSave(window, settings(QStringLiteral("no_such_database")));
        window.reject(); // the window's close button
        return window.result();
    });
    app::Options options;
    options.programDir = m_program.path();
    options.driveRoot = m_drive.path();
    options.port = 0;
    EXPECT_EQ(app::runMainWindow(options), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(m_boxes, (QStringList{kNoDatabase, kNoDatabase}));
    EXPECT_TRUE(diagnosticLog().contains(QStringLiteral("start-up stopped: the database cannot be reached")));
}

// Without a screen nobody could answer the window: the start-up ends after the message, as it did.
TEST_F(FirstStart, withoutAScreenEndsAfterTheMessage)
{
    ASSERT_FALSE(dialogs::hasScreen()); // the offscreen platform, no window responder
    DiziRESTMain main;
    EXPECT_FALSE(main.Load(ServerOverrides{QString(), 0}));
    EXPECT_EQ(m_boxes, QStringList{kNoDatabase});
    EXPECT_EQ(main.Dedezeve1().State(), 0);
    EXPECT_FALSE(diagnosticLog().contains(QStringLiteral("connection window"))) << diagnosticLog().toStdString();
}

struct FailureCase {
    const char *name;
    std::function<void(const QString &programIni, QTcpServer &)> arrange; // may take the port
    const char *message;                                     // a part of the box shown
    const char *logged;                                      // a part of the diagnostic log
};

class StartupFailure : public StartupTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailure, showsItsMessageLogsTheCauseAndEndsNonZero)
{
    QTcpServer taken;
    GetParam().arrange(m_program.filePath(QStringLiteral("Setting.ini")), taken);
    app::Options options;
    options.programDir = m_program.path();
    options.driveRoot = m_drive.path();
    options.port = taken.isListening() ? taken.serverPort() : 0;
    EXPECT_EQ(app::runMainWindow(options), 1);
    ASSERT_FALSE(m_boxes.isEmpty());
    EXPECT_TRUE(m_boxes.first().contains(QString::fromUtf8(GetParam().message)))
        << m_boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(diagnosticLog().contains(QStringLiteral("start-up stopped: ") + QString::fromUtf8(GetParam().logged)))
        << diagnosticLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupFailure,
    ::testing::Values(
        FailureCase{"noDatabaseSettings",
                    [](const QString &programIni, QTcpServer &) {
                        QFile::remove(programIni);
                    },
                    "Koneksi ke database error, ganti nama Server dan nama Database", "the database cannot be reached"},
        FailureCase{"noEnabledProfileRow",
                    [](const QString &, QTcpServer &) {
                        TestDatabase::instance().exec(QStringLiteral("update profile_m set statusenabled = false"));
                    },
                    "Tallyhost tidak dapat dijalankan: profil rumah sakit tidak ditemukan di database (tabel profile_m).",
                    "no hospital profile: profile_m holds no enabled row"},
        FailureCase{"portTaken",
                    [](const QString &, QTcpServer &server) {
                        ASSERT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
                    },
                    "Tallyhost tidak dapat dijalankan: alamat 127.0.0.1:",
                    "Cannot listen on 127.0.0.1"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
