#pragma once

// The database's clock, for a PrintDays of a document that is dated or aged by the database's date:
// that date is the one of the database's session zone, which need not be the desk's (a server in
// another zone, or a midnight that has passed on one clock and not yet on the other).
//
//     const PrintDays days(databaseToday);

#include "core/koneksi.h"

#include <QDate>

namespace tallyhost::test {

inline QDate databaseToday()
{
    Koneksi::ConnectionScope connection;
    return Koneksi::ReadRs(QStringLiteral("select current_date as today")).value(QStringLiteral("today")).toDate();
}

} // namespace tallyhost::test
