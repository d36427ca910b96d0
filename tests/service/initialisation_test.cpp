// What the main window does before it loads: the start-up script and the card-printer versions.
#include "servicefixture.h"

#include "core/cardprintersdk.h"
#include "core/dizirestmain.h"
#include "core/startupscript.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <sys/stat.h>
#include <unistd.h>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

// The script records the path it was started as, so a test sees it ran and how.
const QByteArray kScript = "printf '%s' \"$0\" > \"$(dirname \"$0\")/ran.txt\"\n";

class InitialisationTest : public ServiceTest {
protected:
    // A program folder whose name a shell would take apart: blanks, ";" and a command substitution.
    QString hostileProgramDir()
    {
        const QString dir = m_program.filePath(QStringLiteral("Program Files; touch pwned $(touch pwned2)"));
        EXPECT_TRUE(QDir().mkpath(dir));
        return dir;
    }
    void placeScript(const QString &dir, mode_t mode, uid_t owner = ::geteuid())
    {
        const QString path = startupscript::scriptPath(dir);
        writeFile(path, kScript);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        if (owner != ::geteuid()) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, gid_t(-1)), 0);
        }
    }
};

TEST_F(InitialisationTest, aTrustedScriptStartsWithItsPathAsOneArgument)
{
    const QString dir = hostileProgramDir();
    placeScript(dir, 0700);
    paths::setProgramDir(dir);
    DiziRESTMain main; // initialisation starts the script and does not wait for it
    const QString ran = QDir(dir).filePath(QStringLiteral("ran.txt"));
    ASSERT_TRUE(spinUntil([&] { return QFileInfo(ran).size() > 0; }));
    EXPECT_EQ(QString::fromUtf8(readFile(ran)), startupscript::scriptPath(dir));
    // No shell took the folder's name apart: nothing it names was run.
    EXPECT_FALSE(QFileInfo::exists(QDir(dir).filePath(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(dir).filePath(QStringLiteral("pwned2"))));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("pwned2"))));
}

struct RefusedCase {
    const char *name;
    mode_t mode;
    bool otherOwner;
    const char *reason;
};

class RefusedScript : public InitialisationTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedScript, isNotStartedAndTheRefusalIsLogged)
{
    const RefusedCase &c = GetParam();
    if (c.otherOwner && ::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    placeScript(m_program.path(), c.mode, c.otherOwner ? uid_t(65534) : ::geteuid());
    const startupscript::Result result = startupscript::start(m_program.path());
    EXPECT_EQ(result.outcome, startupscript::Outcome::Refused);
    EXPECT_EQ(result.reason, QString::fromLatin1(c.reason));
    EXPECT_TRUE(diagnosticLog().contains(QStringLiteral("decimalFormat.sh start: not started: ")))
        << diagnosticLog().toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_program.filePath(QStringLiteral("ran.txt"))));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedScript,
                         ::testing::Values(RefusedCase{"groupWritable", 0720, false, "group or others may write it"},
                                           RefusedCase{"otherWritable", 0702, false, "group or others may write it"},
                                           RefusedCase{"otherOwner", 0700, true, "it belongs to another user"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(InitialisationTest, noScriptStartsNothing)
{
    EXPECT_EQ(startupscript::start(m_program.path()).outcome, startupscript::Outcome::Absent);
    EXPECT_TRUE(diagnosticLog().isEmpty());
}

// The versions of the card-printer libraries found in the program folder become the label's tooltip.
TEST_F(InitialisationTest, theCardPrinterVersionsMakeTheLabelsTooltip)
{
    struct Case {
        const char *name;
        bool graphics, printer;
        const char *tooltip;
    };
    // Without either library first: once loaded, a library stays in the process.
    for (const Case &c : {Case{"none", false, false, ""}, Case{"printer only, 0.0.0", false, true, "Printer: None; "},
                          Case{"both", true, true, "Graphics: 1.2.3; Printer: None; "}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        if (c.graphics) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(CARDSDK_GRAPHICS), dir.filePath(QStringLiteral("libZBRGraphics.so"))));
        }
        if (c.printer) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(CARDSDK_PRINTER), dir.filePath(QStringLiteral("libZBRPrinter.so"))));
        }
        paths::setProgramDir(dir.path());
        DiziRESTMain main;
        EXPECT_EQ(main.findChild<QLabel *>(QStringLiteral("Label2"))->toolTip(), QString::fromLatin1(c.tooltip));
        EXPECT_EQ(main.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("."));
    }
}

TEST(CardPrinterTooltip, joinsOnlyTheVersionsThatAreThere)
{
    EXPECT_EQ(cardprintersdk::tooltip(QString(), QString()), QString());
    EXPECT_EQ(cardprintersdk::tooltip(QStringLiteral("2.0.1"), QString()), QStringLiteral("Graphics: 2.0.1; "));
    EXPECT_EQ(cardprintersdk::tooltip(QStringLiteral("2.0.1"), QStringLiteral("3.1.0")),
              QStringLiteral("Graphics: 2.0.1; Printer: 3.1.0; "));
}

} // namespace
