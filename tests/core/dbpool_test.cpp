// The pool's reads when the server will not serve them as asked: a read it cancels (a statement or
// lock timeout, a cancel from another session), a server that refuses to plan a statement once, and
// the bounds on a server that stops answering.
#include "platform/apperror.h"
#include "platform/dbpool.h"
#include "platform/dbpool_testing.h"
#include "testdb.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace tallyhost;
using test::TestDatabase;

namespace {

// Every run of the read counts itself in a sequence (which no rollback takes back), then waits as the
// case says: asleep, or for a table another session holds locked.
constexpr auto kSchema = R"sql(
    create sequence if not exists th_runs;
    create table if not exists th_locked (n integer);
    create table if not exists th_mode (mode text);
    truncate th_mode;
    insert into th_mode values ('none');
    create or replace function th_read(n integer) returns setof integer language plpgsql as $$
    begin
        perform nextval('th_runs');
        if (select mode from th_mode) = 'sleep' then
            perform pg_sleep(30);
        elsif (select mode from th_mode) = 'lock' then
            perform count(*) from th_locked;
        end if;
        return query select g from generate_series(1, n) g;
    end $$;
)sql";

const QString kRead = QStringLiteral("select g from th_read(?) g");

// A session of its own beside the pool's, made and used on one thread.
class Session {
public:
    explicit Session(const QString &name) : m_name(name)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
        db.setDatabaseName(TestDatabase::instance().odbcConnectionText());
        db.open();
    }
    ~Session()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QVariant value(const QString &sql) const
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    bool exec(const QString &sql) const
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        return q.exec(sql);
    }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

class PoolReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString reason;
        ASSERT_TRUE(TestDatabase::instance().available(&reason)) << reason.toStdString();
        TestDatabase::instance().exec(QString::fromUtf8(kSchema));
    }
    void TearDown() override
    {
        dbpool::testing::setPortions(20000, 10000);
        dbpool::closeIdle();
    }

    static qint64 runs(const Session &probe) { return probe.value(QStringLiteral("select last_value from th_runs")).toLongLong(); }
};

} // namespace

