#pragma once

namespace tallyhost::localzone {

// Reads the workstation's time zone once for the rest of the process. With TZ unset the C library
// looks at /etc/localtime again at every conversion to local time (each log line's time, each
// timestamp a query returns); naming that file in TZ makes it read once. Does nothing when TZ is set
// or the file is missing. Call before any thread starts.
void readOnce();

} // namespace tallyhost::localzone
