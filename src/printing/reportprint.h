#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace tallyhost::report {
class Report;
}

namespace tallyhost::printing {

// Printing a filled report: what the documents call SelectPrinter, PrintOut and PrinterSetup. The
// print window owns the printer choice (its box, its document's key); the report only gives its
// pages. The driver ("winspool") and port ("Ne00:") the documents name play no part on this platform:
// a printer is a CUPS queue by its device name.

struct PrintRange {
    int copies = 1;
    int fromPage = 0; // 1-based; 0 with toPage 0 prints every page
    int toPage = 0;
};

// Fills the report when needed and prints its pages without a dialog on the named printer, through
// the active printer. False, with the reason (also in the diagnostic log), when the report cannot be
// filled or nothing was printed.
bool printOut(report::Report &report, const QString &printerName, const PrintRange &range = {},
              QString *error = nullptr);

// Several reports of one window printed in turn on the same printer; false when any failed (the
// first reason is given).
bool printAll(const QList<report::Report *> &reports, const QString &printerName, QString *error = nullptr);

// The printer set-up dialog for a report on the window's printer, owned by the window; true when the
// user accepted. The report then lays the same rows out again on the paper chosen, and its later
// prints ask for the paper source and sides chosen.
bool printerSetup(report::Report &report, const QString &printerName, QWidget *owner);

} // namespace tallyhost::printing
