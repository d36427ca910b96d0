#pragma once

namespace tallyhost::printing {

// Readies the print machinery once per process, before the first print: a report's own connection
// (opened when the report is filled) comes from the pool of physical connections, as the shared
// connection does, so a print pays no new login. An idle pooled connection is checked before it is
// handed out, so a server that went away is noticed at the next print. The service calls this at
// start-up; tests and benchmarks that print call it too. Calling it again changes nothing.
void startPrinting();

} // namespace tallyhost::printing
