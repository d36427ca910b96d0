#include "platform/dbpool.h"

#include "platform/apperror.h"
#include "platform/odbcreader.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace tallyhost::dbpool {

namespace {

// The numbers a data-access layer gives for "the provider could not connect" and for a command that
// failed.
constexpr int kConnectFailed = -2147467259;
constexpr int kQueryFailed = -2147217900;

constexpr qsizetype kMaxManyRowTexts = 64;

// How long the server may take to make a new connection and log it in: it answers in milliseconds,
// so one that has said nothing this long is stopped or gone.
constexpr int kConnectSeconds = 10;
// How long a kept connection's check may take: a "select 1" is answered at once by a server that runs.
constexpr int kCheckMs = 5000;
// A server that did not answer a connect is taken as silent for this long: a connection asked for
// again at once (a print that tries a failed connection a second time, a report's own) fails at once
// with the same reason rather than wait as long again.
constexpr int kSilentMs = 2000;
// A connection whose server has sent nothing for this long is asked whether it is there (TCP
// keepalives), every interval, so many times, before it is given up as gone: a machine that went away
// or a network cut ends a read after about 30 seconds with its error, while a server that works long
// on a statement still answers them and its statement runs on. Data sent and not taken up by the
// server's machine for as long ends the connection as well.
constexpr int kKeepaliveIdleSeconds = 15;
constexpr int kKeepaliveIntervalSeconds = 5;
constexpr int kKeepaliveCount = 3;
constexpr int kUnacknowledgedMs = (kKeepaliveIdleSeconds + kKeepaliveIntervalSeconds * kKeepaliveCount) * 1000;

// What the pool knows of one open connection: the statements prepared on it, the most recently used
// last, and how its session plans them.
struct Connection {
    static constexpr qsizetype MaxStatements = 32;
    int socket = -1; // its socket to the server, -1 when it could not be told
    QByteArray socketId; // which socket that is ("socket:[inode]"), so a number used again is not taken for it
    std::vector<std::pair<QString, std::unique_ptr<QSqlQuery>>> kept;
    Plan sessionPlan = Plan::PerRun;
    // The server refused to plan once (one before PostgreSQL 12 knows no plan_cache_mode): its
    // statements are planned as the server chooses, as they were before plans were kept.
    bool plansOnceRefused = false;
};

struct Pool {
    QHash<QString, QList<QString>> idle;                  // connection text -> names of open, unused connections
    std::unordered_map<QString, Connection> connections; // connection name -> what is kept for it
    QSet<QString> manyRows;                              // SQL texts whose last read ran to many rows
    // A read of at least this many rows is read in portions of the second number the next time: the
    // portions cost the server some of its speed (it makes each portion only when asked), which the
    // driver's memory repays only for results this large.
    int manyRowCount = 20000;
    int portionRows = 10000;
    int maxIdle = 4;
    quint64 serial = 0;
    int connectSeconds = kConnectSeconds;
    int checkMs = kCheckMs;
    int silentMs = kSilentMs;
    QHash<QString, QDeadlineTimer> silent; // connection text -> until when its server is taken as silent
};

// Never destroyed: a connection still leased when the process ends must not return to a pool that is
// already gone. The operating system closes the sockets.
Pool &pool()
{
    static Pool *p = new Pool;
    return *p;
}

void drop(const QString &name)
{
    pool().connections.erase(name); // a statement ends before its connection
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Ends a wait on the server that lasts past its bound by shutting the connection's socket down: the
// driver's read then ends with a lost connection. One thread for the process, armed for one wait at a
// time (the pool's checks run on the thread that uses the pool).
class SocketWatch {
public:
    static SocketWatch &instance()
    {
        static SocketWatch *watch = new SocketWatch; // never ended: its thread lives as long as the process
        return *watch;
    }

    void arm(int socket, int milliseconds)
    {
        std::lock_guard lock(m_mutex);
        m_socket = socket;
        m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        m_fired = false;
        m_armed = true;
        m_wake.notify_one();
    }

    // True when the wait ran out and the socket was shut down.
    bool disarm()
    {
        std::lock_guard lock(m_mutex);
        m_armed = false;
        m_wake.notify_one();
        return m_fired;
    }

private:
    SocketWatch() : m_thread([this] { run(); }) { m_thread.detach(); }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!m_armed) {
                m_wake.wait(lock);
                continue;
            }
            if (std::chrono::steady_clock::now() < m_deadline) {
                m_wake.wait_until(lock, m_deadline);
                continue;
            }
            ::shutdown(m_socket, SHUT_RDWR);
            m_fired = true;
            m_armed = false;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_armed = false;
    bool m_fired = false;
    int m_socket = -1;
    std::chrono::steady_clock::time_point m_deadline;
    std::thread m_thread;
};

// What a descriptor names ("socket:[12345]" for a socket); empty when it is not open.
QByteArray descriptorTarget(int descriptor)
{
    char target[64];
    const QByteArray path = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(descriptor);
    const ssize_t length = ::readlink(path.constData(), target, sizeof target);
    return length > 0 ? QByteArray(target, int(length)) : QByteArray();
}

// The sockets this process holds now, by descriptor.
QSet<int> openSockets()
{
    QSet<int> sockets;
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return sockets;
    while (const dirent *entry = ::readdir(dir)) {
        const int descriptor = atoi(entry->d_name);
        if (descriptorTarget(descriptor).startsWith("socket:"))
            sockets.insert(descriptor);
    }
    ::closedir(dir);
    return sockets;
}

// The socket a connection just made talks to its server on: the one connected stream socket that
// was not there before; -1 when that cannot be told.
int newServerSocket(const QSet<int> &before)
{
    int found = -1;
    for (int socket : openSockets()) {
        if (before.contains(socket))
            continue;
        int type = 0;
        socklen_t length = sizeof type;
        sockaddr_storage peer{};
        socklen_t peerLength = sizeof peer;
        if (::getsockopt(socket, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM
            || ::getpeername(socket, reinterpret_cast<sockaddr *>(&peer), &peerLength) != 0)
            continue;
        if (found >= 0)
            return -1;
        found = socket;
    }
    return found;
}

enum class Check { Alive, Failed, Silent };

// Whether a kept connection's server still serves it: a cheap query, answered within its bound. A
// server that does not answer in time is silent: its connection is shut down, and the query ends.
Check check(const QString &name)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isOpen())
        return Check::Failed;
    const auto found = pool().connections.find(name);
    int socket = found == pool().connections.end() ? -1 : found->second.socket;
    if (socket >= 0 && descriptorTarget(socket) != found->second.socketId)
        socket = -1; // the driver closed it: the check then fails at once
    if (socket >= 0)
        SocketWatch::instance().arm(socket, pool().checkMs);
    QSqlQuery probe(db);
    const bool answered = probe.exec(QStringLiteral("select 1")) && probe.next();
    const bool silent = socket >= 0 && SocketWatch::instance().disarm();
    return silent ? Check::Silent : answered ? Check::Alive : Check::Failed;
}

