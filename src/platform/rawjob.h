#pragma once

#include "platform/joboptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tallyhost::printing::detail {

// Sends bytes to a CUPS queue as one raw job, unchanged: no filter sees them. False, with CUPS's
// reason, when the queue refused or lost the job. Logs nothing: the caller decides.
bool sendRawJob(const QString &queue, const QByteArray &bytes, const QString &jobTitle, QString *error);

// Sends a whole PDF document to a CUPS queue as one job with these options; the queue's filters (if
// any) convert it for the printer, a raw queue passes it on as it is. False, with CUPS's reason, as
// for a raw job.
bool sendPdfJob(const QString &queue, const QByteArray &pdf, const QString &jobTitle, const JobOptions &options,
                QString *error);

// Whether a queue takes jobs now; false, with the reason, when it refuses them. A paused queue still
// takes jobs and holds them until it is resumed.
bool queueAcceptsJobs(const QString &queue, QString *reason);

// What a queue offers the printer set-up: its paper sources ("tray-1", "manual", ...; "auto", the
// printer's own choice, left out) and whether it prints on both sides. Nothing, and one-sided, when
// it says nothing (a raw queue) or is not there.
PrinterFeeds queueFeeds(const QString &queue);

} // namespace tallyhost::printing::detail
