// The main of every test program: a QApplication (offscreen) so widgets, painters and sockets work.
#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Tests must never reach a real printer: every CUPS call goes to the private server that
// scripts/test-cups runs, or, when it is not running, to a socket where nothing listens.
void confineCups()
{
    QByteArray server = "/nonexistent/tallyhost-test-cups.sock";
    QFile env(qEnvironmentVariable("TALLYHOST_BUILD_DIR") + QStringLiteral("/testcups/cups.env"));
    if (env.open(QIODevice::ReadOnly)) {
        while (!env.atEnd()) {
            const QByteArray line = env.readLine().trimmed();
            if (line.startsWith("CUPS_SERVER="))
                server = line.mid(int(qstrlen("CUPS_SERVER=")));
        }
    }
    qputenv("CUPS_SERVER", server);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    confineCups();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyhost"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