// What the driver is told besides the caller's text: the keepalives, and the same bound on data the
// server's machine does not take up. A value the caller's text sets itself comes later and wins.
QString withBounds(const QString &connectionText)
{
    return QStringLiteral("KeepaliveTime=%1;KeepaliveInterval=%2;pqopt={keepalives_count=%3 tcp_user_timeout=%4};")
               .arg(kKeepaliveIdleSeconds)
               .arg(kKeepaliveIntervalSeconds)
               .arg(kKeepaliveCount)
               .arg(kUnacknowledgedMs)
           + connectionText;
}

// How long a connect that failed took at least when it was its bound that ended it. The client
// library reads its bound (2 seconds at least) against the clock's whole seconds, and counts what is
// left again after a wait a signal broke off: a bound of N seconds ends after more than N - 1 of
// them, and a refusal or a wrong password comes back well before.
qint64 connectBoundReachedMs(int connectSeconds)
{
    return (qMax(connectSeconds, 2) - 1) * qint64(1000) - 50;
}

QString describe(const QSqlError &error)
{
    QString text = error.driverText();
    if (!error.databaseText().isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(": ")) + error.databaseText();
    return text.isEmpty() ? QStringLiteral("the database connection could not be opened") : text;
}

QString errorText(const QSqlError &error)
{
    const QString db = error.databaseText().trimmed();
    return db.isEmpty() ? error.text().trimmed() : db;
}

