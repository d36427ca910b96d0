#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

class QSqlQuery;

namespace tallyhost::odbc {

// The rows of a statement that has just run on the QODBC driver, read straight from its ODBC statement
// in blocks: every column bound once to a buffer that holds a block of rows, one fetch per block,
// where Qt's driver asks for each value of each row on its own. The values are the ones that driver
// gives, of the same types: the column types it chose, the same C types asked of the ODBC driver
// (so numbers, dates and texts convert exactly as before), a null as a null QVariant, a long text or
// picture read whole; a date and time in the hour the desk's zone skips, which that driver gives as
// an invalid local time, is the wall-clock moment it reads (platform/wallclock.h). The statement's
// own state is put back afterwards, so Qt's driver can run it again; the caller finishes the query.

// Whether readRows can read this query: a select of the QODBC driver with its default precision.
bool readsInBlocks(const QSqlQuery &query);

// The SQLSTATE of the first diagnostic the query's ODBC statement holds ("57014" for a statement the
// server cancelled), read right after a call of it failed; empty when it holds none or is no ODBC
// statement.
QString sqlState(const QSqlQuery &query);

// Appends every remaining row to *rows. False, with the ODBC driver's reason in *error, when a block
// or a value cannot be read; the rows read until then stay appended.
bool readRows(QSqlQuery &query, QList<QVariantList> *rows, QString *error);

} // namespace tallyhost::odbc
