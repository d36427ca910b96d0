#pragma once
// A desk of the test's own: an X server (Xvfb) on a display it chose itself, and what a person at it
// does to the windows a program shows there.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tallyhost::test {

class XDesk {
public:
    XDesk() = default;
    ~XDesk() { stop(); }
    XDesk(const XDesk &) = delete;
    XDesk &operator=(const XDesk &) = delete;

    // Empty when the tools for a desk are installed; otherwise which one is missing.
    static QString missingTool();

    // Starts the server and waits until it takes clients; false, with why, when it did not.
    bool start(QString *error);
    // Ends the server, as a desk's session ends it (SIGTERM), and waits for it.
    void end();
    void stop(); // kills it, if it still runs

    QString display() const { return m_display; }
    // The environment of a program on this desk: the display, the X11 platform, no session bus.
    QProcessEnvironment environment(const QProcessEnvironment &base = QProcessEnvironment::systemEnvironment()) const;

    // The titles of the windows shown at the top of the desk (mapped children of the root).
    QStringList shownWindows() const;
    // Closes the shown window of that title as its close button does (the window manager's
    // WM_DELETE_WINDOW message); false when no such window is shown.
    bool close(const QString &title) const;
    // Whether the server still runs, and what it wrote on standard error: for a failure's message.
    QString errors();

private:
    QProcess m_server;
    QString m_display;
};

} // namespace tallyhost::test