// Whether the server ended the statement itself: its statement timeout or lock timeout ran out, it
// was cancelled, or it lost a deadlock. Run again it would wait as long once more, or succeed after
// the one it was meant to give way to, so its reason is the read's answer.
bool cancelledByServer(const QString &sqlState)
{
    return sqlState == QLatin1String("57014")     // query_canceled: statement_timeout, a cancel
           || sqlState == QLatin1String("55P03")  // lock_not_available: lock_timeout, NOWAIT
           || sqlState == QLatin1String("40P01"); // deadlock_detected
}

// A statement that failed: the server's reason and whether the server cancelled it.
struct Failure {
    QSqlError error;
    bool cancelled = false;
};

Failure failureOf(const QSqlQuery &query)
{
    return {query.lastError(), cancelledByServer(odbc::sqlState(query))};
}

// Whether the statement failed because the session itself ended (the server went away or ended it).
bool connectionLost(const QString &sqlState)
{
    return sqlState.startsWith(QLatin1String("08")) || sqlState.startsWith(QLatin1String("57P0"));
}

// The statement the connection keeps for the text, prepared now when it has none; null, with the
// reason, when it cannot be prepared. *reused says whether it has run before.
QSqlQuery *keptStatement(const QString &name, const QString &sql, QSqlError *error, bool *reused)
{
    *reused = false;
    auto &kept = pool().connections[name].kept;
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->first == sql) {
            std::rotate(it, it + 1, kept.end()); // now the most recently used
            *reused = true;
            return kept.back().second.get();
        }
    }
    auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(name, false));
    query->setForwardOnly(true);
    if (!query->prepare(sql)) {
        *error = query->lastError();
        return nullptr;
    }
    if (qsizetype(kept.size()) >= Connection::MaxStatements)
        kept.erase(kept.begin());
    kept.emplace_back(sql, std::move(query));
    return kept.back().second.get();
}

void forgetStatement(const QString &name, const QString &sql)
{
    const auto found = pool().connections.find(name);
    if (found == pool().connections.end())
        return;
    auto &kept = found->second.kept;
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const auto &entry) { return entry.first == sql; }), kept.end());
}

// Sets how the connection's session plans its prepared statements, when it plans them otherwise. The
// server's plan cache holds to one generic plan per statement under force_generic_plan; the setting
// goes back to the server's own before a statement planned per run, or anything the connection is
// handed out for (Lease::database). A server that refuses the setting plans every statement as it
// chooses, once asked.
bool setSessionPlan(const QString &name, Plan plan, QSqlError *error)
{
    Connection &connection = pool().connections[name];
    if (plan == Plan::Once && connection.plansOnceRefused)
        plan = Plan::PerRun;
    if (connection.sessionPlan == plan)
        return true;
    QSqlQuery set(QSqlDatabase::database(name, false));
    if (!set.exec(plan == Plan::Once ? QStringLiteral("set plan_cache_mode = force_generic_plan")
                                     : QStringLiteral("reset plan_cache_mode"))) {
        const QString state = odbc::sqlState(set);
        if (plan == Plan::Once && !cancelledByServer(state) && !connectionLost(state)) {
            connection.plansOnceRefused = true;
            return true;
        }
        if (error)
            *error = set.lastError();
        return false;
    }
    connection.sessionPlan = plan;
    return true;
}

RowSet readKept(const QString &name, const QString &sql, const QVariantList &values, Plan plan)
{
    for (;;) {
        QSqlError error;
        bool reused = false;
        QSqlQuery *query = keptStatement(name, sql, &error, &reused);
        if (!query || !setSessionPlan(name, plan, &error))
            throw AppError(kQueryFailed, errorText(error));
        for (const QVariant &v : values)
            query->addBindValue(v);
        if (query->exec()) {
            RowSet rows = RowSet::fromQuery(*query);
            query->finish();
            return rows;
        }
        const Failure failure = failureOf(*query);
        forgetStatement(name, sql);
        if (failure.cancelled || !reused || !QSqlDatabase::database(name, false).isOpen())
            throw AppError(kQueryFailed, errorText(failure.error));
    }
}

// The rows through a cursor of the server, fetched a portion at a time in one transaction, each
// portion read whole before the next is asked for. False, with nothing left open, when that cannot
// be done: the caller then reads the rows at once. A portion the server cancelled throws its reason
// instead: read at once, the rows would wait as long again, or come after what it gave way to.
bool readInPortions(const QString &name, const QString &sql, const QVariantList &values, RowSet *rows)
{
    static const QString cursor = QStringLiteral("tallyhost_rows");
    const QString declare = QStringLiteral("declare %1 no scroll cursor for %2").arg(cursor, sql);
    const int portionRows = pool().portionRows;
    const QString fetch = QStringLiteral("fetch forward %1 from %2").arg(portionRows).arg(cursor);
    const QString close = QStringLiteral("close %1").arg(cursor);
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!setSessionPlan(name, Plan::PerRun, nullptr) || !db.transaction())
        return false;
    Failure failure;
    const auto run = [&](const QString &text, const QVariantList &bound) -> QSqlQuery * {
        bool reused = false;
        QSqlQuery *query = keptStatement(name, text, &failure.error, &reused);
        if (!query)
            return nullptr;
        for (const QVariant &v : bound)
            query->addBindValue(v);
        if (query->exec())
            return query;
        failure = failureOf(*query);
        forgetStatement(name, text);
        return nullptr;
    };
    try {
        QSqlQuery *opened = run(declare, values);
        if (!opened)
            throw AppError(kQueryFailed, QString());
        opened->finish();
        QStringList columns;
        QList<QVariantList> all;
        for (;;) {
            QSqlQuery *portion = run(fetch, {});
            if (!portion)
                throw AppError(kQueryFailed, QString());
            const RowSet part = RowSet::fromQuery(*portion);
            portion->finish();
            if (columns.isEmpty())
                columns = part.columnNames();
            all.append(part.rows());
            if (part.rowCount() < portionRows)
                break;
        }
        QSqlQuery *closed = run(close, {});
        if (!closed || !db.commit())
            throw AppError(kQueryFailed, QString());
        *rows = RowSet(std::move(columns), std::move(all));
        return true;
    } catch (const AppError &) {
        db.rollback(); // the cursor ends with the transaction
        for (const QString &text : {declare, fetch, close})
            forgetStatement(name, text);
        if (failure.cancelled)
            throw AppError(kQueryFailed, errorText(failure.error));
        return false;
    }
}

void noteRowCount(const QString &sql, int rows)
{
    QSet<QString> &many = pool().manyRows;
    if (rows < pool().manyRowCount) {
        many.remove(sql);
        return;
    }
    if (many.size() >= kMaxManyRowTexts)
        many.clear();
    many.insert(sql);
}

} // namespace

Lease acquire(const QString &connectionText)
{
    Pool &p = pool();
    QList<QString> &idle = p.idle[connectionText];
    while (!idle.isEmpty()) {
        const QString name = idle.takeLast();
        switch (check(name)) {
        case Check::Alive:
            return Lease(name, connectionText);
        case Check::Failed:
            drop(name);
            break;
        case Check::Silent:
            // A server silent on one connection is not asked on the others: a new connection, whose
            // making is bounded, tells whether it serves at all.
            drop(name);
            for (const QString &other : std::as_const(idle))
                drop(other);
            idle.clear();
            break;
        }
    }
    const QString silence = QStringLiteral("the database server does not answer: no connection within %1 seconds")
                                .arg(p.connectSeconds);
    if (const auto found = p.silent.constFind(connectionText); found != p.silent.cend() && !found->hasExpired())
        throw AppError(kConnectFailed, silence);
    const QString name = QStringLiteral("tallyhost-pool-%1").arg(++p.serial);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(withBounds(connectionText));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(p.connectSeconds));
        const QSet<int> before = openSockets();
        QElapsedTimer connecting;
        connecting.start();
        if (db.open()) {
            Connection &connection = p.connections[name];
            connection.socket = newServerSocket(before);
            connection.socketId = descriptorTarget(connection.socket);
            p.silent.remove(connectionText);
        } else if (connecting.elapsed() >= connectBoundReachedMs(p.connectSeconds)) {
            error = silence;
            p.silent.insert(connectionText, QDeadlineTimer(p.silentMs));
        } else {
            error = describe(db.lastError());
        }
    }
    if (!error.isNull()) {
        QSqlDatabase::removeDatabase(name);
        throw AppError(kConnectFailed, error);
    }
    return Lease(name, connectionText);
}

