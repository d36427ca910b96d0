// Every file the service replaces is written by one helper: whole or not at all, never through a link.
#include "platform/replacefile.h"

#include "eventloop.h"
#include "filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tallyhost;
using tallyhost::test::FileSizeLimit;
using tallyhost::test::readFile;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Everything in the folder, hidden names too.
QStringList entries(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

TEST(ReplaceFile, TheNewBytesReplaceTheFileWholeAndItsPermissionsStay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Setting.ini"));
    ASSERT_TRUE(files::replaceFile(path, QByteArray("[Koneksi]\r\na=db~\r\n")));
    const mode_t umask = ::umask(0);
    ::umask(umask);
    EXPECT_EQ(modeOf(path), 0666 & ~umask);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(files::replaceFile(path, QByteArray("x")));
    EXPECT_EQ(readFile(path), QByteArray("x"));
    EXPECT_EQ(modeOf(path), 0640u);
    // Asked-for bits hold whatever the umask and the file before.
    QString reason;
    ASSERT_TRUE(files::replaceFile(path, QByteArray(), &reason, {.permissions = 0644})) << reason.toStdString();
    EXPECT_EQ(readFile(path), QByteArray());
    EXPECT_EQ(modeOf(path), 0644u);
    EXPECT_EQ(entries(dir), QStringList{"Setting.ini"});
}

TEST(ReplaceFile, ALinkAtTheNameIsReplacedAndWhatItPointsToStays)
{
    QTemporaryDir dir, elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("passwd"));
    writeFile(target, "root:x:0:0\n");
    const QString path = dir.filePath(QStringLiteral("SimakBMN20261219_0800.txt"));
    ASSERT_TRUE(QFile::link(target, path));
    const QString dangling = dir.filePath(QStringLiteral("tmp_lumens.jpg"));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("made-there")), dangling));
    for (const QString &name : {path, dangling}) {
        SCOPED_TRACE(name.toStdString());
        QString reason;
        ASSERT_TRUE(files::replaceFile(name, QByteArray("export\r\n"), &reason)) << reason.toStdString();
        EXPECT_FALSE(QFileInfo(name).isSymLink());
        EXPECT_EQ(readFile(name), QByteArray("export\r\n"));
    }
    EXPECT_EQ(readFile(target), QByteArray("root:x:0:0\n"));
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"passwd"});
}

TEST(ReplaceFile, AFullDiskLeavesTheOldFileByteForByteAndNothingBesideIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Setting.ini"));
    const QByteArray old = "[Koneksi]\r\na=db.rs.local~\r\n\r\n[Bridging]\r\nShare1=\\\\pacs01~\r\n";
    writeFile(path, old);
    for (const bool synced : {true, false}) {
        for (const qsizetype size : {qsizetype(old.size() + 1), qsizetype(1 << 20)}) {
            SCOPED_TRACE(synced ? "synced" : "unsynced");
            SCOPED_TRACE(size);
            files::ReplaceFailure failure;
            bool replaced = true;
            {
                FileSizeLimit limit(rlim_t(old.size()));
                ASSERT_TRUE(limit.active());
                replaced = files::replaceFile(path, QByteArray(size, 'n'), &failure, {.synced = synced});
            }
            EXPECT_FALSE(replaced);
            EXPECT_FALSE(failure.written);
            EXPECT_TRUE(failure.reason.startsWith(path + QStringLiteral(": "))) << failure.reason.toStdString();
            EXPECT_EQ(readFile(path), old);
            EXPECT_EQ(entries(dir), QStringList{"Setting.ini"});
        }
    }
    // Within the limit the same write goes through.
    {
        FileSizeLimit limit(rlim_t(old.size()));
        EXPECT_TRUE(files::replaceFile(path, old.left(10)));
    }
    EXPECT_EQ(readFile(path), old.left(10));
}

TEST(ReplaceFile, ANameThatCannotBeTakenOrAFolderThatIsNoneFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("ORD1.txt/inside")));
    writeFile(dir.filePath(QStringLiteral("plain")), "x");
    struct Case {
        const char *name;
        bool written;
    };
    const Case cases[] = {{"ORD1.txt", true}, {"plain/a.txt", false}, {"missing/a.txt", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        files::ReplaceFailure failure;
        EXPECT_FALSE(files::replaceFile(dir.filePath(QLatin1String(c.name)), QByteArray("bytes"), &failure));
        EXPECT_EQ(failure.written, c.written);
        EXPECT_FALSE(failure.reason.isEmpty());
    }
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("ORD1.txt/inside"))).isDir());
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("plain"))), QByteArray("x"));
    EXPECT_EQ(entries(dir), (QStringList{"ORD1.txt", "plain"}));
}

TEST(ReplaceFile, ATemporaryNameTellsWhichFileItStandsFor)
{
    const struct {
        const char *name;
        const char *replaced; // null: no temporary name
    } cases[] = {
        {".pickasir_Format.jpg.aB3dE9", "pickasir_Format.jpg"},
        {".ORD1.txt.zzzzzz", "ORD1.txt"},
        {"pickasir_Format.jpg", nullptr},
        {".pickasir_Format.jpg", nullptr},
        {".pickasir_Format.jpg.aB3dE", nullptr},
        {".pickasir_Format.jpg.aB3dE9x", nullptr},
        {".pickasir_Format.jpg.aB-dE9", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString replaced = files::replacedName(QLatin1String(c.name));
        if (c.replaced)
            EXPECT_EQ(replaced, QLatin1String(c.replaced));
        else
            EXPECT_TRUE(replaced.isNull());
    }
}
