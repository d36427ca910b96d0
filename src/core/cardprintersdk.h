#pragma once

#include <QString>

namespace tallyhost::cardprintersdk {

// The versions of the card-printer libraries, when they are installed: a shared library of the
// program folder (when it passes the same ownership rule as the start-up script) or of the system's
// search path. A missing library or function gives an empty version.

// "major.minor.level" from the graphics library; empty when all three are 0.
QString graphicsVersion(const QString &programDir);
// The same from the printer library, except that all three 0 give "None".
QString printerVersion(const QString &programDir);

// "Graphics: <v>; " when the graphics version is not empty, followed by "Printer: <v>; " when the
// printer version is not empty; empty when both are.
QString tooltip(const QString &graphics, const QString &printer);

} // namespace tallyhost::cardprintersdk
