#include "printing/dispatcher.h"

#include "platform/apperror.h"
#include "platform/diaglog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::dispatch;

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { diaglog::setFileName(logDir.filePath("tallyhost.log")); }
    void TearDown() override { diaglog::setFileName(QString()); }
    QTemporaryDir logDir;
};

} // namespace

TEST(DispatchQuery, CutsPairsAtAmpersandAndValuesBetweenTheFirstTwoEquals)
{
    const DispatchQuery q(QStringLiteral("sel=zero&a=one=lost&noequals&&e="), 10);
    EXPECT_EQ(q.selector(), "sel");
    EXPECT_EQ(q.value(0), "zero");
    EXPECT_EQ(q.value(1), "one");           // text after a second "=" belongs to neither
    EXPECT_FALSE(q.hasValue(2));            // a pair without "=" has no value
    EXPECT_FALSE(q.hasValue(3));            // an empty pair has neither key nor value
    EXPECT_TRUE(q.hasValue(4));
    EXPECT_EQ(q.value(4), "");
    EXPECT_FALSE(q.hasValue(5));
    EXPECT_THROW(q.value(2), AppError);
}

TEST(DispatchQuery, ReadsOnlyThePairLimit)
{
    QStringList pairs;
    for (int i = 0; i < 12; ++i)
        pairs << QStringLiteral("k%1=v%1").arg(i);
    const DispatchQuery q(pairs.join('&'), 10);
    EXPECT_TRUE(q.hasValue(9));
    EXPECT_FALSE(q.hasValue(10));
}

TEST(DispatchQuery, CopyCountRoundsHalfToEvenAndRefusesOutOfRange)
{
    struct Case { const char *p0; int copies; bool fits; };
    const Case cases[] = {
        {"1", 1, true},     {"2.5", 2, true},   {"3.5", 4, true},     {"  7abc", 7, true},
        {"abc", 0, true},   {"", 0, true},      {"-2", -2, true},     {"1e2", 100, true},
        {"32767", 32767, true}, {"-32768", -32768, true}, {"32767.6", 0, false},
        {"40000", 0, false}, {"1e999", 0, false}, {".5", 0, true},     {"1.5e1", 15, true},
        {"1e-400", 0, true}, {"-1e-400", 0, true}, {" \t12", 12, true},
    };
    for (const Case &c : cases) {
        const DispatchQuery q(QStringLiteral("sel=") + QString::fromLatin1(c.p0), 10);
        if (c.fits)
            EXPECT_EQ(q.copyCount(), c.copies) << c.p0;
        else
            EXPECT_THROW(q.copyCount(), AppError) << c.p0;
    }
    EXPECT_THROW(DispatchQuery(QStringLiteral("sel"), 10).copyCount(), AppError);
    // Numerals too long for a double: a tiny one reads as 0, a huge one does not fit.
    EXPECT_EQ(DispatchQuery(QStringLiteral("sel=0.") + QString(400, u'0') + QStringLiteral("7"), 10).copyCount(), 0);
    EXPECT_THROW(DispatchQuery(QStringLiteral("sel=7") + QString(400, u'0'), 10).copyCount(), AppError);
}

TEST_F(DispatcherTest, BuildsTheRowsReplyAndMakesEachCallInFullOrNotAtAll)
{
    QList<CallArgs> made;
    const PrintFunction record = [&](const CallArgs &a) { made << a; };
    const Dispatcher d({QStringLiteral("\\printvb\\test")},
                       {{"doc", "Cetak!!", {}, {{"p1, copy, p2", record}}},
                        {"two", "Dua", "mo@lumen", {{"p1", record}, {"p3", record}}},
                        {"order", "Urut", "vtk@lumen", {{"p0 to p2, p5, p4, p3", record}}}});

    EXPECT_EQ(d.dispatch(QStringLiteral("doc=2.5&a=X&b=false")), kBom + R"({"Status":"Cetak!!"})");
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0][0], "X");
    EXPECT_EQ(made[0].copies(), 2);
    EXPECT_EQ(made[0][2], "false");
    // The copy count keeps its place; a position past the arguments is no empty text but an error.
    EXPECT_EQ(made[0].size(), 3);
    EXPECT_THROW(made[0][3], AppError);

    // A missing value skips the call, not the reply; the reply says why.
    made.clear();
    const QByteArray missing = d.dispatch(QStringLiteral("doc=1&a=X"));
    EXPECT_TRUE(made.isEmpty());
    EXPECT_TRUE(missing.startsWith(kBom + R"({"Status":"Cetak!!","Error":")")) << missing.constData();

    // Each call is its own step: the first failing does not stop the second.
    made.clear();
    EXPECT_TRUE(d.dispatch(QStringLiteral("two=&&x=&y=Y")).startsWith(kBom + R"({"Status":"Dua","by":"mo@lumen","Error")"));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0][0], "Y");

    made.clear();
    EXPECT_EQ(d.dispatch(QStringLiteral("order=0&a=1&b=2&c=3&d=4&e=5")), kBom + R"({"Status":"Urut","by":"vtk@lumen"})");
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ((QStringList{made[0][0], made[0][1], made[0][2], made[0][3], made[0][4], made[0][5]}),
              (QStringList{"0", "1", "2", "5", "4", "3"}));
}

TEST_F(DispatcherTest, UnknownSelectorEmptyQueryAndFailingPrints)
{
    int calls = 0;
    const Dispatcher d({QStringLiteral("\\printvb\\test")},
                       {{"fails", "Cetak", {}, {{"p0", [&](const CallArgs &) { ++calls; throw AppError(5, "printer \"HP\" is gone"); }}}},
                        {"own", "Cetak", {}, {{"p0", [](const CallArgs &) { throw PlainError(5, "no printer for key \"Billing\""); }}}}});
    const QByteArray error = d.dispatch(QStringLiteral("Fails=1"));
    EXPECT_EQ(error, kBom + R"({"Status":"Error"})");
    EXPECT_EQ(error.size(), 21);
    EXPECT_EQ(d.dispatch(QString()), QByteArray());
    EXPECT_EQ(d.dispatch(QStringLiteral("&fails=1")), kBom + R"({"Status":"Error"})");

    // The reason reaches the client and the diagnostic log without the quoted value.
    const QByteArray failed = d.dispatch(QStringLiteral("fails=1"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(failed, kBom + QString::fromUtf8(R"({"Status":"Cetak","Error":"printer … is gone"})").toUtf8());
    QFile log(diaglog::fileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    EXPECT_TRUE(logged.contains("\\printvb\\test fails: printer")) << logged.constData();
    EXPECT_FALSE(logged.contains("HP"));

    // The service's own texts keep their quotes: they name a setting, never a value.
    EXPECT_EQ(d.dispatch(QStringLiteral("own=1")), kBom + R"({"Status":"Cetak","Error":"no printer for key \"Billing\""})");

    const Dispatcher quiet({QStringLiteral("\\printvb\\jenazah"), 10, false}, {});
    EXPECT_EQ(quiet.dispatch(QStringLiteral("nothing=1")), QByteArray());
}
