#include "core/savetofile.h"
#include "platform/apperror.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/secret.h"

#include "filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

using namespace tallyhost;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_drive.isValid() && m_program.isValid());
        paths::setDriveRoot(m_drive.path());
        paths::setProgramDir(m_program.path());
    }
    void TearDown() override
    {
        paths::setDriveRoot(QString());
        paths::setProgramDir(QString());
    }
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString driveIni() const { return m_drive.filePath(QStringLiteral("Setting.ini")); }
    QString programIni() const { return m_program.filePath(QStringLiteral("Setting.ini")); }

    QTemporaryDir m_drive, m_program;
};

struct ReadCase {
    const char *name;
    QByteArray file;   // empty: no file at all
    const char *section;
    const char *key;
    QString expected;  // a null text: ReadIniAppDir raises error 5 and ReadIni gives ""
};

class ReadCases : public SettingsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadCases, bothPlacesReadAsTheSystemDoes)
{
    const ReadCase &c = GetParam();
    if (!c.file.isEmpty()) {
        writeFile(driveIni(), c.file);
        writeFile(programIni(), c.file);
    }
    const QString section = QString::fromUtf8(c.section), key = QString::fromUtf8(c.key);
    EXPECT_EQ(SavetoFile::ReadIni(QStringLiteral("Setting.ini"), section, key),
              c.expected.isNull() ? QString() : c.expected);
    if (c.expected.isNull()) {
        try {
            SavetoFile::ReadIniAppDir(QStringLiteral("Setting.ini"), section, key);
            ADD_FAILURE() << "no error";
        } catch (const AppError &e) {
            EXPECT_EQ(e.number(), AppError::InvalidArgument);
        }
    } else {
        EXPECT_EQ(SavetoFile::ReadIniAppDir(QStringLiteral("Setting.ini"), section, key), c.expected);
    }
}

const QByteArray k198 = QByteArray(198, 'x');
const QByteArray k199 = QByteArray(199, 'x');

INSTANTIATE_TEST_SUITE_P(
    Ini, ReadCases,
    ::testing::Values(
        ReadCase{"marked", "[Printer]\r\nBilling=EPSON L310~\r\n", "Printer", "Billing", QStringLiteral("EPSON L310")},
        ReadCase{"twoMarks", "[Printer]\r\nBilling=A~B~\r\n", "Printer", "Billing", QStringLiteral("A")},
        ReadCase{"noMark", "[Printer]\r\nBilling=EPSON\r\n", "Printer", "Billing", QString()},
        ReadCase{"onlyMark", "[Printer]\r\nBilling=~\r\n", "Printer", "Billing", QStringLiteral("")},
        ReadCase{"emptyValue", "[Printer]\r\nBilling=\r\n", "Printer", "Billing", QString()},
        ReadCase{"missingKey", "[Printer]\r\nOther=A~\r\n", "Printer", "Billing", QString()},
        ReadCase{"missingSection", "[Koneksi]\r\nBilling=A~\r\n", "Printer", "Billing", QString()},
        ReadCase{"missingFile", "", "Printer", "Billing", QString()},
        ReadCase{"namesWithoutCase", "[printer]\r\nBILLING=A~\r\n", "PRINTER", "billing", QStringLiteral("A")},
        ReadCase{"blanksAroundEquals", "[ Printer ]\n  Billing  =   A b  ~  \n", "Printer", "Billing",
                 QStringLiteral("A b  ")},
        ReadCase{"quotesDropped", "[Printer]\r\nBilling=\"A ~\"\r\n", "Printer", "Billing", QStringLiteral("A ")},
        ReadCase{"firstOfRepeated", "[Printer]\r\nBilling=A~\r\nBilling=B~\r\n[Printer]\r\nBilling=C~\r\n",
                 "Printer", "Billing", QStringLiteral("A")},
        ReadCase{"limitKeepsMark", "[Printer]\r\nBilling=" + k198 + "~\r\n", "Printer", "Billing",
                 QString::fromLatin1(k198)},
        ReadCase{"limitLosesMark", "[Printer]\r\nBilling=" + k199 + "~\r\n", "Printer", "Billing", QString()},
        ReadCase{"malformed", "\xff\xfe[Printer\r\n=~\r\ngarbage\r\n[]\r\n\x01\x02=\xc3(~", "Printer", "Billing",
                 QString()},
        ReadCase{"ansi", "[Printer]\r\nBilling=Caf\xe9 \x80~\r\n", "Printer", "Billing",
                 QString::fromUtf8("Caf\xc3\xa9 \xe2\x82\xac")},
        ReadCase{"utf8", "[Printer]\r\nBilling=Kasir \xc3\xa9t\xc3\xa9~\r\n", "Printer", "Billing",
                 QString::fromUtf8("Kasir \xc3\xa9t\xc3\xa9")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsTest, writtenValuesReadBackWithTrailingBlanks)
{
    SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("Billing"),
                         QStringLiteral("EPSON  "));
    EXPECT_EQ(SavetoFile::ReadIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("Billing")),
              QStringLiteral("EPSON  "));
    EXPECT_EQ(readFile(driveIni()), QByteArray("[Printer]\r\nBilling=EPSON  ~\r\n"));
    EXPECT_FALSE(QFile::exists(programIni()));
}

