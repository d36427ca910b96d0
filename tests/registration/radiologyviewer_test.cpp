// The radiology viewer: its settings, the address it is opened with and the program that opens it.
#include "core/savetofile.h"
#include "platform/apperror.h"
#include "platform/diaglog.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "platform/secret.h"
#include "registration/radiologyviewer.h"

#include "eventloop.h"
#include "filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallyhost;

namespace {

struct Start {
    QString program;
    QStringList arguments;
};

class RadiologyViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        paths::setProgramDir(dir.path());
        paths::setDriveRoot(dir.path());
        secret::setKeyFile(dir.filePath(QStringLiteral("tallyhost.key")));
        diaglog::setFileName(dir.filePath(QStringLiteral("tallyhost.log")));
        launcher::setRecorder([this](const QString &program, const QStringList &arguments) {
            starts.push_back({program, arguments});
            return startWorks;
        });
    }
    void TearDown() override
    {
        launcher::setRecorder({});
        diaglog::setFileName(QString());
        secret::setKeyFile(QString());
        paths::setProgramDir(QString());
        paths::setDriveRoot(QString());
    }

    static void set(const char *key, const QString &value)
    {
        SavetoFile::WriteIniAppDir(QStringLiteral("Setting.ini"), QStringLiteral("RIS"), QString::fromLatin1(key), value);
    }
    // The four settings in a fresh Setting.ini, but the one named.
    void configure(const char *without = "")
    {
        QFile::remove(SavetoFile::programFolderFile(QStringLiteral("Setting.ini")));
        const std::pair<const char *, QString> settings[] = {
            {"Server", QStringLiteral("https://pacs.rs.local:8443/viewer")},
            {"Login", QStringLiteral("desk 1")},
            {"Password", secret::protect(QStringLiteral("rahasia&LICD=0"))},
            {"Code", QStringLiteral("LIC-77")},
        };
        for (const auto &[key, value] : settings)
            if (qstrcmp(key, without) != 0)
                set(key, value);
    }
    QString log() const
    {
        QFile f(diaglog::fileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    std::vector<Start> starts;
    bool startWorks = true;
};

} // namespace

TEST_F(RadiologyViewer, OpensOneAddressWhoseValuesCannotAddParts)
{
    configure();
    registration::radiology::openViewer(QStringLiteral("&VTYPE=x y"), QStringLiteral("CT"));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, "xdg-open");
    ASSERT_EQ(starts[0].arguments.size(), 1);
    EXPECT_EQ(starts[0].arguments[0],
              "zetta://URL=https://pacs.rs.local:8443/viewer&LID=desk%201&LPW=rahasia%26LICD%3D0&LICD=LIC-77"
              "&PID=%26VTYPE%3Dx%20y&VTYPE=CT");
}

TEST_F(RadiologyViewer, ConfiguredCommandKeepsItsOwnArguments)
{
    configure();
    set("Command", QStringLiteral("\"/opt/Radiologi Viewer/open\" --new-window"));
    registration::radiology::openViewer(QStringLiteral("11000001"), QStringLiteral("MR"));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, "/opt/Radiologi Viewer/open");
    ASSERT_EQ(starts[0].arguments.size(), 2);
    EXPECT_EQ(starts[0].arguments[0], "--new-window");
    EXPECT_TRUE(starts[0].arguments[1].endsWith("&PID=11000001&VTYPE=MR"));
}

TEST_F(RadiologyViewer, AMissingSettingStartsNothingAndNamesTheSettingOnly)
{
    for (const char *key : {"Server", "Login", "Password", "Code"}) {
        SCOPED_TRACE(key);
        configure(key);
        try {
            registration::radiology::openViewer(QStringLiteral("11000001"), QStringLiteral("CT"));
            ADD_FAILURE() << "no error";
        } catch (const AppError &e) {
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(key))) << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(QStringLiteral("rahasia")));
            EXPECT_FALSE(e.description().contains(QStringLiteral("pacs.rs.local")));
        }
    }
    // A server given as an empty value is no server either.
    configure();
    set("Server", QString());
    EXPECT_THROW(registration::radiology::openViewer(QStringLiteral("11000001"), QStringLiteral("CT")), AppError);
    EXPECT_TRUE(starts.empty());
}

