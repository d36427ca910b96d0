#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace tallyhost {

class Dedezeve;
class RequestRouter;

// What the command line sets on top of the program folder's Setting.ini, section "Server".
struct ServerOverrides {
    QString listen; // empty: the setting
    int port = -1;  // -1: the setting; 0: any free port
};

// The service's main window "Tallyhost": it hosts the HTTP server and the request routing, owns
// "log.txt", reads the hospital profile at start-up, and lives hidden in the notification area, whose
// menu opens the printer and connection settings and ends the service. Where the desk has no
// notification area the service runs hidden without it until one appears.
class DiziRESTMain : public QWidget {
    Q_OBJECT
public:
    explicit DiziRESTMain(QWidget *parent = nullptr);
    ~DiziRESTMain() override;

    // The start-up: the log file, the server listening, the database connection, the profile texts,
    // the window hidden, the connection closed again. A step that fails shows its message, goes to the
    // diagnostic log, undoes what was started, and makes this false (why in startupError()). A
    // database that cannot be reached first opens the connection window where there is a screen:
    // settings saved there that connect let the start-up go on.
    bool Load(const ServerOverrides &overrides = {});
    QString startupError() const;

    // Stops the server (logged), closes the log, removes the icon and the database connections.
    // Runs once; closing the shown window runs it.
    void Unload();
    // Ends the service as a stop signal asks (SIGTERM, SIGINT), the cause written to the diagnostic
    // log. Once started, it unloads and finishes with 0. During the start-up the boxes and windows
    // it waits on close (the connection window), and the start-up ends with its server's stop
    // logged: Load is false and stoppedInStartUp() true.
    void Stop(const QString &cause);
    // The same at once, for an end that cannot wait on the event loop (the display gone, when the
    // platform ends the program as soon as this returns): the server stops, logged, even mid-start-up.
    void StopNow(const QString &cause);
    // True when a stop, not a failure, ended the start-up.
    bool stoppedInStartUp() const;
    // The menu's "Exit": the same, except that the server's stop leaves no line in "log.txt".
    void Exit();

    // Hides the window and puts the icon into the notification area; on a desk that has none yet, the
    // icon comes as soon as one appears.
    void minimize_to_tray();

    Dedezeve &Dedezeve1();
    RequestRouter &router();
    QString urlLengkap() const;

    // The notification-area menu ("Printer", "Koneksi", the build tag, a separator, "Exit").
    QMenu *mnFile() const;
    QSystemTrayIcon *notificationIcon() const;
    // True while the icon is in the notification area (never on a desk without one).
    bool iconShown() const;

    // The icon's tip: the hospital's external name, cut to the 63 characters the tip field holds.
    static QString tipText(const QString &externalName);

signals:
    // The service is over (Unload or Exit ran): the event loop may end with this code.
    void finished(int exitCode);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost
