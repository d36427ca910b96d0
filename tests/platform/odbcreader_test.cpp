#include "platform/apperror.h"
#include "platform/dbpool.h"
#include "platform/dbpool_testing.h"
#include "platform/odbcreader.h"
#include "platform/rowset.h"
#include "platform/wallclock.h"
#include "testdb.h"
#include "zones.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstring>
#include <gtest/gtest.h>

using namespace tallyhost;
using test::TestDatabase;

namespace {

const TestDatabase &db()
{
    return TestDatabase::instance();
}

// A column of every type the hospital's tables and queries use, 700 rows (three blocks and more):
// nulls in every column, texts longer than a block holds, texts longer than their declared length,
// texts of non-Latin characters and of characters outside the basic plane, a text that begins with a
// byte order mark, pictures larger than one read of the driver, and the day's last instant.
constexpr auto kTable = R"sql(
    create table if not exists reader_every_type (
        id integer primary key, i2 smallint, i4 integer, i8 bigint, num numeric(18,2), numfree numeric, r4 real,
        f8 double precision, cash money, flag boolean, d date, t time, ttz timetz, ts timestamp, tstz timestamptz,
        iv interval, ch char(5), vc varchar(20), vcfree varchar, tx text, nm name, js json, jb jsonb, u uuid,
        pic bytea, ia integer[], ta text[], ip inet, x xml, o oid, bits bit(4));
    truncate reader_every_type;
    insert into reader_every_type
    select n,
           case when n % 7 <> 1 then (n % 600 - 300)::smallint end,
           case when n % 7 <> 2 then case n % 50 when 0 then 2147483647 when 1 then -2147483648 else n * 1013 end end,
           case when n % 7 <> 3 then 9007199254740993 + n end,
           case when n % 7 <> 4 then n * 1234.56 - 99999 end,
           case when n % 7 <> 5 then 1 / (n + 0.7) end,
           case when n % 7 <> 6 then n / 3.0 end,
           case when n % 7 <> 0 then pi() * n end,
           case when n % 11 <> 0 then (n * 10.5)::numeric::money end,
           case when n % 3 <> 0 then n % 2 = 0 end,
           case when n % 13 <> 0 then date '2026-12-31' - n end,
           case when n % 13 <> 1 then time '23:59:59.987' - n * interval '1 minute' end,
           case when n % 13 <> 2 then timetz '10:00:00+07' end,
           case when n % 13 <> 3 then timestamp '2026-12-31 23:59:59.999' - n * interval '1 hour 1 second' end,
           case when n % 13 <> 4 then timestamptz '2026-12-31 23:59:59.5+07' - n * interval '1 day' end,
           case when n % 13 <> 5 then n * interval '1 day 3 hours' end,
           case when n % 5 <> 0 then left('ab' || n, 5) end,
           case n % 5 when 0 then null when 1 then repeat('x', 20) when 2 then repeat('😀', 20) else 'Rp. ' || n end,
           case when n % 5 <> 0 then repeat('v', n % 400) end,
           case n % 9
               when 0 then null
               when 1 then repeat('long text ', 1 + n * 3)
               when 2 then 'héllo wörld ✓ ' || n
               when 3 then ''
               when 4 then chr(65279) || 'after a byte order mark'
               when 5 then repeat('😀', 300)
               else 'Pasien ' || n end,
           case when n % 5 <> 0 then 'nm' || n end,
           case when n % 5 <> 0 then json_build_object('a', n) end,
           case when n % 5 <> 0 then jsonb_build_object('b', n) end,
           case when n % 5 <> 0 then md5(n::text)::uuid end,
           case n % 6 when 0 then null when 1 then ''::bytea
               when 2 then decode(repeat(lpad(to_hex(n % 256), 2, '0') || '00ff', 30000), 'hex')
               else decode(repeat('ab', n), 'hex') end,
           case when n % 5 <> 0 then array[n, n + 1] end,
           case when n % 5 <> 0 then array['a' || n, 'b'] end,
           case when n % 5 <> 0 then ('10.0.' || (n % 256) || '.1')::inet end,
           case when n % 5 <> 0 then ('<a n="' || n || '"/>')::xml end,
           case when n % 5 <> 0 then (3000000000 + n)::oid end,
           case when n % 5 <> 0 then (n % 16)::bit(4) end
    from generate_series(1, 700) n)sql";

// A row set read as Qt's driver reads it, one value at a time.
QList<QVariantList> valueByValue(QSqlQuery &query)
{
    QList<QVariantList> rows;
    const int columns = query.record().count();
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < columns; ++i)
            row << (query.isNull(i) ? QVariant() : query.value(i));
        rows << row;
    }
    return rows;
}

