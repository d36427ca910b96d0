#pragma once

#include "app/options.h"

namespace tallyhost::app {

// Applies the folders of the options, builds the main window with every dispatcher, starts it and runs
// the event loop until the service ends. Needs the application object. The exit code: 0 after a
// normal end, 1 when the start-up failed.
int runMainWindow(const Options &options);

} // namespace tallyhost::app

namespace tallyhost {

// Parses the options (2 on a bad command line), then runs the service.
int runService(int argc, char **argv);

} // namespace tallyhost
