#pragma once

#include <QByteArray>
#include <QString>

namespace tallyhost::printing::detail {

// Sends bytes to a CUPS queue as one raw job, unchanged: no filter sees them. False, with CUPS's
// reason, when the queue refused or lost the job. Logs nothing: the caller decides.
bool sendRawJob(const QString &queue, const QByteArray &bytes, const QString &jobTitle, QString *error);

// Sends a whole PDF document to a CUPS queue as one job; the queue's filters (if any) convert it for
// the printer, a raw queue passes it on as it is. False, with CUPS's reason, as for a raw job.
bool sendPdfJob(const QString &queue, const QByteArray &pdf, const QString &jobTitle, QString *error);

// Whether a queue takes jobs now; false, with the reason, when it refuses them. A paused queue still
// takes jobs and holds them until it is resumed.
bool queueAcceptsJobs(const QString &queue, QString *reason);

// The outcome of the last CUPS request made on this thread: empty when it succeeded, else its reason.
QString lastCupsFailure();

} // namespace tallyhost::printing::detail
