#pragma once

#include "core/profile.h"
#include "platform/dbpool.h"
#include "platform/rowset.h"

#include <QString>
#include <QVariantList>

class QSqlDatabase;
class QSqlQuery;

namespace tallyhost::Koneksi {

// The service's one database connection, opened by a request when it finds it closed and closed when
// the request is done. Reads return row sets of their own (static snapshots), so a request served
// while another waits in a message box cannot change the rows the other is reading. Values always
// travel as bound parameters ("?" in the SQL text). Failures throw AppError with a description.

// The five settings of section "Koneksi" of the program-folder Setting.ini.
struct ConnectionSettings {
    QString host;     // "a"
    QString port;     // "b"
    QString user;     // "c"
    QString password; // "d", stored protected, held here in the clear
    QString database; // "e"

    // Reads them (the password unprotected). Throws AppError when one is missing or unreadable.
    static ConnectionSettings read();
    // Writes them, the password protected. Throws AppError at the first one that cannot be stored.
    void write() const;
};

// The ODBC connection text for the settings, bytea columns delivered as bytes. No value can add
// attributes: the password is brace-quoted; a host, user or database name holding ";", "{" or "}"
// (which the driver cannot take quoted) and a port that is not digits throw AppError(InvalidArgument).
QString connectionText(const ConnectionSettings &settings);

// Builds the connection text from the settings, keeps it as strConn() and opens the connection. A
// failure shows its message box and leaves the connection closed; nothing is thrown.
void OpenConnection();
bool isOpen();
void CloseConnection();
// The connection text of the last OpenConnection (reports run their own commands with it, through
// dbpool). It holds the password: never log or show it.
QString strConn();

// Rows of a query on the open connection. ReadRs2 opens the connection first when it is closed; the
// others throw when it is closed.
RowSet ReadRs(const QString &sql, const QVariantList &values = {});
// The same, planned by the server as `plan` says (dbpool::Plan::Once: one plan kept for the connection).
RowSet ReadRs(const QString &sql, const QVariantList &values, dbpool::Plan plan);
RowSet ReadRs2(const QString &sql, const QVariantList &values = {});
RowSet ReadRs3(const QString &sql, const QVariantList &values = {});
RowSet ReadRs4(const QString &sql, const QVariantList &values = {});
RowSet ReadRs5(const QString &sql, const QVariantList &values = {});

// Runs an insert or update with bound values (a QByteArray goes in as bytes); the rows it touched.
int OpenRsForUpdate(const QString &sql, const QVariantList &values = {});

// Runs a statement with bound values on a connection of the caller's own (one that is not the shared
// connection, such as a window's connection for its writes); throws AppError with the database's
// description when it cannot be prepared or run.
QSqlQuery execOn(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// prefix + (count of non-null values of column in table + 1). Table and column must be plain names
// (letters, digits, "_", an optional schema part); anything else throws AppError(InvalidArgument).
QString NextNumber(const QString &table, const QString &column, const QString &prefix);

// Holds the connection open for one request: the first scope opens it when it is closed, the last one
// to end closes it. A request served inside another's wait thus never closes the connection under it.
class ConnectionScope {
public:
    ConnectionScope();
    ~ConnectionScope();
    ConnectionScope(const ConnectionScope &) = delete;
    ConnectionScope &operator=(const ConnectionScope &) = delete;
    bool isOpen() const { return Koneksi::isOpen(); }
};

// The hospital profile texts read at start-up (empty texts until loadHospitalProfile succeeds).
const HospitalProfile &profile();
void setProfile(const HospitalProfile &profile);
// Reads the first enabled profile_m row on a connection of its own made from strConn() and keeps it
// as profile(). Throws AppError when there is no enabled row or a name is missing.
void loadHospitalProfile();

} // namespace tallyhost::Koneksi
