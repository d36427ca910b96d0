#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallyhost;

TEST(Paths, WindowsPlacesLandUnderTheDriveRoot)
{
    QTemporaryDir root;
    paths::setDriveRoot(root.path());
    struct Case { const char *windows; QString expected; };
    const Case cases[] = {
        {"c:\\sign_temp", root.path() + "/sign_temp"},
        {"C:/log.txt", root.path() + "/log.txt"},
        {"C:\\Setting.ini", root.path() + "/Setting.ini"},
        {"c:\\sign_temp\\pickasir_Format.jpg", root.path() + "/sign_temp/pickasir_Format.jpg"},
        {"c:\\", root.path()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(paths::fromWindowsPath(QString::fromLatin1(c.windows)), c.expected) << c.windows;
    paths::setDriveRoot(QString());
}

TEST(Paths, DriveRootFallsBackToEnvironmentThenProgramFolder)
{
    QTemporaryDir program, envRoot;
    paths::setProgramDir(program.path());
    paths::setDriveRoot(QString());
    qunsetenv("TALLYHOST_DRIVE_ROOT");
    EXPECT_EQ(paths::driveRoot(), program.path());
    qputenv("TALLYHOST_DRIVE_ROOT", envRoot.path().toUtf8());
    EXPECT_EQ(paths::driveRoot(), envRoot.path());
    qunsetenv("TALLYHOST_DRIVE_ROOT");
    paths::setProgramDir(QString());
}

TEST(Dialogs, OncePerScopeAsksOnceAndRepeatsTheAnswer)
{
    int asked = 0;
    dialogs::setMessageResponder([&](const dialogs::MessageBox &box) {
        ++asked;
        EXPECT_EQ(box.title, QStringLiteral("Tallyhost")); // the application's title when none is given
        return dialogs::Answer::No;
    });
    {
        dialogs::OncePerScope once;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dialogs::message("same", QString(), dialogs::Icon::Critical, dialogs::Buttons::YesNo),
                      dialogs::Answer::No);
        dialogs::message("other");
    }
    EXPECT_EQ(asked, 2);
    dialogs::message("same");
    EXPECT_EQ(asked, 3); // outside the scope every box is shown
    dialogs::setMessageResponder({});
}
