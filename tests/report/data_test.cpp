/*
 * Runs report commands against a live test database and checks what reaches the laid-out pages. A
 * command pairs an SQL text with its bound values and a connection text; filling the report opens
 * the connection, reads the rows and lays them out. The tests follow that path for a good
 * statement, for one that fails, and for connections handed out by a plugged-in factory. The
 * factory is state outside any one report, so the test that sets it also takes it out again.
 */
#include "support.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::report;
using tallyhost::test::TestDatabase;

TEST(Data, CommandRunsOnTheReportsOwnConnectionWhenFilled)
{
    TestDatabase &db = TestDatabase::instance();
    QString reason;
    ASSERT_TRUE(db.available(&reason)) << reason.toStdString();
    db.exec(R"(create table if not exists laporan_uji (noregistrasi text, jenisproduk text, namaproduk text,
               dokter text, total numeric, namakelas text))");
    // The table may be left from an earlier run, as it is created only if absent, so it is emptied
    // before the rows go in.
    db.exec("delete from laporan_uji");
    // Two rows belong to R7 and one to R8; the R8 row is there to show that the bound value really
    // filters.
    db.exec("insert into laporan_uji values ('R7', 'Obat', 'Parasetamol', null, 12500.5, null), "
            "('R7', 'Obat', 'Antasida', 'dr. Ani', 7500, null), ('R8', 'Obat', 'Lain', 'dr. X', 1, null)");

    auto report = test::fixtureReport("bill");
    report->addCommand({R"(select noregistrasi, jenisproduk, namaproduk, dokter, total, namakelas
                           from laporan_uji where noregistrasi = ?)",
                        {QStringLiteral("R7")}, db.odbcConnectionText()});
    // Nothing is read until the report is filled.
    ASSERT_TRUE(report->fill(&reason)) << reason.toStdString();
    const QStringList texts = report->pages().pageTexts(0);
    EXPECT_TRUE(texts.contains("Antasida"));
    EXPECT_TRUE(texts.contains("Parasetamol"));
    EXPECT_FALSE(texts.contains("Lain"));
    // The sum of the two R7 rows alone: 12500.5 + 7500 = 20000.5, printed with a thousands
    // separator and two decimals. The R8 row would have added 1.
    EXPECT_EQ(report->pages().textsOf(0, "Field9").value(0).text, QStringLiteral("20,000.50"));
    // The report's connection is given back: no connection of the report is left open.
    for (const QString &name : QSqlDatabase::connectionNames())
        EXPECT_FALSE(name.startsWith("report-")) << name.toStdString();

    // A layout again uses the rows already read, even when the table has changed since.
    db.exec("delete from laporan_uji");
    // With the table now empty, a second read would find no rows, so "Antasida" can only come from
    // those kept since the fill.
    ASSERT_TRUE(report->relayout());
    EXPECT_TRUE(report->pages().pageTexts(0).contains("Antasida"));
}

TEST(Data, AFailingCommandFailsTheFillWithAReason)
{
    TestDatabase &db = TestDatabase::instance();
    auto report = test::fixtureReport("bill");
    report->addCommand({"select * from tabel_yang_tidak_ada", {}, db.odbcConnectionText()});
    QString error;
    EXPECT_FALSE(report->fill(&error));
    EXPECT_TRUE(error.contains("tabel_yang_tidak_ada")) << error.toStdString();
    // A failed fill leaves no pages behind, not even one with the headings.
    EXPECT_EQ(report->pages().pageCount(), 0);
}

TEST(Data, APluggedFactoryGivesTheConnections)
{
    TestDatabase &db = TestDatabase::instance();
    int leased = 0;
    // The factory receives the command's connection text as it was written. "pooled" is no ODBC
    // text; the lambda maps it to the real connection, and the count shows how often it was asked.
    setConnectionFactory([&](const QString &text, QString *error) -> ConnectionLease {
        ++leased;
        EXPECT_EQ(text, QStringLiteral("pooled"));
        return openOdbcConnection(db.odbcConnectionText(), error);
    });
    auto report = test::fixtureReport("letter");
    report->subreport("Subreport1").addCommand({"select 'dari basis data' as item", {}, "pooled"});
    ASSERT_TRUE(report->fill());
    EXPECT_EQ(leased, 1);
    EXPECT_TRUE(report->pages().pageTexts(0).contains("dari basis data"));
    // The lambda refers to locals of this test, so it must not stay plugged in after they are
    // gone.
    setConnectionFactory({});
}