TEST_F(PoolReadTest, AReadTheServerCancelledIsNotRunAgain)
{
    if (const QString held = TestDatabase::instance().serverTimeoutsHeld(); !held.isEmpty())
        GTEST_SKIP() << held.toStdString();
    enum class Wait { StatementTimeout, LockTimeout, Cancel };
    struct Case {
        const char *name;
        Wait wait;
        bool streamed; // read through a cursor in portions, as a read of many rows is
        const char *reason;
    };
    const Case cases[] = {
        {"statement timeout", Wait::StatementTimeout, false, "canceling statement due to statement timeout"},
        {"statement timeout, streamed", Wait::StatementTimeout, true, "canceling statement due to statement timeout"},
        {"lock timeout", Wait::LockTimeout, false, "canceling statement due to lock timeout"},
        {"lock timeout, streamed", Wait::LockTimeout, true, "canceling statement due to lock timeout"},
        {"cancelled", Wait::Cancel, false, "canceling statement due to user request"},
        {"cancelled, streamed", Wait::Cancel, true, "canceling statement due to user request"},
    };
    const Session probe(QStringLiteral("pool-test-probe"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dbpool::closeIdle();
        // Three rows make a read of many rows here: the next read of the text goes in portions.
        dbpool::testing::setPortions(c.streamed ? 2 : 1000, 1);
        ASSERT_TRUE(probe.exec(QStringLiteral("update th_mode set mode = 'none'")));
        dbpool::Lease lease = dbpool::acquire(TestDatabase::instance().odbcConnectionText());
        // Once as it should go, so the connection keeps the statement and knows its rows.
        ASSERT_EQ(lease.read(kRead, {3}).rowCount(), 3);
        const int pid = [&] {
            QSqlQuery q(lease.database());
            return q.exec(QStringLiteral("select pg_backend_pid()")) && q.next() ? q.value(0).toInt() : 0;
        }();
        ASSERT_NE(pid, 0);

        std::optional<Session> locker;
        std::thread canceller;
        std::atomic<bool> cancelled = false;
        switch (c.wait) {
        case Wait::StatementTimeout:
            ASSERT_TRUE(QSqlQuery(lease.database()).exec(QStringLiteral("set statement_timeout = 300")));
            ASSERT_TRUE(probe.exec(QStringLiteral("update th_mode set mode = 'sleep'")));
            break;
        case Wait::LockTimeout:
            ASSERT_TRUE(QSqlQuery(lease.database()).exec(QStringLiteral("set lock_timeout = 300")));
            ASSERT_TRUE(probe.exec(QStringLiteral("update th_mode set mode = 'lock'")));
            locker.emplace(QStringLiteral("pool-test-locker"));
            ASSERT_TRUE(locker->database().transaction());
            ASSERT_TRUE(locker->exec(QStringLiteral("lock table th_locked in access exclusive mode")));
            break;
        case Wait::Cancel:
            ASSERT_TRUE(probe.exec(QStringLiteral("update th_mode set mode = 'sleep'")));
            // Another session cancels the read once it is seen asleep (a guard against a hang, not a
            // measurement: it looks for a minute at most).
            canceller = std::thread([pid, &cancelled] {
                const Session other(QStringLiteral("pool-test-canceller"));
                for (int i = 0; i < 6000 && !cancelled; ++i) {
                    if (other.value(QStringLiteral("select count(*) from pg_stat_activity where pid = %1 and wait_event = 'PgSleep'")
                                        .arg(pid)).toInt() == 1)
                        cancelled = other.value(QStringLiteral("select pg_cancel_backend(%1)").arg(pid)).toBool();
                    else
                        QThread::msleep(10);
                }
            });
            break;
        }

        const qint64 before = runs(probe);
        QString error;
        try {
            lease.read(kRead, {3});
            ADD_FAILURE() << "the read was not cancelled";
        } catch (const AppError &e) {
            error = e.description();
        }
        if (canceller.joinable())
            canceller.join();
        EXPECT_EQ(runs(probe) - before, 1) << "the cancelled read ran again";
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        if (locker)
            locker->database().rollback();
    }
}

TEST_F(PoolReadTest, OnAServerThatRefusesToPlanOnceAReadIsPlannedAsTheServerChooses)
{
    test::PlanSettingRefused refused;
    QString reason;
    ASSERT_TRUE(refused.ready(&reason)) << reason.toStdString();
    dbpool::Lease lease = dbpool::acquire(TestDatabase::instance().odbcConnectionText());
    for (dbpool::Plan plan : {dbpool::Plan::Once, dbpool::Plan::Once, dbpool::Plan::PerRun, dbpool::Plan::Once}) {
        SCOPED_TRACE(plan == dbpool::Plan::Once ? "once" : "per run");
        EXPECT_EQ(lease.read(kRead, {2}, plan).rowCount(), 2);
    }
    // The connection goes on serving statements of its own.
    QSqlQuery own(lease.database());
    EXPECT_TRUE(own.exec(QStringLiteral("select 1")) && own.next());
}

// A connection's socket carries the keepalives that end a read whose server's machine went away,
// and a kept connection's bounded check leaves the reads after it alone: a long statement runs on.
TEST_F(PoolReadTest, AConnectionDetectsADeadPeerAndItsCheckCutsNoRead)
{
    struct Option {
        const char *name;
        int level, option, expected;
    };
    const Option options[] = {
        {"SO_KEEPALIVE", SOL_SOCKET, SO_KEEPALIVE, 1},
        {"TCP_KEEPIDLE", IPPROTO_TCP, TCP_KEEPIDLE, 15},
        {"TCP_KEEPINTVL", IPPROTO_TCP, TCP_KEEPINTVL, 5},
        {"TCP_KEEPCNT", IPPROTO_TCP, TCP_KEEPCNT, 3},
        {"TCP_USER_TIMEOUT", IPPROTO_TCP, TCP_USER_TIMEOUT, 30000},
    };
    dbpool::closeIdle();
    dbpool::testing::setBounds(0, 200);
    const auto socketOf = [](const dbpool::Lease &lease) {
        return dbpool::testing::serverSocket(lease.database().connectionName());
    };
    {
        dbpool::Lease lease = dbpool::acquire(TestDatabase::instance().odbcConnectionText());
        const int socket = socketOf(lease);
        ASSERT_GE(socket, 0) << "the connection's socket was not found";
        for (const Option &o : options) {
            SCOPED_TRACE(o.name);
            int value = -1;
            socklen_t length = sizeof value;
            ASSERT_EQ(::getsockopt(socket, o.level, o.option, &value, &length), 0);
            EXPECT_EQ(value, o.expected);
        }
    }
    // The connection kept, checked as it is handed out again, then a read longer than the check's bound.
    dbpool::Lease again = dbpool::acquire(TestDatabase::instance().odbcConnectionText());
    ASSERT_GE(socketOf(again), 0);
    EXPECT_EQ(again.read(QStringLiteral("select g from generate_series(1, 2) g, pg_sleep(0.6)")).rowCount(), 2);
    dbpool::testing::setBounds(0, 0);
}

namespace {

// A port on this machine whose connections are taken into the queue and never answered, as a server
// whose processes are stopped takes them; closed again when the case ends.
class SilentPort {
public:
    SilentPort()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) == 0
            && ::listen(m_socket, 16) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~SilentPort()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

// Signals to one thread every few milliseconds while it lives, as a desk's ending child processes
// send them: each breaks off the wait the thread is in.
class SignalRain {
public:
    explicit SignalRain(pthread_t target) : m_target(target)
    {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        ::sigemptyset(&action.sa_mask);
        ::sigaction(SIGUSR1, &action, &m_previous);
        m_thread = std::thread([this] {
            while (!m_stop) {
                ::pthread_kill(m_target, SIGUSR1);
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            }
        });
    }
    ~SignalRain()
    {
        m_stop = true;
        m_thread.join();
        ::sigaction(SIGUSR1, &m_previous, nullptr);
    }

private:
    pthread_t m_target;
    struct sigaction m_previous {};
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

} // namespace

// A connect the server leaves unanswered is its silence, however often a signal broke off the wait
// and however late in the clock's second it began (the client library counts its bound in the
// clock's whole seconds); a port that refuses is not.
TEST_F(PoolReadTest, AConnectLeftUnansweredIsTheServersSilenceThoughSignalsBrokeItsWait)
{
    const QString silence = QStringLiteral("the database server does not answer: no connection within 2 seconds");
    const SilentPort silent;
    ASSERT_NE(silent.port(), 0);
    int refusing = 0;
    {
        const SilentPort closed; // its port, free again once it is closed
        refusing = closed.port();
    }
    struct Case {
        const char *name;
        int port;
        bool silent;
    };
    const Case cases[] = {
        {"a server that takes the connection and says nothing", silent.port(), true},
        {"a port nobody listens on", refusing, false},
    };
    dbpool::testing::setBounds(2, 1000, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = TestDatabase::instance().odbcConnectionText().replace(
            QRegularExpression(QStringLiteral("Port=\\d+;")), QStringLiteral("Port=%1;").arg(c.port));
        // Late in a second of the clock: the library's bound then ends soonest after the start.
        while (QDateTime::currentMSecsSinceEpoch() % 1000 < 850)
            QThread::msleep(5);
        QString error;
        {
            const SignalRain rain(::pthread_self());
            try {
                dbpool::acquire(text);
                ADD_FAILURE() << "a connection was made";
            } catch (const AppError &e) {
                error = e.description();
            }
        }
        if (c.silent)
            EXPECT_EQ(error.toStdString(), silence.toStdString());
        else
            EXPECT_FALSE(error.isEmpty() || error == silence) << error.toStdString();
        QThread::msleep(5); // the silence remembered is over
    }
    dbpool::testing::setBounds(0, 0);
}
