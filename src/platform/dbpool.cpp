#include "platform/dbpool.h"

#include "platform/apperror.h"

#include <QHash>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tallyhost::dbpool {

namespace {

// The number a data-access layer gives for "the provider could not connect".
constexpr int kConnectFailed = -2147467259;

// The statements prepared on one connection, the most recently used last.
struct Statements {
    static constexpr qsizetype Max = 32;
    std::vector<std::pair<QString, std::unique_ptr<QSqlQuery>>> kept;
};

struct Pool {
    QHash<QString, QList<QString>> idle; // connection text -> names of open, unused connections
    std::unordered_map<QString, Statements> statements; // connection name -> its prepared statements
    int maxIdle = 4;
    quint64 serial = 0;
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
    pool().statements.erase(name); // a statement ends before its connection
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool alive(const QString &name)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isOpen())
        return false;
    QSqlQuery probe(db);
    return probe.exec(QStringLiteral("select 1")) && probe.next();
}

QString describe(const QSqlError &error)
{
    QString text = error.driverText();
    if (!error.databaseText().isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(": ")) + error.databaseText();
    return text.isEmpty() ? QStringLiteral("the database connection could not be opened") : text;
}

} // namespace

Lease acquire(const QString &connectionText)
{
    Pool &p = pool();
    QList<QString> &idle = p.idle[connectionText];
    while (!idle.isEmpty()) {
        const QString name = idle.takeLast();
        if (alive(name))
            return Lease(name, connectionText);
        drop(name);
    }
    const QString name = QStringLiteral("tallyhost-pool-%1").arg(++p.serial);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(connectionText);
        if (!db.open())
            error = describe(db.lastError());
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

QSqlQuery *Lease::statement(const QString &sql, QSqlError *error, bool *reused)
{
    if (reused)
        *reused = false;
    if (!isValid())
        return nullptr;
    auto &kept = pool().statements[m_name].kept;
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->first == sql) {
            std::rotate(it, it + 1, kept.end()); // now the most recently used
            if (reused)
                *reused = true;
            return kept.back().second.get();
        }
    }
    auto query = std::make_unique<QSqlQuery>(database());
    query->setForwardOnly(true);
    if (!query->prepare(sql)) {
        if (error)
            *error = query->lastError();
        return nullptr;
    }
    if (qsizetype(kept.size()) >= Statements::Max)
        kept.erase(kept.begin());
    kept.emplace_back(sql, std::move(query));
    return kept.back().second.get();
}

void Lease::forgetStatement(const QString &sql)
{
    if (!isValid())
        return;
    const auto found = pool().statements.find(m_name);
    if (found == pool().statements.end())
        return;
    auto &kept = found->second.kept;
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const auto &entry) { return entry.first == sql; }), kept.end());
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
    return isValid() ? QSqlDatabase::database(m_name, false) : QSqlDatabase();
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

} // namespace tallyhost::dbpool
