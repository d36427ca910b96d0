/*
 * Creates a PostgreSQL database with a random name at first use, runs the tests' SQL on it through
 * Qt's ODBC driver and drops it when the program ends. The constructor reads testdb/connection.env
 * and creates the database; a failure there is kept as text in m_error, which available() reports
 * and the statement methods throw. Statements share one named data connection, opened on demand,
 * while creating and dropping go through an admin connection to another database.
 * PlanSettingRefused changes a setting of the database over the superuser connection, then empties
 * the pool so that new sessions pick it up.
 */
#include "testdb.h"

#include "platform/dbpool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>

namespace tallyhost::test {

namespace {

const char *const kAdminConnection = "tallyhost-test-admin";
const char *const kDataConnection = "tallyhost-test-data";

QString buildDir()
{
    const QString dir = qEnvironmentVariable("TALLYHOST_BUILD_DIR");
    return dir.isEmpty() ? QDir::currentPath() : dir;
}

QString odbcText(const QString &host, const QString &port, const QString &db, const QString &user,
                 const QString &password)
{
    // The braces keep a ";" in the password from ending its value. All five values go in with one
    // arg() call, so a "%2" inside a password is not taken for a placeholder.
    return QStringLiteral("Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;Uid=%4;Pwd={%5};"
                          "ByteaAsLongVarBinary=1")
        .arg(host, port, db, user, password);
}

QSqlDatabase openOdbc(const QString &name, const QString &text)
{
    // Adding a connection under a name in use would replace the one there, so a known name is
    // looked up; false keeps the lookup from opening it.
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    db.setDatabaseName(text);
    // A connection that is already open keeps its session: the text set above counts at the next
    // open().
    if (!db.isOpen() && !db.open())
        throw std::runtime_error(("test database: " + db.lastError().text()).toStdString());
    return db;
}

} // namespace

TestDatabase &TestDatabase::instance()
{
    // Made on the first call and destroyed at program exit, which is when the database is dropped.
    static TestDatabase db;
    return db;
}

TestDatabase::TestDatabase()
{
    QFile env(buildDir() + QStringLiteral("/testdb/connection.env"));
    if (!env.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("no %1: run scripts/test-db start").arg(env.fileName());
        return;
    }
    while (!env.atEnd()) {
        const QString line = QString::fromUtf8(env.readLine()).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Split at the first "=", so a value may hold more of them: "TESTDB_PASSWORD=a=b" gives
        // the value "a=b".
        const QString key = line.left(eq), value = line.mid(eq + 1);
        if (key == QLatin1String("TESTDB_HOST")) m_host = value;
        else if (key == QLatin1String("TESTDB_PORT")) m_port = value;
        else if (key == QLatin1String("TESTDB_USER")) m_user = value;
        else if (key == QLatin1String("TESTDB_PASSWORD")) m_password = value;
        else if (key == QLatin1String("TESTDB_TEMPLATE")) m_template = value;
        else if (key == QLatin1String("TESTDB_SOCKET")) m_socket = value;
    }
    // Id128 is plain hex without braces or dashes, so the name needs no quoting in SQL; the random
    // part keeps test programs running side by side apart.
    m_database = QStringLiteral("th_test_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    try {
        // The new database does not exist yet, so the statement that creates it runs from a
        // session on "postgres".
        QSqlDatabase admin = openOdbc(QString::fromLatin1(kAdminConnection),
                                      odbcText(m_host, m_port, QStringLiteral("postgres"), m_user, m_password));
        QSqlQuery q(admin);
        // PostgreSQL refuses to clone a template while another session is connected to it; the
        // server's message then ends up in m_error.
        if (!q.exec(QStringLiteral("create database %1 template %2").arg(m_database, m_template)))
            throw std::runtime_error(q.lastError().text().toStdString());
    } catch (const std::exception &e) {
        m_error = QString::fromStdString(e.what());
    }
}

TestDatabase::~TestDatabase()
{
    // With an error set no database was created, so there is nothing to drop.
    if (!m_error.isEmpty())
        return;
    if (QSqlDatabase::contains(QString::fromLatin1(kDataConnection)))
        QSqlDatabase::database(QString::fromLatin1(kDataConnection), false).close();
    if (QSqlDatabase::contains(QString::fromLatin1(kAdminConnection))) {
        QSqlDatabase admin = QSqlDatabase::database(QString::fromLatin1(kAdminConnection), false);
        if (admin.isOpen()) {
            QSqlQuery q(admin);
            // "with (force)" ends the sessions still connected to the database, which would
            // otherwise make the server refuse the drop.
            q.exec(QStringLiteral("drop database if exists %1 with (force)").arg(m_database));
        }
    }
}

bool TestDatabase::available(QString *reason) const
{
    if (reason)
        *reason = m_error;
    return m_error.isEmpty();
}

QString TestDatabase::odbcConnectionText() const
{
    return odbcText(m_host, m_port, m_database, m_user, m_password);
}

void TestDatabase::exec(const QString &sql) const
{
    exec(sql, {});
}

void TestDatabase::exec(const QString &sql, const QVariantList &values) const
{
    if (!m_error.isEmpty())
        throw std::runtime_error(m_error.toStdString());
    QSqlDatabase db = openOdbc(QString::fromLatin1(kDataConnection), odbcConnectionText());
    QSqlQuery q(db);
    // Without values the text goes to the server unprepared, which is what lets a batch of several
    // statements through; a prepared statement holds one.
    if (values.isEmpty()) {
        if (!q.exec(sql))
            throw std::runtime_error(("test database: " + q.lastError().text() + " in: " + sql).toStdString());
        return;
    }
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error(("test database: " + q.lastError().text() + " in: " + sql).toStdString());
}

RowSet TestDatabase::rows(const QString &sql, const QVariantList &values) const
{
    if (!m_error.isEmpty())
        throw std::runtime_error(m_error.toStdString());
    QSqlDatabase db = openOdbc(QString::fromLatin1(kDataConnection), odbcConnectionText());
    QSqlQuery q(db);
    // Has to be set before prepare() to take effect. The rows are read once from first to last, so
    // none need be kept for going back.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw std::runtime_error(("test database: " + q.lastError().text() + " in: " + sql).toStdString());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error(("test database: " + q.lastError().text() + " in: " + sql).toStdString());
    try {
        return RowSet::fromQuery(q);
    } catch (const std::exception &e) {
        // Thrown again with the SQL added, so that a failed read names its query as the other
        // failures do.
        throw std::runtime_error(("test database: " + QString::fromLocal8Bit(e.what()) + " in: " + sql).toStdString());
    }
}

QString TestDatabase::serverLogPath() const
{
    return buildDir() + QStringLiteral("/testdb/server.log");
}

QString TestDatabase::serverTimeoutsHeld() const
{
    // A static, so the probe, which can take 1.5 seconds, runs once per program. It needs an
    // available database: without one the reset below throws, and the next call probes again.
    static const QString held = [this] {
        if (!qEnvironmentVariableIsSet("FAKETIME"))
            return QString();
        bool fired = false;
        try {
            exec(QStringLiteral("set statement_timeout = 200; select pg_sleep(1.5)"));
        } catch (const std::runtime_error &e) {
            fired = QString::fromLocal8Bit(e.what()).contains(QLatin1String("statement timeout"));
        }
        // The data connection is shared with later exec() and rows() calls, which would otherwise
        // run under the 200 ms limit.
        exec(QStringLiteral("reset statement_timeout"));
        return fired ? QString()
                     : QStringLiteral("on this shifted clock the test database server ignores statement_timeout "
                                      "(a 200 ms timeout let pg_sleep(1.5) finish): its timeouts and cancels are "
                                      "tested on the real clock");
    }();
    return held;
}

void TestDatabase::truncate(const QStringList &tables) const
{
    // One statement for the whole list: {"a", "b"} gives "truncate a, b restart identity cascade".
    // An empty list is a syntax error, so exec() throws.
    exec(QStringLiteral("truncate %1 restart identity cascade").arg(tables.join(QLatin1String(", "))));
}

void TestDatabase::execAsSuperuser(const QString &sql) const
{
    if (!m_error.isEmpty())
        throw std::runtime_error(m_error.toStdString());
    if (m_socket.isEmpty())
        throw std::runtime_error("test database: connection.env names no socket (run scripts/test-db start again)");
    const QString name = QStringLiteral("tallyhost-test-superuser");
    {
        QSqlDatabase db = openOdbc(name, QStringLiteral("Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;Uid=postgres")
                                             .arg(m_socket, m_port, m_database));
        QSqlQuery q(db);
        const bool ok = q.exec(sql);
        // Read before finish(), which clears the error of an active query.
        const QString why = q.lastError().text();
        q.finish();
        db.close();
        if (!ok)
            throw std::runtime_error(("test database (superuser): " + why + " in: " + sql).toStdString());
    }
    // Comes after the block because Qt wants no QSqlDatabase or QSqlQuery left on a connection
    // being removed. A failure throws past this line; the closed connection then stays registered,
    // and openOdbc() opens it again on the next call.
    QSqlDatabase::removeDatabase(name);
}

PlanSettingRefused::PlanSettingRefused()
{
#ifdef TALLYHOST_PG_REFUSE_LIBRARY
    const TestDatabase &db = TestDatabase::instance();
    try {
        // If the database itself could not be made, this throws its error, which becomes the
        // reason ready() gives.
        db.execAsSuperuser(QStringLiteral("alter database %1 set session_preload_libraries = '%2'")
                               .arg(db.databaseName(), QStringLiteral(TALLYHOST_PG_REFUSE_LIBRARY)));
    } catch (const std::exception &e) {
        m_error = QString::fromStdString(e.what());
    }
    dbpool::closeIdle();
#else
    m_error = QStringLiteral("the tests' server library was not built: the PostgreSQL server headers are missing "
                             "(scripts/install-deps)");
#endif
}

PlanSettingRefused::~PlanSettingRefused()
{
    // An error means the setting was not made, so there is none to take back.
    if (!m_error.isEmpty())
        return;
    try {
        TestDatabase::instance().execAsSuperuser(
            QStringLiteral("alter database %1 reset session_preload_libraries").arg(TestDatabase::instance().databaseName()));
    } catch (const std::exception &) {
        // The database goes with the program.
    }
    dbpool::closeIdle();
}

bool PlanSettingRefused::ready(QString *reason) const
{
    if (reason)
        *reason = m_error;
    return m_error.isEmpty();
}

QString fixturePath(const QString &name)
{
    // TALLYHOST_SOURCE_DIR must be set: without it the path starts at "/tests/fixtures/".
    return qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/tests/fixtures/") + name;
}

} // namespace tallyhost::test
