#pragma once

#include <functional>

namespace tallyhost::printing::detail::testing {

// How many times this process has read the print server's list of queues so far.
int queueListReads();
// The socket of the connection kept to the print server; -1 while there is none.
int keptConnection();
// How long a print waits on the print server in all, in milliseconds (0: the service's own bound).
void setAnswerBound(int milliseconds);
int answerBound();

// The moments of a job at which a test may stop the print server: the server has said it takes the
// job's request ("100 Continue") and its attributes and document are about to be written; it has said
// it takes the release of a job made held, which is about to be written.
enum class Moment { JobTaken, Release };
// Called at each of those moments on the printing thread (empty: none).
void setMomentHook(std::function<void(Moment)> hook);

// How many jobs made held wait to be cancelled once the print server answers again.
int leftJobs();

} // namespace tallyhost::printing::detail::testing
