// The cashier's selector table through frmKasir::Kasir, with the real connection of the request: the
// replies of the table's edge cases, the rows that choose their report, and the rows that call twice.
#include "printenvironment.h"

#include "cashier/frmkasir.h"
#include "core/koneksi.h"
#include "printing/dispatcher.h"

#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

QByteArray reply(const QString &json)
{
    return kBom + json.toUtf8();
}

const dispatch::SelectorRow *rowOf(const QString &selector)
{
    for (const dispatch::SelectorRow &row : cashier::frmKasir::module().dispatcher().rows())
        if (row.selector == selector)
            return &row;
    return nullptr;
}

class KasirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString reason;
        ASSERT_TRUE(env.ready(&reason)) << reason.toStdString();
    }

    static QByteArray kasir(const QString &query)
    {
        const QByteArray bytes = cashier::frmKasir::Kasir(query);
        settle();
        return bytes;
    }

    PrintEnvironment env;
};

} // namespace

TEST_F(KasirTest, RepliesOfTheTablesEdgeCases)
{
    struct Case {
        const char *name;
        QString query;
        QByteArray bytes;      // the whole reply, or its start when `prefix`
        bool prefix = false;
    };
    const Case cases[] = {
        {"empty query", QString(), QByteArray()},
        {"unknown selector", QStringLiteral("cetak-apa=1"), reply(R"({"Status":"Error"})")},
        {"selector differing in case", QStringLiteral("Cetak-Billing=1&noreg=1&view=false"), reply(R"({"Status":"Error"})")},
        {"empty first pair", QStringLiteral("&cetak-billing=1"), reply(R"({"Status":"Error"})")},
        {"selector alone, no value", QStringLiteral("cetak-billing"),
         reply(R"({"Status":"Cetak Billing!!","Error":"the request has no value at position 2"})")},
        {"missing value skips the call, not the reply", QStringLiteral("cetak-billing=1&noreg=1"),
         reply(R"({"Status":"Cetak Billing!!","Error":"the request has no value at position 3"})")},
        {"no document bound: status only", QStringLiteral("cetak-kip=1&a=2"), reply(R"({"Status":"Cetak Kwitansi"})")},
        {"no document bound, with by", QStringLiteral("cetak-setoranKasir=1"),
         reply(R"({"Status":"Cetak Laporan","by":"mo@lumen"})")},
        {"theatre fees, no such kind: empty body", QStringLiteral("cetak-laporan-ffs-bedah=0&a=1&b=2&c=3&d=4&e=5&f=4&g=7"),
         QByteArray()},
        {"theatre fees, a fraction is no kind", QStringLiteral("cetak-laporan-ffs-bedah=0&a=1&b=2&c=3&d=4&e=5&f=1.5&g=7"),
         QByteArray()},
        // The workstation groups thousands with ",": such a number is read, and is no kind either.
        {"theatre fees, grouped thousand is no kind", QStringLiteral("cetak-laporan-ffs-bedah=0&a=1&b=2&c=3&d=4&e=5&f=1,000&g=7"),
         QByteArray()},
        {"theatre fee recap, no such kind", QStringLiteral("cetak-rekap-ffs-bedah=0&a=1&b=2&c=3&d=4&e=5&f=4&g=7"), QByteArray()},
        {"theatre fee recap, kind missing: operator, call fails", QStringLiteral("cetak-rekap-ffs-bedah=0&a=1"),
         reply(QStringLiteral(R"({"Status":"Cetak Laporan","by":"mo@lumen","Error":"the request has no value at position 3"})"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = kasir(c.query);
        EXPECT_EQ(bytes.toStdString(), c.bytes.toStdString());
        // The connection of the request is closed again at its end, whatever the request was.
        EXPECT_FALSE(Koneksi::isOpen());
    }
    EXPECT_EQ(kasir(QStringLiteral("cetak-apa=1")).size(), 21);
    EXPECT_TRUE(env.boxes.isEmpty());
}

TEST_F(KasirTest, ADatabaseThatCannotBeReachedIsSaidSo)
{
    const TestDatabase &db = TestDatabase::instance();
    Koneksi::ConnectionSettings{db.host(), QStringLiteral("1"), db.user(), db.password(), db.databaseName()}.write();
    EXPECT_EQ(kasir(QStringLiteral("cetak-billing=1&noreg=2612153001&view=false")).toStdString(),
              reply(R"({"Status":"Cetak Billing!!","Error":"the database cannot be reached"})").toStdString());
    EXPECT_FALSE(env.printer().hasJobs());
}

TEST_F(KasirTest, TheFeeForServiceRowsAnswerTheirStatusAndByWithTheirError)
{
    // What the reports show is their own suite's; here, a request they cannot read keeps the row's reply.
    for (const char *query : {"cetak-laporan-ffs-gawatdarurat=0&a=1&b=2&c=3&d=4&e=5&f=6&g=7",
                              "cetak-rekap-ffs-jalan=0&a=1&b=2&c=3&d=4&e=5&f=6&g=7&h=8&i=9",
                              "cetak-laporan-ffs-bedah=0&a=1&b=2&c=3&d=4&e=5&f=2&g=7"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(kasir(QString::fromUtf8(query)).toStdString(),
                  reply(R"({"Status":"Cetak Laporan","by":"mo@lumen","Error":"the start date is not a date"})").toStdString());
    }
}

TEST_F(KasirTest, TheDepositReturnRowCallsTwiceEachCallOnItsOwn)
{
    const dispatch::SelectorRow *row = rowOf(QStringLiteral("cetak-kwitansiv2-kembali-deposit"));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->calls.size(), 2);
    const dispatch::DispatchQuery query(QStringLiteral("cetak-kwitansiv2-kembali-deposit=2.5&a=P1&b=P2&c=P3&d=P4&e=P5&f=6&g=7"), 10);
    const dispatch::CallArgs first = dispatch::gatherArgs(query, row->calls.at(0).args);
    const dispatch::CallArgs second = dispatch::gatherArgs(query, row->calls.at(1).args);
    EXPECT_EQ((QStringList{first[0], first[2], first[3], first[4]}), (QStringList{"P1", "P2", "P3", "P4"}));
    EXPECT_EQ((QStringList{second[0], second[2], second[3], second[4]}), (QStringList{"P5", "P2", "P3", "P4"}));
    EXPECT_EQ(first.copies(), 2);
    EXPECT_EQ(second.copies(), 2);

    // Without p5 the second call fails on its own, after the first was tried.
    const QByteArray bytes = kasir(QStringLiteral("cetak-kwitansiv2-kembali-deposit=1&a=P1&b=P2&c=P3&d=P4"));
    EXPECT_TRUE(bytes.startsWith(reply(R"({"Status":"Cetak Kwitansi","Error":")"))) << bytes.constData();
    EXPECT_TRUE(bytes.endsWith("the request has no value at position 6\"}")) << bytes.constData();
}

TEST_F(KasirTest, OnlyTheFirstTenPairsAreRead)
{
    // "p0 to p9": ten pairs are enough, an eleventh changes nothing, nine are too few.
    QStringList pairs{QStringLiteral("cetak-laporan-ffs-jalan=0")};
    for (int i = 1; i < 9; ++i)
        pairs << QStringLiteral("k%1=v%1").arg(i);
    const QByteArray nine = kasir(pairs.join(QLatin1Char('&')));
    EXPECT_TRUE(nine.endsWith("the request has no value at position 10\"}")) << nine.constData();
    pairs << QStringLiteral("k9=v9");
    const QByteArray ten = kasir(pairs.join(QLatin1Char('&')));
    pairs << QStringLiteral("k10=v10") << QStringLiteral("k11");
    EXPECT_EQ(kasir(pairs.join(QLatin1Char('&'))), ten);
    EXPECT_TRUE(ten.endsWith("the start date is not a date\"}")) << ten.constData();
}

TEST_F(KasirTest, FourIncomeReportsTryAFailedConnectionASecondTime)
{
    // Settings the connection cannot be built from: every open fails at once and says so in a box.
    const TestDatabase &db = TestDatabase::instance();
    Koneksi::ConnectionSettings{QStringLiteral("no;host"), db.port(), db.user(), db.password(), db.databaseName()}.write();
    const QString failed = QStringLiteral("Koneksi ke database error, ganti nama Server dan nama Database");
    struct Case {
        const char *selector;
        bool again;
    };
    const Case cases[] = {
        {"cetak-laporan-pendapatan", true},       {"cetak-laporan-pendapatan-perdokter", true},
        {"cetak-laporan-pendapatan-ffs", true},   {"cetak-laporan-pendapatan-remun", true},
        {"cetak-laporan-penerimaan", false},      {"cetak-rekap-pendapatan", false},
        {"cetak-rekap-pendapatan-keuangan", false}, {"cetak-laporan-penerimaan-kasir", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selector);
        env.boxes.clear();
        const QString selector = QString::fromUtf8(c.selector);
        const QByteArray bytes = kasir(selector + QStringLiteral("=0&a=1&b=2&c=3&d=4&e=5&f=6&g=7&h=8"));
        QStringList texts;
        for (const dialogs::MessageBox &box : std::as_const(env.boxes))
            texts << box.text;
        // The request's open fails first and, on these four rows, the frame's second try; what the
        // report itself then reads (a look-up that opens the connection, a box of its own) may follow.
        const QStringList expected = c.again ? QStringList{failed, failed} : QStringList{failed};
        EXPECT_EQ(texts.mid(0, expected.size()), expected);
        EXPECT_EQ(rowOf(selector)->reopenConnection, c.again);
        // The request still answers its row's status.
        EXPECT_TRUE(bytes.startsWith(reply(QStringLiteral(R"({"Status":"%1")").arg(rowOf(selector)->status))))
            << bytes.constData();
        EXPECT_FALSE(Koneksi::isOpen());
    }
    // The connection is opened for every request, also one with no query or no known selector.
    for (const char *query : {"", "cetak-apa=1"}) {
        SCOPED_TRACE(query);
        env.boxes.clear();
        kasir(QString::fromUtf8(query));
        ASSERT_EQ(env.boxes.size(), 1);
        EXPECT_EQ(env.boxes.at(0).text, failed);
    }
}
