#pragma once

namespace tallyhost::printing::detail::testing {

// How many times this process has read the print server's list of queues so far.
int queueListReads();
// The socket of the connection kept to the print server; -1 while there is none.
int keptConnection();
// How long a print waits on the print server in all, in milliseconds (0: the service's own bound).
void setAnswerBound(int milliseconds);
int answerBound();

} // namespace tallyhost::printing::detail::testing
