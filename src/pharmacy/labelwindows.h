#pragma once

#include "printing/printwindow.h"

namespace tallyhost::pharmacy {

// The pharmacy's label windows by name. A previewed window preselects the printer of its load key,
// which for some windows is not the key its print functions print under directly.
printing::WindowSpec labelWindow(const char *name, const char *directKey);

} // namespace tallyhost::pharmacy
