#pragma once

#include <functional>

namespace tallyhost::app {

// When the connection to the display breaks (the X server ends with the desk's session, or is
// killed), Qt's platform says so and ends the program on the spot with code 1: no unload, nothing
// written. While one of these lives, that moment first runs `stop`, which must end the service at
// once (the event loop never runs again), and the program then ends at once with code 0, as a stop
// by SIGTERM does. One instance at a time.
class DisplayEnd {
public:
    explicit DisplayEnd(std::function<void()> stop);
    ~DisplayEnd();
    DisplayEnd(const DisplayEnd &) = delete;
    DisplayEnd &operator=(const DisplayEnd &) = delete;
};

} // namespace tallyhost::app
