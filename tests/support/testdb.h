#pragma once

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
    // Empties the named tables (restart identity, cascade).
    void truncate(const QStringList &tables) const;

    ~TestDatabase();

private:
    TestDatabase();
    QString m_host, m_port, m_user, m_password, m_template, m_database, m_error;
};

// The path of a file under tests/fixtures.
QString fixturePath(const QString &name);

} // namespace tallyhost::test
