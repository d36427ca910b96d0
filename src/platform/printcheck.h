#pragma once

// The rules every printer applies before it prints, so the system printer and a recording one refuse
// the same requests with the same reasons.

#include "platform/printer.h"

#include <QList>

namespace tallyhost::printing::detail {

// Logs a refused or failed print in the diagnostic log and hands the reason to the caller. Always false.
bool fail(const QString &jobTitle, const QString &reason, QString *error);

// The installed spelling of the requested printer. Empty, with the failure logged, when the name is
// empty, when the print server could not be reached to list the printers, or when the name is none
// of them: such a print goes nowhere.
QString resolvePrinter(const QString &requested, const QStringList &installed, const QString &jobTitle,
                       QString *error, bool serverReached = true);

// The 0-based indexes of the pages one copy prints, in order. Empty, with the failure logged, for a
// document without pages, a copy count below one, or a page range outside the document.
QList<int> selectPages(int pageCount, const PrintRequest &request, QString *error);

// Logs in the diagnostic log what prints wrongly on the pages a print sent (each fault the source's
// check finds: a value cut at its box, a text over another ...), naming the print by its title: object
// names and page numbers only, never the values, which are patient data. The print stays done. The
// order is one copy's pages.
void logLayoutFaults(const PageSource &pages, const QList<int> &pageOrder, const QString &jobTitle);

// The pages of a job split where the paper changes (its size or orientation), in order: each run
// goes to the printer as a job of its own, so every job can name its paper.
QList<QList<int>> paperRuns(const PageSource &pages, const QList<int> &pageOrder);

// False, with the failure logged, when a raw job has no bytes to send.
bool checkRawBytes(const QByteArray &bytes, const QString &printerName, const QString &jobTitle, QString *error);

// The title a job carries when the request names none.
QString jobTitleOrDefault(const QString &jobTitle);

// Paints one page of `pages` on a painter whose device has the given resolution, in millimetres from
// the paper's top-left corner.
void paintInMillimetres(const PageSource &pages, int pageIndex, QPainter &painter, qreal dotsPerInchX,
                        qreal dotsPerInchY);

} // namespace tallyhost::printing::detail
