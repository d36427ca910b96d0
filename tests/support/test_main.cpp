// The main of every test program: a QApplication (offscreen) so widgets, painters and sockets work.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyhost"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
