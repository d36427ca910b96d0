#pragma once

namespace tallyhost::printing::detail::testing {

// How many times this process has read the print server's list of queues so far.
int queueListReads();
// The socket of the connection kept to the print server; -1 while there is none.
int keptConnection();

} // namespace tallyhost::printing::detail::testing
