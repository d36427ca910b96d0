#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

class QSqlQuery;

namespace tallyhost::dbpool {

// Physical database connections kept open between uses, by connection text, so opening and closing a
// connection per request does not log in each time. An idle connection is checked with a cheap query
// before it is handed out again, so a server that went away is noticed at the next acquire. Connection
// texts hold passwords: nothing here ever logs or shows one. Like every Qt SQL connection, a lease
// belongs to the thread that acquired it; the service uses the pool from its one GUI thread.

class Lease {
public:
    Lease() = default;
    ~Lease();
    Lease(Lease &&other) noexcept;
    Lease &operator=(Lease &&other) noexcept;
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;

    bool isValid() const { return !m_name.isEmpty(); }
    // The open connection; invalid once released.
    QSqlDatabase database() const;
    // Gives the connection back to the pool (kept for the next acquire of the same text).
    void release();
    // Closes the connection for good instead of keeping it (after an error that may have broken it).
    void discard();

    // A statement of this connection prepared for the SQL text, kept with the connection for as long
    // as it stays open: a read run again is neither parsed nor planned anew by the server. Null, with
    // the reason in *error, when it cannot be prepared; *reused says whether it has run before. Forward
    // only; finish() it once its rows are read, and forget it when running it failed.
    QSqlQuery *statement(const QString &sql, QSqlError *error, bool *reused = nullptr);
    void forgetStatement(const QString &sql);

private:
    friend Lease acquire(const QString &connectionText);
    Lease(QString name, QString connectionText) : m_name(std::move(name)), m_text(std::move(connectionText)) {}
    QString m_name;
    QString m_text;
};

// An open connection for the text (an ODBC connection text for the QODBC driver). Throws AppError,
// with the driver's description and no part of the text, when the connection cannot be opened.
Lease acquire(const QString &connectionText);

// Closes every idle connection (at shut-down, or to force new logins).
void closeIdle();

// How many idle connections are kept per connection text (default 4).
void setMaxIdle(int count);

} // namespace tallyhost::dbpool
