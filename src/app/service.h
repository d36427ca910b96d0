#pragma once

namespace tallyhost {

// Parses the options, starts the main window and the server, and runs the event loop.
int runService(int argc, char **argv);

} // namespace tallyhost
