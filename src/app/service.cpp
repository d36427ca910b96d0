#include "app/service.h"

#include "app/stopsignals.h"
#include "app/wiring.h"
#include "buildinfo.h"
#include "core/dizirestmain.h"
#include "core/requestrouter.h"
#include "platform/localzone.h"
#include "platform/paths.h"

#include <QApplication>
#include <cstdio>

namespace tallyhost::app {

int runMainWindow(const Options &options)
{
    if (!options.programDir.isEmpty())
        paths::setProgramDir(options.programDir);
    if (!options.driveRoot.isEmpty())
        paths::setDriveRoot(options.driveRoot);
    plugServices();

    DiziRESTMain main;
    registerDispatchers(main.router());
    if (!main.Load(ServerOverrides{options.listen, options.port}))
        return 1;

    QObject::connect(&main, &DiziRESTMain::finished, qApp, [](int code) { QCoreApplication::exit(code); });
    StopSignals stop;
    QObject::connect(&stop, &StopSignals::received, &main, [&main] {
        main.Unload();
        emit main.finished(0);
    });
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
    // Only the program's name goes to Qt: every argument was ours.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyhost"));
    QApplication::setApplicationVersion(QStringLiteral(TALLYHOST_VERSION));
    // The settings windows are the only windows ever shown: closing one must not end the service.
    QApplication::setQuitOnLastWindowClosed(false);
    return app::runMainWindow(parsed.options);
}

} // namespace tallyhost
