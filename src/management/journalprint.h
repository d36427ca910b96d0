#pragma once

// What every journal print of the accounting office shares: its seven arguments as the dispatcher
// passes them, its window (preselecting the printer of the receipts' reports, printing directly on
// the journals' printer) and the day a journal is dated by.

#include "printing/documents.h"

namespace tallyhost::management {

// pilihan (not read), dateFrom, dateTo, departemen, ruangan, printedBy, view.
QList<doc::Arg> journalArgs();

printing::WindowSpec journalWindow(const QString &name);

// {?TglAwal}: the date of an argument (the start of the journal's window); a text that holds no date
// ends the print.
doc::Value startDate(const char *argument = "dateFrom");

} // namespace tallyhost::management
