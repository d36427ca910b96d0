#include "app/service.h"

#include "buildinfo.h"

#include <QApplication>
#include <cstdio>

namespace tallyhost {

int runService(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyhost"));
    QApplication::setApplicationVersion(QStringLiteral(TALLYHOST_VERSION));
    std::printf("%s\n", TALLYHOST_BUILD_TAG);
    return 0;
}

} // namespace tallyhost
