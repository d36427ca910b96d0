/*
 * Points TZ at the system zone file; setenv changes the shared environment, hence before any
 * threads.
 */
#include "platform/localzone.h"

#include <cstdlib>
#include <ctime>

#include <unistd.h>

namespace tallyhost::localzone {

void readOnce()
{
    if (std::getenv("TZ") || ::access("/etc/localtime", R_OK) != 0)
        return;
    ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
}

} // namespace tallyhost::localzone