void closeIdle()
{
    Pool &p = pool();
    for (const QList<QString> &names : std::as_const(p.idle))
        for (const QString &name : names)
            drop(name);
    p.idle.clear();
}

void setMaxIdle(int count)
{
    pool().maxIdle = qMax(0, count);
}

RowSet Lease::read(const QString &sql, const QVariantList &values, Plan plan)
{
    if (!isOpen())
        throw AppError(kQueryFailed, QStringLiteral("the connection is closed"));
    RowSet rows;
    const bool portions = plan == Plan::PerRun && pool().manyRows.contains(sql);
    if (portions && readInPortions(m_name, sql, values, &rows)) {
        noteRowCount(sql, rows.rowCount());
        return rows;
    }
    // A text whose portions failed (one the server takes no cursor for) is read at once; only a later
    // read of many rows has it tried in portions again.
    pool().manyRows.remove(sql);
    rows = readKept(m_name, sql, values, plan);
    if (plan == Plan::PerRun && !portions)
        noteRowCount(sql, rows.rowCount());
    return rows;
}

Lease::~Lease()
{
    release();
}

Lease::Lease(Lease &&other) noexcept
    : m_name(std::exchange(other.m_name, QString())), m_text(std::exchange(other.m_text, QString()))
{
}

Lease &Lease::operator=(Lease &&other) noexcept
{
    if (this != &other) {
        release();
        m_name = std::exchange(other.m_name, QString());
        m_text = std::exchange(other.m_text, QString());
    }
    return *this;
}

QSqlDatabase Lease::database() const
{
    if (!isValid())
        return QSqlDatabase();
    // Whoever runs statements of their own finds the server planning them as it does by itself; the
    // session keeps a plan-once setting only between reads that want it.
    setSessionPlan(m_name, Plan::PerRun, nullptr);
    return QSqlDatabase::database(m_name, false);
}

bool Lease::isOpen() const
{
    return isValid() && QSqlDatabase::database(m_name, false).isOpen();
}

void Lease::release()
{
    if (!isValid())
        return;
    const QString name = std::exchange(m_name, QString());
    Pool &p = pool();
    QList<QString> &idle = p.idle[m_text];
    bool keep = idle.size() < p.maxIdle;
    if (keep)
        keep = QSqlDatabase::database(name, false).isOpen();
    if (keep)
        idle << name;
    else
        drop(name);
    m_text.clear();
}

void Lease::discard()
{
    if (!isValid())
        return;
    drop(std::exchange(m_name, QString()));
    m_text.clear();
}

namespace testing {

void setPortions(int manyRows, int portionRows)
{
    pool().manyRowCount = manyRows;
    pool().portionRows = portionRows;
    pool().manyRows.clear();
}

void setBounds(int connectSeconds, int checkMilliseconds, int silentMilliseconds)
{
    pool().connectSeconds = connectSeconds > 0 ? connectSeconds : kConnectSeconds;
    pool().checkMs = checkMilliseconds > 0 ? checkMilliseconds : kCheckMs;
    pool().silentMs = silentMilliseconds > 0 ? silentMilliseconds : kSilentMs;
    pool().silent.clear();
}

int serverSocket(const QString &connectionName)
{
    const auto found = pool().connections.find(connectionName);
    return found == pool().connections.end() ? -1 : found->second.socket;
}

} // namespace testing

} // namespace tallyhost::dbpool