TEST_F(SettingsTest, writerReplacesInPlaceAndAppendsNewKeysAndSections)
{
    writeFile(programIni(), "; kept\r\n[Koneksi]\r\na = old~\r\nb=1395~\r\n\r\n[Other]\r\nx=1\r\n");
    SavetoFile::WriteIniAppDir(QStringLiteral("Setting.ini"), QStringLiteral("KONEKSI"), QStringLiteral("A"),
                               QStringLiteral("db.local"));
    SavetoFile::WriteIniAppDir(QStringLiteral("Setting.ini"), QStringLiteral("Koneksi"), QStringLiteral("c"),
                               QStringLiteral("postgres"));
    SavetoFile::WriteIniAppDir(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("Billing"),
                               QString());
    EXPECT_EQ(readFile(programIni()),
              QByteArray("; kept\r\n[Koneksi]\r\nA=db.local~\r\nb=1395~\r\nc=postgres~\r\n\r\n[Other]\r\nx=1\r\n"
                         "\r\n[Printer]\r\nBilling=~\r\n"));
    EXPECT_EQ(SavetoFile::ReadIniAppDir(QStringLiteral("Setting.ini"), QStringLiteral("Printer"),
                                        QStringLiteral("Billing")),
              QString());
}

TEST_F(SettingsTest, aReadScopeReadsEachFileOnceAndSeesEveryWrite)
{
    const auto printer = [] {
        return SavetoFile::ReadIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("Billing"));
    };
    writeFile(driveIni(), "[Printer]\r\nBilling=A~\r\n");
    {
        ini::ReadScope request;
        EXPECT_EQ(printer(), QStringLiteral("A"));
        const auto host = [] { return SavetoFile::ReadIniAppDir(QStringLiteral("Setting.ini"), QStringLiteral("Koneksi"), QStringLiteral("a")); };
        EXPECT_THROW(host(), AppError); // no program-folder file yet
        writeFile(driveIni(), "[Printer]\r\nBilling=B~\r\n"); // both changed behind the request's back
        writeFile(programIni(), "[Koneksi]\r\na=db~\r\n");
        EXPECT_EQ(printer(), QStringLiteral("A")); // the request reads each file once
        EXPECT_THROW(host(), AppError);
        {
            ini::ReadScope inner; // a request served while the first one waits
            EXPECT_EQ(printer(), QStringLiteral("B"));
        }
        SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("Billing"),
                             QStringLiteral("C"));
        EXPECT_EQ(printer(), QStringLiteral("C")); // its own write is seen at once
        EXPECT_EQ(host(), QStringLiteral("db"));   // and every file is read again after a write
    }
    writeFile(driveIni(), "[Printer]\r\nBilling=D~\r\n");
    EXPECT_EQ(printer(), QStringLiteral("D")); // outside a scope every read reads the file
}

