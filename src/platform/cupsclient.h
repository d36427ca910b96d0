#pragma once

#include "platform/joboptions.h"

#include <QByteArray>
#include <QPageSize>
#include <QString>
#include <QStringList>

namespace tallyhost::printing::detail {

// This process's client of the print server. It keeps one connection to the server from job to job
// (made again when the server has closed it), keeps the list of the server's queues until the server
// says a queue was added or deleted (a subscription of its own to those events, whose notices it asks
// for when the list is used; a job's queue found in a list a second old or younger is taken without
// asking), and sends every job as one request that carries its document and its options, the document
// only once the server has said it takes the request. Every question a print asks of the server is
// waited for on that connection, 20 seconds at most in all (printing::PrintServerWait; a call outside
// one is a print of its own): only the time spent waiting on the server counts, not what the print does
// between its questions (its reads, its fill, its PDF). Past that the server is asked nothing more
// within the print, and what needed it fails with "the printing service does not answer".
//
// A job is made held and released once the server has answered that it took it, so a job whose answer
// never came cannot print when the server wakes: it is cancelled as soon as the server answers again.
// Where that cannot be made sure (the release itself went unanswered, or the server does not let the
// job's owner release it) the job's failure says that it may still print. Safe to call from any thread;
// calls wait for each other.

// The server's queues by name as Qt Print Support lists them ("name", or "name/instance" for an
// instance of the user's lpoptions), in the server's order. When `wanted` is not among the kept
// queues (whatever its case), the list is read again first: a queue added a moment ago is found.
// *serverReached is false when the list could not be read because no print server could be reached
// (stopped: its socket refused or absent); the list is empty then.
QStringList installedQueues(const QString &wanted = QString(), bool *serverReached = nullptr);

// What a print says when no print server can be reached.
QString unreachableServerReason();

// The default destination as Qt Print Support names it ("name" or "name/instance"); empty when there
// is none or the server did not answer.
QString defaultQueue();

// Whether the print being made on this thread found the print server silent: its wait ran out. What
// then failed says noAnswer().
bool printServerSilent();
QString noAnswer();

// Sends bytes to a CUPS queue as one raw job, unchanged: no filter sees them. False, with CUPS's
// reason, when the queue refused or lost the job. Logs nothing: the caller decides.
bool sendRawJob(const QString &queue, const QByteArray &bytes, const QString &jobTitle, QString *error);

// Sends a whole PDF document to a CUPS queue as one job with these options; the queue's filters (if
// any) convert it for the printer, a raw queue passes it on as it is. False, with the reason, as for
// a raw job; a queue that refuses jobs is said to be "not accepting jobs" (a paused queue still takes
// jobs and holds them until it is resumed).
bool sendPdfJob(const QString &queue, const QByteArray &pdf, const QString &jobTitle, const JobOptions &options,
                QString *error);

// What a queue offers the printer set-up: its paper sources ("tray-1", "manual", ...; "auto", the
// printer's own choice, left out), whether it prints on both sides, and its driver's paper sizes as
// Qt Print Support reads them. Nothing, and one-sided, when it says nothing (a raw queue), is not
// there or does not answer.
PrinterFeeds queueFeeds(const QString &queue);

// The paper a queue prints on when a job names none: its driver's default, as the queue's and the
// user's defaults mark it, as Qt Print Support reads it. Invalid when it has no driver (a raw queue),
// is not there or does not answer.
QPageSize queuePaper(const QString &queue);

// Counts one job the print server took within the print being made on this thread.
void notePrintedJob();

// The print being made on this thread, or one of its own when there is none: what the print server is
// asked within it shares the print's wait (a document's jobs within a request's).
class SharedPrintWait {
public:
    SharedPrintWait();
    ~SharedPrintWait();
    SharedPrintWait(const SharedPrintWait &) = delete;
    SharedPrintWait &operator=(const SharedPrintWait &) = delete;

private:
    bool m_own;
};

} // namespace tallyhost::printing::detail
