#pragma once

namespace tallyhost::heap::testing {

// Replaces the give-back itself (nullptr: malloc_trim again), so a test sees when it runs.
void setTrim(void (*action)());
// Runs now what the give-back timers that are running would run when they fall due: a give-back
// that finds work waiting is put off again, as it would be then.
void fireDueTrims();

} // namespace tallyhost::heap::testing
