#include "app/displayend.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace tallyhost::app {

namespace {

QtMessageHandler g_previous = nullptr;
std::function<void()> g_stop;

// The X11 platform's last words: it warns on the GUI thread, then calls exit(1). Qt gives no other
// hook for that moment.
constexpr QLatin1StringView kX11ConnectionBroke("The X11 connection broke");

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_previous)
        g_previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type != QtWarningMsg || !message.startsWith(kX11ConnectionBroke) || !g_stop)
        return;
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return;
    const std::function<void()> stop = std::exchange(g_stop, nullptr); // once, even if the stop warns again
    stop();
    // The service's stop has run: its logs are closed, its sockets and logins given back. What the
    // C library's exit would still run is the teardown of a platform whose display is gone, none of
    // which the service needs, so the program ends here, as Qt would have, with the code of a stop.
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace

DisplayEnd::DisplayEnd(std::function<void()> stop)
{
    g_stop = std::move(stop);
    g_previous = qInstallMessageHandler(&onMessage);
}

DisplayEnd::~DisplayEnd()
{
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    g_stop = nullptr;
}

} // namespace tallyhost::app
