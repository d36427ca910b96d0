#pragma once

#include "platform/rowset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace tallyhost::test {

// A database of this test program's own, cloned from the template that scripts/test-db loads with the
// fixture schema, and dropped when the program ends. Tests insert the rows they need.
class TestDatabase {
public:
    static TestDatabase &instance();

    // False (with a reason) when scripts/test-db has not been started: tests then fail, not skip.
    bool available(QString *reason = nullptr) const;

    QString host() const { return m_host; }
    QString port() const { return m_port; }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    QString databaseName() const { return m_database; }

    // The ODBC connection text for this database (Driver={PostgreSQL Unicode};...).
    QString odbcConnectionText() const;

    // Runs statements (";"-separated text is sent as one batch); throws std::runtime_error on failure.
    void exec(const QString &sql) const;
    // Runs one statement with bound values.
    void exec(const QString &sql, const QVariantList &values) const;
    // The rows of a query with bound values; throws std::runtime_error on failure.
    RowSet rows(const QString &sql, const QVariantList &values = {}) const;
    // Empties the named tables (restart identity, cascade).
    void truncate(const QStringList &tables) const;
    // Runs statements as the test cluster's superuser (through its Unix socket, where it is trusted),
    // on this program's database: settings only a superuser may make.
    void execAsSuperuser(const QString &sql) const;
    // The file the test server writes its log to (scripts/test-db keeps it beside its data folder):
    // what a setting of this database asks the server to log, such as its plans, is read there.
    QString serverLogPath() const;

    // On a shifted clock (scripts/test --at, through libfaketime) the test server's waits outlast
    // its timeouts and cancels: libfaketime's wrappers of the server's waits hold a backend in its
    // wait until the wait's own end. Empty where they fire (never asked outside such a clock);
    // otherwise why a test of a server's timeout or cancel cannot run.
    QString serverTimeoutsHeld() const;

    ~TestDatabase();

private:
    TestDatabase();
    QString m_host, m_port, m_user, m_password, m_template, m_database, m_socket, m_error;
};

// While it lives, every new session on this program's database refuses the setting plan_cache_mode
// as a server before PostgreSQL 12 does ("unrecognized configuration parameter", SQLSTATE 42704): a
// server library of the tests is loaded into each one. Sessions opened before keep what they had, so
// the pool's idle connections are closed on the way in and out.
class PlanSettingRefused {
public:
    PlanSettingRefused();
    ~PlanSettingRefused();
    PlanSettingRefused(const PlanSettingRefused &) = delete;
    PlanSettingRefused &operator=(const PlanSettingRefused &) = delete;

    // False, with the reason, when the library is not built (no server headers) or cannot be set.
    bool ready(QString *reason) const;

private:
    QString m_error;
};

// The path of a file under tests/fixtures.
QString fixturePath(const QString &name);

} // namespace tallyhost::test
