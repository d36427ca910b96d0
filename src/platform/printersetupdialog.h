#pragma once

#include "platform/dialogs.h"

class QWidget;

namespace tallyhost::dialogs::detail {

// The printer set-up as a modal Qt dialog (dialogs::printerSetup shows it when no responder answers).
bool runPrinterSetupDialog(PrinterSetup &setup, QWidget *parent);

} // namespace tallyhost::dialogs::detail