void expectSame(const QVariant &expected, const QVariant &actual, const std::string &where)
{
    ASSERT_EQ(expected.isValid(), actual.isValid()) << where;
    if (!expected.isValid())
        return;
    ASSERT_EQ(expected.metaType(), actual.metaType()) << where << ": " << expected.typeName() << " / " << actual.typeName();
    switch (expected.typeId()) {
    case QMetaType::Double: {
        const double a = expected.toDouble(), b = actual.toDouble();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << where << ": " << a << " / " << b;
        break;
    }
    case QMetaType::QDateTime:
        EXPECT_EQ(expected.toDateTime(), actual.toDateTime()) << where;
        EXPECT_EQ(expected.toDateTime().timeSpec(), actual.toDateTime().timeSpec()) << where;
        EXPECT_EQ(expected.toDateTime().toString(Qt::ISODateWithMs), actual.toDateTime().toString(Qt::ISODateWithMs)) << where;
        break;
    case QMetaType::QString:
        EXPECT_EQ(expected.toString(), actual.toString()) << where;
        EXPECT_EQ(expected.toString().isNull(), actual.toString().isNull()) << where;
        break;
    default:
        EXPECT_EQ(expected, actual) << where << ": " << expected.toString().toStdString() << " / " << actual.toString().toStdString();
    }
}

void expectSameRows(const QStringList &columns, const QList<QVariantList> &expected, const RowSet &actual)
{
    ASSERT_EQ(actual.columnNames(), columns);
    ASSERT_EQ(actual.rowCount(), expected.size());
    for (int r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(actual.rows().at(r).size(), columns.size());
        for (int c = 0; c < columns.size(); ++c)
            expectSame(expected.at(r).at(c), actual.at(r, c), "row " + std::to_string(r) + " " + columns.at(c).toStdString());
    }
}

class OdbcReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString reason;
        ASSERT_TRUE(db().available(&reason)) << reason.toStdString();
        db().exec(QString::fromUtf8(kTable));
    }
    void SetUp() override
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("odbcreader-test"));
        m_db.setDatabaseName(db().odbcConnectionText());
        ASSERT_TRUE(m_db.open()) << m_db.lastError().text().toStdString();
    }
    void TearDown() override
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("odbcreader-test"));
        dbpool::testing::setPortions(20000, 10000);
        dbpool::closeIdle();
    }

    // The query run twice on one prepared statement: read as before, then through the block reader.
    void compare(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        ASSERT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
        for (const QVariant &v : values)
            query.addBindValue(v);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
        QStringList columns;
        for (int i = 0; i < query.record().count(); ++i)
            columns << query.record().fieldName(i);
        const QList<QVariantList> before = valueByValue(query);
        query.finish();
        for (const QVariant &v : values)
            query.addBindValue(v);
        ASSERT_TRUE(query.exec());
        ASSERT_TRUE(odbc::readsInBlocks(query));
        const RowSet blocks = RowSet::fromQuery(query);
        query.finish();
        expectSameRows(columns, before, blocks);

        // The statement is left as Qt's driver keeps it: it runs and reads again value by value.
        for (const QVariant &v : values)
            query.addBindValue(v);
        ASSERT_TRUE(query.exec());
        EXPECT_EQ(valueByValue(query), before);
        m_columns = columns;
        m_expected = before;
    }

    QSqlDatabase m_db;
    QStringList m_columns;
    QList<QVariantList> m_expected;
};

TEST_F(OdbcReaderTest, everyColumnTypeReadsInBlocksAsItReadValueByValue)
{
    compare(QStringLiteral("select * from reader_every_type order by id"));
    ASSERT_EQ(m_expected.size(), 700);
    // What the reading must keep, seen in the values themselves.
    const int tx = int(m_columns.indexOf(QStringLiteral("tx"))), pic = int(m_columns.indexOf(QStringLiteral("pic")));
    const int flag = int(m_columns.indexOf(QStringLiteral("flag"))), num = int(m_columns.indexOf(QStringLiteral("num")));
    EXPECT_EQ(m_expected.at(9).at(tx).toString().size(), 10 * (1 + 10 * 3)); // n = 10: a long text whole
    EXPECT_EQ(m_expected.at(1).at(pic).toByteArray().size(), 90000);       // n = 2: a picture whole
    EXPECT_EQ(m_expected.at(1).at(flag), QVariant(QStringLiteral("1")));    // booleans as the driver's texts
    EXPECT_EQ(m_expected.at(1).at(num).typeId(), QMetaType::Double);        // numeric as double
}

