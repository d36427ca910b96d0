#include "xdesk.h"

#include "eventloop.h"

#include <QStandardPaths>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace tallyhost::test {

namespace {

struct DisplayClose {
    void operator()(Display *display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayClose>;

// A window can go between the listing and the look at it: Xlib's own handler would end the test.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

DisplayHandle open(const QString &name)
{
    XSetErrorHandler(&ignoreError);
    return DisplayHandle(XOpenDisplay(name.toLocal8Bit().constData()));
}

QString titleOf(Display *display, Window window)
{
    XTextProperty property{};
    if (!XGetWMName(display, window, &property) || !property.value)
        return QString();
    const QString title = QString::fromUtf8(reinterpret_cast<const char *>(property.value), int(property.nitems));
    XFree(property.value);
    return title;
}

// The shown windows at the top of the desk, with their titles.
QList<std::pair<Window, QString>> shownTopWindows(Display *display)
{
    QList<std::pair<Window, QString>> shown;
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return shown;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            shown.append({children[i], titleOf(display, children[i])});
    }
    if (children)
        XFree(children);
    return shown;
}

} // namespace

QString XDesk::missingTool()
{
    return QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ? QStringLiteral("Xvfb") : QString();
}

bool XDesk::start(QString *error)
{
    // -displayfd: the server takes a free display number and says which once it accepts clients.
    // -noreset: an X server resets when its last client leaves, and a program connecting during the
    // reset is turned away; the test's own looks at the desk come and go between the program's.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted()) {
        *error = QStringLiteral("Xvfb did not start");
        return false;
    }
    QByteArray number;
    spinUntil([&] {
        number += m_server.readAllStandardOutput();
        return number.contains('\n') || m_server.state() == QProcess::NotRunning;
    }, 30000);
    if (!number.contains('\n')) {
        *error = QString::fromLocal8Bit(m_server.readAllStandardError());
        return false;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}

QString XDesk::errors()
{
    return (m_server.state() == QProcess::NotRunning ? QStringLiteral("the X server has ended; ") : QString())
        + QString::fromLocal8Bit(m_server.readAllStandardError());
}

void XDesk::end()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    m_server.waitForFinished(30000);
}

void XDesk::stop()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.kill();
    m_server.waitForFinished(10000);
}

QProcessEnvironment XDesk::environment(const QProcessEnvironment &base) const
{
    QProcessEnvironment env = base;
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // No session bus: nothing of the desk goes through D-Bus (the icon docks through the X11 tray).
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/no-bus"));
    return env;
}

QStringList XDesk::shownWindows() const
{
    QStringList titles;
    const DisplayHandle display = open(m_display);
    if (!display)
        return titles;
    for (const auto &[window, title] : shownTopWindows(display.get()))
        titles << title;
    return titles;
}

bool XDesk::close(const QString &title) const
{
    const DisplayHandle display = open(m_display);
    if (!display)
        return false;
    for (const auto &[window, shownTitle] : shownTopWindows(display.get())) {
        if (shownTitle != title)
            continue;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display.get(), window, False, NoEventMask, &event);
        XFlush(display.get());
        return true;
    }
    return false;
}

} // namespace tallyhost::test
