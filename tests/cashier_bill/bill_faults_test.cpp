// The bill when the database server does not go along: one that refuses to plan a statement once
// (as servers before PostgreSQL 12 do), a statement timeout or lock timeout set by the hospital's DBA
// while another session holds the bill's table locked.
#include "billfixture.h"

#include "platform/dbpool.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

// Another session of the database, as a DBA's or another program's, holding a table locked.
class TableLock {
public:
    explicit TableLock(const QString &table)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
        db.setDatabaseName(TestDatabase::instance().odbcConnectionText());
        if (!db.open() || !db.transaction()) {
            m_error = db.lastError().text();
            return;
        }
        QSqlQuery lock(db);
        if (!lock.exec(QStringLiteral("lock table %1 in access exclusive mode").arg(table)))
            m_error = lock.lastError().text();
    }
    ~TableLock()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool held(QString *reason) const
    {
        *reason = m_error;
        return m_error.isEmpty();
    }

private:
    QString m_name = QStringLiteral("bill-test-lock");
    QString m_error;
};

// A setting of the test database for every session opened from now on (the pool's idle ones are
// closed, so the next request opens one), as ALTER DATABASE ... SET makes it on a hospital's server.
class DatabaseSetting {
public:
    DatabaseSetting(const QString &name, const QString &value) : m_name(name)
    {
        TestDatabase::instance().exec(QStringLiteral("alter database %1 set %2 = '%3'")
                                          .arg(TestDatabase::instance().databaseName(), name, value));
        dbpool::closeIdle();
    }
    ~DatabaseSetting()
    {
        TestDatabase::instance().exec(
            QStringLiteral("alter database %1 reset %2").arg(TestDatabase::instance().databaseName(), m_name));
        dbpool::closeIdle();
    }

private:
    QString m_name;
};

class BillFaultsTest : public BillTest {};

} // namespace

TEST_F(BillFaultsTest, OnAServerThatRefusesToPlanOnceTheBillPrintsAsBefore)
{
    PlanSettingRefused refused;
    QString reason;
    ASSERT_TRUE(refused.ready(&reason)) << reason.toStdString();
    // The server of this test does refuse it.
    {
        dbpool::Lease lease = dbpool::acquire(TestDatabase::instance().odbcConnectionText());
        QSqlQuery set(lease.database());
        ASSERT_FALSE(set.exec(QStringLiteral("set plan_cache_mode = force_generic_plan")));
        EXPECT_TRUE(set.lastError().databaseText().contains(QStringLiteral("unrecognized configuration parameter")))
            << set.lastError().text().toStdString();
    }
    // Printed twice: the second time on the statement the pooled connection kept.
    for (int print = 1; print <= 2; ++print) {
        SCOPED_TRACE(print);
        EXPECT_EQ(billQuery(QStringLiteral("false")), kBom + R"({"Status":"Cetak Billing!!"})");
        ASSERT_EQ(printer->jobs().size(), print);
        const QStringList texts = printer->lastJob().texts();
        EXPECT_EQ(texts.value(texts.indexOf(QStringLiteral("TOTAL TAGIHAN")) + 1), QStringLiteral("255,000"));
    }
}

TEST_F(BillFaultsTest, ABillTheServerCancelsFailsWithTheServersReason)
{
    if (const QString held = TestDatabase::instance().serverTimeoutsHeld(); !held.isEmpty())
        GTEST_SKIP() << held.toStdString();
    struct Case {
        const char *setting;
        const char *reason;
    };
    const Case cases[] = {
        {"statement_timeout", "canceling statement due to statement timeout"},
        {"lock_timeout", "canceling statement due to lock timeout"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        printer->clear();
        // Printed once before, so the pooled connection keeps the bill's statement.
        ASSERT_EQ(billQuery(QStringLiteral("false")), kBom + R"({"Status":"Cetak Billing!!"})");
        const DatabaseSetting timeout(QString::fromUtf8(c.setting), QStringLiteral("1s"));
        ASSERT_EQ(billQuery(QStringLiteral("false")), kBom + R"({"Status":"Cetak Billing!!"})");
        printer->clear();

        TableLock lock(QStringLiteral("pelayananpasien_t"));
        QString why;
        ASSERT_TRUE(lock.held(&why)) << why.toStdString();
        const QString reply = QString::fromUtf8(billQuery(QStringLiteral("false")).mid(kBom.size()));
        EXPECT_TRUE(reply.startsWith(QStringLiteral(R"({"Status":"Cetak Billing!!","Error":")"))) << reply.toStdString();
        EXPECT_TRUE(reply.contains(QString::fromUtf8(c.reason))) << reply.toStdString();
        EXPECT_FALSE(printer->hasJobs());
        EXPECT_TRUE(env.log().contains(QString::fromUtf8(c.reason))) << env.log().toStdString();
    }
}
