/*
 * Copies the test template into a new database over a connection to the server's postgres
 * database, then opens a second connection to the copy for loading rows. A caller constructs the
 * object, checks ready(), loads with run() and then calls useAsServiceConnection(); the destructor
 * drops the copy. Both connections are registered with Qt under fixed names, so only one instance
 * can exist at a time.
 */
#include "benchdatabase.h"

#include "platform/dbpool.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace tallyhost::bench {

namespace {

const QString kAdmin = QStringLiteral("bench-admin");
const QString kLoad = QStringLiteral("bench-load");

// Splits each line at its first equals sign, so A=b=c gives A the value b=c. A file that cannot be
// opened gives an empty hash, which the constructor reports as no test database.
QHash<QString, QString> readEnv(const QString &fileName)
{
    QHash<QString, QString> values;
    QFile f(fileName);
    if (f.open(QIODevice::ReadOnly))
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                values.insert(line.left(eq), line.mid(eq + 1));
        }
    return values;
}

bool exec(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        std::fprintf(stderr, "benchmark database: %s\n", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

} // namespace

BenchDatabase::BenchDatabase(const QString &name)
    : m_database(QStringLiteral("%1_%2").arg(name).arg(QCoreApplication::applicationPid()))
{
    const QString buildDir = qEnvironmentVariableIsSet("BUILD_DIR") ? qEnvironmentVariable("BUILD_DIR") : QStringLiteral(BENCH_BUILD_DIR);
    const QHash<QString, QString> env = readEnv(buildDir + QStringLiteral("/testdb/connection.env"));
    if (env.isEmpty()) {
        std::fprintf(stderr, "no test database; run BUILD_DIR=%s scripts/test-db start\n", qPrintable(buildDir));
        return;
    }
    m_settings = {env.value("TESTDB_HOST"), env.value("TESTDB_PORT"), env.value("TESTDB_USER"), env.value("TESTDB_PASSWORD"),
                  QStringLiteral("postgres")};
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), kAdmin);
    admin.setDatabaseName(Koneksi::connectionText(m_settings));
    // A database name cannot be bound as a value, so it goes into the text unquoted. PostgreSQL
    // folds such names to lower case, so the name stem must be lower case to match the connection
    // text.
    if (!admin.open() || !exec(admin, QStringLiteral("create database %1 template %2").arg(m_database, env.value("TESTDB_TEMPLATE")))) {
        std::fprintf(stderr, "cannot make the benchmark's database\n");
        return;
    }
    m_settings.database = m_database;
    QSqlDatabase load = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), kLoad);
    load.setDatabaseName(Koneksi::connectionText(m_settings));
    m_ready = load.open();
}

BenchDatabase::~BenchDatabase()
{
    // Idle pooled connections go first; the forced drop then ends any session left on the copy,
    // which would otherwise block it.
    dbpool::closeIdle();
    if (QSqlDatabase::contains(kLoad)) {
        QSqlDatabase::database(kLoad).close();
        QSqlDatabase::removeDatabase(kLoad);
    }
    // The handle lives only in this block, because removeDatabase() warns while one is still held.
    if (QSqlDatabase::contains(kAdmin)) {
        QSqlDatabase admin = QSqlDatabase::database(kAdmin);
        if (admin.isOpen())
            exec(admin, QStringLiteral("drop database if exists %1 with (force)").arg(m_database));
        admin.close();
    }
    QSqlDatabase::removeDatabase(kAdmin);
}

bool BenchDatabase::run(const QString &sql, const QVariantList &values)
{
    return exec(QSqlDatabase::database(kLoad), sql, values);
}

void BenchDatabase::useAsServiceConnection()
{
    // QSqlDatabase::database() opens a closed connection by default, so a later run() would
    // connect again.
    QSqlDatabase::database(kLoad).close();
    m_settings.write();
}

} // namespace tallyhost::bench
