#pragma once

#include <QStringList>

namespace tallyhost::printerkeys {

// The keys of section "Printer" of the drive-root Setting.ini: each names the printer of one kind of
// document.

// The kinds the printer settings window has always offered, in its order.
const QStringList &offered();

// Every key a print window of this service reads before a direct print. A print window that reads a
// key adds it here, so the settings window can set it even when it is not among the offered ones.
const QStringList &readByPrintWindows();

// What the settings window lists: the offered kinds in their order, then the keys read by print
// windows that are not among them, sorted.
QStringList kindList();

} // namespace tallyhost::printerkeys