TEST_F(OdbcReaderTest, computedColumnsBoundValuesAndEmptyOrSingleRowResultsReadAlike)
{
    compare(QStringLiteral("select id, 'lit' as lit, null as nul, 1 as one, 1.5 as onefive, concat(vc, '|', tx) as joined,"
                           " age(timestamp '2026-01-01', ts) as age, count(*) over () as total, ? as echoed"
                           " from reader_every_type where id > ? and (tx like ? or tx is null) order by id"),
            {QStringLiteral("dikirim"), 100, QStringLiteral("%")});
    EXPECT_EQ(m_expected.size(), 600);
    compare(QStringLiteral("select * from reader_every_type where id = ?"), {QStringLiteral("2")});
    EXPECT_EQ(m_expected.size(), 1);
    compare(QStringLiteral("select * from reader_every_type where id < 0"));
    EXPECT_TRUE(m_expected.isEmpty());
    EXPECT_EQ(m_columns.size(), 31);
}

// A text or date that a column repeats row after row (a bill's patient, room and day on every line)
// is read as the same value, its text made once and shared by the rows; what changes reads anew.
TEST_F(OdbcReaderTest, aValueThatRepeatsRowAfterRowIsMadeOnceAndShared)
{
    const QString sql = QStringLiteral(
        "select (n / 3)::text as word, case when n % 4 = 0 then null else 'sama' end as often,"
        " date '2026-12-19' + n / 5 as day, timestamp '2026-12-19 10:00' + (n / 7) * interval '1 second' as at,"
        " chr(65279) || 'awal' as marked, n from generate_series(1, 600) n order by n");
    compare(sql);
    dbpool::Lease lease = dbpool::acquire(db().odbcConnectionText());
    const RowSet rows = lease.read(sql);
    expectSameRows(m_columns, m_expected, rows);
    const auto text = [&](int row, int column) { return rows.at(row, column).toString(); };
    EXPECT_EQ(text(0, 0).constData(), text(1, 0).constData()); // "0", "0": rows 1 and 2
    EXPECT_NE(text(1, 0).constData(), text(2, 0).constData()); // "0", "1"
    EXPECT_EQ(text(0, 1).constData(), text(4, 1).constData()); // "sama" on both sides of a null
    EXPECT_TRUE(rows.at(3, 1).isNull());
    EXPECT_EQ(text(0, 4).constData(), text(599, 4).constData());
    EXPECT_EQ(text(0, 4), QStringLiteral("awal")); // the mark at the front dropped as ever
    EXPECT_EQ(rows.at(5, 2).toDate(), QDate(2026, 12, 20));
}

TEST_F(OdbcReaderTest, aPooledReadGivesTheSameRowsAtOnceAndInPortions)
{
    const QString sql = QStringLiteral("select * from reader_every_type where id <= ? order by id");
    compare(sql, {650});
    dbpool::testing::setPortions(100, 64); // 650 rows are many: the second read goes in portions of 64
    dbpool::Lease lease = dbpool::acquire(db().odbcConnectionText());
    expectSameRows(m_columns, m_expected, lease.read(sql, {650}));
    expectSameRows(m_columns, m_expected, lease.read(sql, {650}));
    const RowSet cursors = lease.read(QStringLiteral("select count(*) as n from pg_prepared_statements where statement like ?"),
                                      {QStringLiteral("declare tallyhost_rows %")});
    EXPECT_EQ(cursors.at(0, 0).toLongLong(), 1); // the second read went through the server's cursor
    // A portion that ends exactly at the last row, and a result that shrank back to a few rows.
    expectSameRows(m_columns, m_expected.mid(0, 128), lease.read(sql, {128}));
    expectSameRows(m_columns, m_expected.mid(0, 3), lease.read(sql, {3}));
    expectSameRows(m_columns, m_expected.mid(0, 3), lease.read(sql, {3}));
    EXPECT_EQ(lease.read(QStringLiteral("select count(*) from pg_cursors where name = 'tallyhost_rows'")).at(0, 0).toLongLong(), 0);
    // Rows of a statement the server takes no cursor for are read at once, whatever their number.
    const RowSet settings = lease.read(QStringLiteral("show all"));
    ASSERT_GT(settings.rowCount(), 100);
    EXPECT_EQ(lease.read(QStringLiteral("show all")).rowCount(), settings.rowCount());
    EXPECT_EQ(lease.read(QStringLiteral("show all")).rowCount(), settings.rowCount());
}