TEST_F(SettingsTest, aValueThatWouldBreakTheFileIsRefusedAndNothingIsLost)
{
    writeFile(driveIni(), "[Printer]\r\nBilling=A~\r\n");
    QString error;
    EXPECT_FALSE(ini::writeValue(driveIni(), QStringLiteral("Printer"), QStringLiteral("Billing"),
                                 QStringLiteral("B\r\n[Koneksi]"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(driveIni()), QByteArray("[Printer]\r\nBilling=A~\r\n"));
}

TEST_F(SettingsTest, aFileThatCannotBeWrittenIsReportedAndNothingIsMade)
{
    // A folder standing where the file should be, and a file standing where a folder should be.
    ASSERT_TRUE(QDir().mkpath(m_drive.filePath(QStringLiteral("Setting.ini"))));
    QString error;
    EXPECT_FALSE(ini::writeValue(driveIni(), QStringLiteral("Printer"), QStringLiteral("Billing"),
                                 QStringLiteral("B~"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(SavetoFile::ReadIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("Billing")),
              QString());
    writeFile(m_drive.filePath(QStringLiteral("plain")), "x");
    EXPECT_FALSE(ini::writeValue(m_drive.filePath(QStringLiteral("plain/Setting.ini")), QStringLiteral("Printer"),
                                 QStringLiteral("Billing"), QStringLiteral("B~")));
    EXPECT_EQ(readFile(m_drive.filePath(QStringLiteral("plain"))), QByteArray("x"));
}

TEST_F(SettingsTest, aFullDiskLeavesEverySectionAsItWasAndTheWriteSaysSo)
{
    const QByteArray program = "[Koneksi]\r\na=db.rs.local~\r\nb=5432~\r\nc=simrs~\r\ne=simrs~\r\n\r\n"
                               "[Bridging]\r\nShare1=\\\\pacs01~\r\nMount1=/mnt/pacs01~\r\n\r\n"
                               "[SimakBMN]\r\nKodeSatker=01234567890123456789~\r\n";
    const QByteArray drive = "[Printer]\r\nBilling=Kasir-Epson~\r\n";
    writeFile(programIni(), program);
    writeFile(driveIni(), drive);
    struct Case {
        const char *file;
        QString path;
        std::function<void()> write;
    };
    // The disk is full before a new copy of either file is whole.
    const Case cases[] = {
        {"program folder", programIni(), [] { SavetoFile::WriteIniAppDir(QStringLiteral("Setting.ini"), QStringLiteral("RIS"),
                                                           QStringLiteral("Server"), QStringLiteral("https://pacs.rs.local/v")); }},
        {"drive root", driveIni(), [] { SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"),
                                                 QStringLiteral("Kwitansi"), QStringLiteral("Loket-Dua")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        QString thrown;
        int number = 0;
        {
            test::FileSizeLimit limit(rlim_t(QFileInfo(c.path).size() / 2));
            ASSERT_TRUE(limit.active());
            try {
                c.write();
            } catch (const AppError &e) {
                thrown = e.description();
                number = e.number();
            }
        }
        EXPECT_EQ(number, 75);
        EXPECT_TRUE(thrown.contains(QStringLiteral("cannot be stored"))) << thrown.toStdString();
        EXPECT_FALSE(thrown.contains(QStringLiteral("pacs.rs.local")) || thrown.contains(QStringLiteral("Loket-Dua")));
    }
    EXPECT_EQ(readFile(programIni()), program);
    EXPECT_EQ(readFile(driveIni()), drive);
    for (const QTemporaryDir *dir : {&m_program, &m_drive})
        EXPECT_EQ(QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Setting.ini"});
}

TEST_F(SettingsTest, secretsRoundTripUnderAnOwnerOnlyKey)
{
    const QString keyPath = m_program.filePath(QStringLiteral("keys/tallyhost.key"));
    secret::setKeyFile(keyPath);
    const QString sealed = secret::protect(QStringLiteral("rahasia;}~"));
    EXPECT_TRUE(secret::isProtected(sealed));
    EXPECT_FALSE(sealed.contains(QStringLiteral("rahasia")));
    EXPECT_FALSE(sealed.contains(QLatin1Char('~')));
    EXPECT_EQ(secret::unprotect(sealed), QStringLiteral("rahasia;}~"));
    EXPECT_EQ(secret::unprotect(QStringLiteral("clear-password")), QStringLiteral("clear-password"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(keyPath).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    QString damaged = sealed;
    damaged[damaged.size() - 3] = damaged.at(damaged.size() - 3) == QLatin1Char('A') ? QLatin1Char('B')
                                                                                     : QLatin1Char('A');
    EXPECT_THROW(secret::unprotect(damaged), AppError);
    secret::setKeyFile(m_program.filePath(QStringLiteral("other.key")));
    EXPECT_THROW(secret::unprotect(sealed), AppError); // no key file: it is not made up on reading
    secret::setKeyFile(QString());
}

} // namespace
