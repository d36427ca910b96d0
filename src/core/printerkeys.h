#pragma once

#include <QStringList>

namespace tallyhost::printerkeys {

// The keys of section "Printer" of the drive-root Setting.ini: each names the printer of one kind of
// document.

// The kinds the printer settings window has always offered, in its order.
const QStringList &offered();

// Every key a document of this service reads (its direct print's and its preselection's), as the
// document tables give them at start-up, so the settings window can set each one even when it is
// not among the offered kinds.
const QStringList &readByPrintWindows();
void addReadKeys(const QStringList &keys);

// What the settings window lists: the offered kinds in their order, then the keys read by print
// windows that are not among them, sorted.
QStringList kindList();

} // namespace tallyhost::printerkeys