TEST_F(RadiologyViewer, AProgramThatDoesNotStartIsAnErrorThatCarriesNoAddress)
{
    configure();
    startWorks = false;
    try {
        registration::radiology::openViewer(QStringLiteral("11000001"), QStringLiteral("CT"));
        ADD_FAILURE() << "no error";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("xdg-open")));
        EXPECT_FALSE(e.description().contains(QStringLiteral("zetta")));
        EXPECT_FALSE(e.description().contains(QStringLiteral("rahasia")));
    }
}

TEST_F(RadiologyViewer, TheSecretToolWritesTheSettingsWithThePasswordSealed)
{
    const QString program = qEnvironmentVariable("TALLYHOST_BUILD_DIR") + QStringLiteral("/tallyhost-secret");
    if (!QFile::exists(program))
        GTEST_SKIP() << "this build has no tools";
    QProcess tool;
    tool.start(program,
               {QStringLiteral("--program-dir"), dir.path(), QStringLiteral("--key-file"), secret::keyFile(), QStringLiteral("ris"),
                QStringLiteral("https://pacs.rs.local/v"), QStringLiteral("loket"), QStringLiteral("LIC-1")});
    tool.write("sandi rahasia\n");
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QFile ini(SavetoFile::programFolderFile(QStringLiteral("Setting.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("sandi"));
    const registration::radiology::ViewerSettings settings = registration::radiology::ViewerSettings::read();
    EXPECT_EQ(settings.server, "https://pacs.rs.local/v");
    EXPECT_EQ(settings.login, "loket");
    EXPECT_EQ(settings.password, "sandi rahasia");
    EXPECT_EQ(settings.code, "LIC-1");
    EXPECT_EQ(settings.command, "xdg-open");
}

TEST_F(RadiologyViewer, TheSecretToolSaysSoAndExitsWithAnErrorWhenTheDiskIsFull)
{
    const QString program = qEnvironmentVariable("TALLYHOST_BUILD_DIR") + QStringLiteral("/tallyhost-secret");
    if (!QFile::exists(program))
        GTEST_SKIP() << "this build has no tools";
    const QString ini = SavetoFile::programFolderFile(QStringLiteral("Setting.ini"));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Koneksi]\r\na=db.rs.local~\r\nb=5432~\r\nc=simrs~\r\ne=simrs~\r\n\r\n"
                   "[Bridging]\r\nShare1=\\\\pacs01~\r\nMount1=/mnt/pacs01~\r\n\r\n[SimakBMN]\r\nKodeSatker=01234567890123456789~\r\n");
    }
    secret::protect(QStringLiteral("x")); // the key file is there already
    const QByteArray before = test::readFile(ini);
    // The disk is full before a new copy of the file is whole: in the tool's process only.
    const rlim_t limit = rlim_t(before.size() / 2);
    QProcess tool;
    tool.setChildProcessModifier([limit] { test::FileSizeLimit::applyInChild(limit); });
    tool.start(program, {QStringLiteral("--program-dir"), dir.path(), QStringLiteral("--key-file"), secret::keyFile(),
                         QStringLiteral("ris"), QStringLiteral("https://pacs.rs.local/v"), QStringLiteral("loket"),
                         QStringLiteral("LIC-1")});
    tool.write("sandi rahasia\n");
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QString message = QString::fromLocal8Bit(tool.readAllStandardError());
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(tool.exitCode(), 0);
    EXPECT_TRUE(message.startsWith(QStringLiteral("tallyhost-secret: RIS/Server cannot be stored: "))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("sandi")));
    EXPECT_EQ(test::readFile(ini), before);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList());
}
