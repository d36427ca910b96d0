#pragma once

#include "queue_dental/queueticket.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace tallyhost::queue_dental {

// The section "Printer" key of the queue-ticket printer, which every ticket of the desk prints on.
inline const QString kTicketPrinterKey = QStringLiteral("CetakAntrian");

// The lines of one copy, made at the moment the copy is drawn (its date line).
using TicketLinesAt = std::function<QList<TicketLine>(const QDateTime &now)>;

// Prints on the queue-ticket printer (key "CetakAntrian": the installed printer of that exact name,
// else the default printer with a warning), on that printer's own paper, each copy a job of its own
// titled `title`; nothing for zero copies or fewer. Throws AppError when a job cannot be printed, and
// the copies after it are not printed.
void printOnTicketPrinter(const TicketLinesAt &linesAt, int copies, const QString &title);

} // namespace tallyhost::queue_dental