TEST_F(OdbcReaderTest, aStatementPlannedOnceIsPlannedOnceForItsConnection)
{
    const QString sql = QStringLiteral("select id, tx from reader_every_type where id = ? and 'planned' <> ''");
    const auto plans = [&](dbpool::Lease &lease) {
        return lease.read(QStringLiteral("select generic_plans, custom_plans from pg_prepared_statements"
                                         " where statement like '%''planned''%' and statement not like '%pg_prepared%'"));
    };
    {
        dbpool::Lease lease = dbpool::acquire(db().odbcConnectionText());
        for (int id = 1; id <= 4; ++id)
            EXPECT_EQ(lease.read(sql, {id}, dbpool::Plan::Once).at(0, 0).toInt(), id);
        const RowSet once = plans(lease);
        ASSERT_EQ(once.rowCount(), 1);
        EXPECT_EQ(once.at(0, 0).toLongLong(), 4);
        EXPECT_EQ(once.at(0, 1).toLongLong(), 0);
        // Reads planned per run, between and after, are planned as the server chooses.
        EXPECT_EQ(lease.read(QStringLiteral("show plan_cache_mode")).at(0, 0).toString(), QStringLiteral("auto"));
        EXPECT_EQ(lease.read(sql, {5}, dbpool::Plan::Once).at(0, 0).toInt(), 5);
    }
    // Back from the pool, the connection plans the statement once still; whoever runs statements of
    // their own on it finds the server planning as it does by itself.
    dbpool::Lease again = dbpool::acquire(db().odbcConnectionText());
    EXPECT_EQ(again.read(sql, {6}, dbpool::Plan::Once).at(0, 0).toInt(), 6);
    const RowSet kept = plans(again);
    ASSERT_EQ(kept.rowCount(), 1); // the same physical connection, the statement still prepared
    EXPECT_EQ(kept.at(0, 0).toLongLong(), 6);
    EXPECT_EQ(kept.at(0, 1).toLongLong(), 0);
    EXPECT_EQ(again.read(sql, {7}, dbpool::Plan::Once).at(0, 0).toInt(), 7);
    QSqlQuery own(again.database());
    ASSERT_TRUE(own.exec(QStringLiteral("show plan_cache_mode")) && own.next());
    EXPECT_EQ(own.value(0).toString(), QStringLiteral("auto"));
    // Planned per run, the same text is a custom plan at each of its first runs.
    const QString perRun = sql + QStringLiteral(" and 'per run' <> ''");
    for (int id = 1; id <= 3; ++id)
        again.read(perRun, {id});
    const RowSet custom = again.read(QStringLiteral("select generic_plans, custom_plans from pg_prepared_statements"
                                                    " where statement like '%''per run''%' and statement not like '%pg_prepared%'"));
    ASSERT_EQ(custom.rowCount(), 1);
    EXPECT_EQ(custom.at(0, 1).toLongLong(), 3);
}

// A stored date and time in the hour the desk's zone skips when its clocks go forward (02:00 to 03:00
// in New York on 8 March 2026) is no local time: read in blocks or value by value, it is the
// wall-clock moment it reads, as valid as its neighbours, in the order of the wall clock.
TEST_F(OdbcReaderTest, aMomentInTheHourTheDesksZoneSkipsIsTheWallClockMomentItReads)
{
    const test::DeskZone newYork("America/New_York");
    const QString sql = QStringLiteral("select timestamp '2026-03-08 01:30:00' as sebelum, timestamp '2026-03-08 02:30:00' as celah,"
                                       " timestamp '2026-03-08 03:30:00' as sesudah");
    for (const bool inBlocks : {true, false}) {
        SCOPED_TRACE(inBlocks ? "in blocks" : "value by value");
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        // A precise number policy is one the block reader leaves to Qt's driver.
        if (!inBlocks)
            query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        ASSERT_EQ(odbc::readsInBlocks(query), inBlocks);
        const RowSet rows = RowSet::fromQuery(query);
        ASSERT_EQ(rows.rowCount(), 1);
        const QDateTime before = rows.at(0, 0).toDateTime(), gap = rows.at(0, 1).toDateTime(), after = rows.at(0, 2).toDateTime();
        ASSERT_TRUE(gap.isValid());
        EXPECT_EQ(gap.date(), QDate(2026, 3, 8));
        EXPECT_EQ(gap.time(), QTime(2, 30));
        EXPECT_EQ(gap.toString(QStringLiteral("dd-MM-yyyy HH:mm")), QStringLiteral("08-03-2026 02:30"));
        // Its neighbours are the local times Qt's driver gives, as before.
        EXPECT_EQ(before.timeSpec(), Qt::LocalTime);
        EXPECT_EQ(before.toString(QStringLiteral("HH:mm")), QStringLiteral("01:30"));
        EXPECT_EQ(after.toString(QStringLiteral("HH:mm")), QStringLiteral("03:30"));
        EXPECT_LT(wallclock::of(before), wallclock::of(gap));
        EXPECT_LT(wallclock::of(gap), wallclock::of(after));
        query.finish();
    }
}

TEST_F(OdbcReaderTest, aFailingReadSaysWhyAndTheConnectionGoesOn)
{
    dbpool::Lease lease = dbpool::acquire(db().odbcConnectionText());
    try {
        lease.read(QStringLiteral("select 1 / (id - 3) from reader_every_type order by id"));
        ADD_FAILURE() << "no error";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("division by zero"))) << e.what();
    }
    EXPECT_EQ(lease.read(QStringLiteral("select 2 as n")).at(0, 0).toInt(), 2);
}

} // namespace
