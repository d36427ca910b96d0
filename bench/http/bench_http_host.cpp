// Runs Dedezeve and RequestRouter without the main window, for load tests.
// Usage: bench_http_host [--port N] [--log FILE]; prints "listening on PORT" once it listens.
#include "core/dedezeve.h"
#include "core/requestrouter.h"
#include "platform/apperror.h"
#include "platform/localzone.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    tallyhost::localzone::readOnce(); // as the service does
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    tallyhost::ServerSettings settings;
    settings.port = 0;
    QString logFile = QStringLiteral("log.txt");
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--port"))
            settings.port = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--log"))
            logFile = args[i + 1];
    }
    tallyhost::Dedezeve server(settings);
    tallyhost::RequestRouter router;
    if (!router.openLog(logFile)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(logFile));
        return 1;
    }
    router.attach(server);
    try {
        server.StartListening();
    } catch (const tallyhost::AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    std::printf("listening on %u\n", unsigned(server.listeningPort()));
    std::fflush(stdout);
    return app.exec();
}
