#include "app/service.h"

#include "app/displayend.h"
#include "app/stopsignals.h"
#include "app/wiring.h"
#include "buildinfo.h"
#include "core/dizirestmain.h"
#include "core/requestrouter.h"
#include "platform/diaglog.h"
#include "platform/dialogs.h"
#include "platform/localzone.h"
#include "platform/paths.h"

#include <QApplication>
#include <csignal>
#include <cstdio>

namespace tallyhost::app {

namespace {

QString signalName(int number)
{
    switch (number) {
    case SIGTERM: return QStringLiteral("SIGTERM");
    case SIGINT: return QStringLiteral("SIGINT");
    default: return QStringLiteral("signal %1").arg(number);
    }
}

} // namespace

int runMainWindow(const Options &options)
{
    if (!options.programDir.isEmpty())
        paths::setProgramDir(options.programDir);
    if (!options.driveRoot.isEmpty())
        paths::setDriveRoot(options.driveRoot);
    plugServices();
    if (dialogs::withoutScreen())
        diaglog::note(QStringLiteral("no screen: Tallyhost runs hidden, and a preview answers an error "
                                     "(SIGTERM or SIGINT ends it)"));

    DiziRESTMain main;
    registerDispatchers(main.router());
    QObject::connect(&main, &DiziRESTMain::finished, qApp, [](int code) { QCoreApplication::exit(code); });
    // Both are there before the start-up: a stop while it waits on the desk (the connection window
    // open) ends the service as properly as one after it, with the server's stop logged.
    StopSignals stop;
    QObject::connect(&stop, &StopSignals::received, &main,
                     [&main](int number) { main.Stop(signalName(number)); });
    const DisplayEnd displayEnd([&main] { main.StopNow(QStringLiteral("the connection to the display broke")); });
    if (!main.Load(ServerOverrides{options.listen, options.port}))
        return main.stoppedInStartUp() ? 0 : 1;

    // However the event loop ends, the service unloads first (a second Unload does nothing).
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &main, [&main] { main.Unload(); });
    return QCoreApplication::exec();
}

} // namespace tallyhost::app

namespace tallyhost {

int runService(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const app::ParsedOptions parsed = app::parseOptions(arguments);
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "tallyhost: %s\nTry 'tallyhost --help'.\n", qPrintable(parsed.error));
        return app::kBadOptions;
    }
    if (parsed.options.help) {
        std::fputs(qPrintable(app::usageText()), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("%s\n", TALLYHOST_BUILD_TAG);
        return 0;
    }

    localzone::readOnce();
    // Only the program's name goes to Qt: every argument was ours. Without a screen named (a start
    // from a service unit, cron or ssh) Qt would abort trying to open the desk's: the service runs
    // hidden on the offscreen platform instead, chosen here so the programs it starts inherit no
    // platform of its choosing.
    const bool screenNamed = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                             || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    char *qtArgv[] = {argv[0], nullptr, nullptr, nullptr};
    int qtArgc = 1;
    if (!screenNamed) {
        qtArgv[qtArgc++] = platformOption;
        qtArgv[qtArgc++] = offscreen;
    }
    QApplication application(qtArgc, qtArgv);
    // Windows on these platforms are seen by no one, whoever chose them.
    const QString platform = QGuiApplication::platformName();
    dialogs::setWithoutScreen(platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"));
    QApplication::setApplicationName(QStringLiteral("Tallyhost"));
    QApplication::setApplicationVersion(QStringLiteral(TALLYHOST_VERSION));
    // The settings windows are the only windows ever shown: closing one must not end the service.
    QApplication::setQuitOnLastWindowClosed(false);
    return app::runMainWindow(parsed.options);
}

} // namespace tallyhost
