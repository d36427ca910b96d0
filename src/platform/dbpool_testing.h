#pragma once

#include <QString>

namespace tallyhost::dbpool::testing {

// Reads of at least `manyRows` rows are read in portions of `portionRows` the next time (20000 and
// 10000 unless a test says otherwise); forgets which texts read many rows.
void setPortions(int manyRows, int portionRows);

// How long a new connection may take to be made (in seconds; the driver takes 2 at least), a kept
// connection's check, and how long a server that did not answer a connect is taken as silent (in
// milliseconds); 0 for the service's own bounds.
void setBounds(int connectSeconds, int checkMilliseconds, int silentMilliseconds = 0);

// The socket a pooled connection (by its connection name) talks to its server on; -1 when unknown.
int serverSocket(const QString &connectionName);

} // namespace tallyhost::dbpool::testing
