#pragma once

#include "platform/rowset.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace tallyhost::dbpool {

// Physical database connections kept open between uses, by connection text, so opening and closing a
// connection per request does not log in each time. An idle connection is checked with a cheap query
// before it is handed out again, so a server that went away is noticed at the next acquire. Connection
// texts hold passwords: nothing here ever logs or shows one. Like every Qt SQL connection, a lease
// belongs to the thread that acquired it; the service uses the pool from its one GUI thread.

// How the server plans a statement a connection keeps.
enum class Plan {
    // Anew at each run, for the values of the run, where the server finds that better than one plan
    // for every value (a report over a period, whose dates decide how the rows are best found).
    PerRun,
    // Once for the connection, that plan then used for every value (a document read by its key, such
    // as a bill by its registration number, whose plan is the same whatever the key).
    Once,
};

class Lease {
public:
    Lease() = default;
    ~Lease();
    Lease(Lease &&other) noexcept;
    Lease &operator=(Lease &&other) noexcept;
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;

    bool isValid() const { return !m_name.isEmpty(); }
    bool isOpen() const;
    // The open connection, for statements of the caller's own (planned by the server as it chooses);
    // invalid once released.
    QSqlDatabase database() const;
    // Gives the connection back to the pool (kept for the next acquire of the same text).
    void release();
    // Closes the connection for good instead of keeping it (after an error that may have broken it).
    void discard();

    // The rows of `sql` with `values` bound, read through the statement this connection keeps
    // prepared for the text, so a read run again is not parsed anew. A kept statement that fails is
    // dropped and the read tried once more on a fresh one (a table changed under it), so a failure is
    // always the query's own. A read whose rows ran to many the last time is read through a cursor
    // of the server in portions, so the ODBC driver holds one portion beside the row set rather than
    // the whole result. A read the server cancelled (its statement or lock timeout, a cancel, a
    // deadlock) is never run again, in either way. Throws AppError with the database's reason.
    RowSet read(const QString &sql, const QVariantList &values = {}, Plan plan = Plan::PerRun);

private:
    friend Lease acquire(const QString &connectionText);
    Lease(QString name, QString connectionText) : m_name(std::move(name)), m_text(std::move(connectionText)) {}
    QString m_name;
    QString m_text;
};

// An open connection for the text (an ODBC connection text for the QODBC driver). Throws AppError,
// with the driver's description and no part of the text, when the connection cannot be opened. The
// server that does not answer costs a bounded wait: a kept connection's check is answered within 5
// seconds (else it is closed, with the others kept for the text, and a new one made), a new connection
// is made within 10 (else "the database server does not answer", and for 2 seconds more an acquire of
// the text fails at once so). Every connection has TCP keepalives: a read whose server's machine went
// away ends after about 30 seconds, while a statement the server works on is never cut.
Lease acquire(const QString &connectionText);

// Closes every idle connection (at shut-down, or to force new logins).
void closeIdle();

// How many idle connections are kept per connection text (default 4).
void setMaxIdle(int count);

} // namespace tallyhost::dbpool
