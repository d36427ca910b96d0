#pragma once

namespace tallyhost::heap {

// Memory freed by the program stays with the C library, which hands it out again but gives little of
// it back to the system: after a print of many rows or pages the service would keep the size of its
// largest print until it ends. These give it back (glibc's malloc_trim), from the GUI thread's event
// loop, when nothing else is being done.

// A request was answered. Shortly after (once the windows it unloaded are gone) the freed memory goes
// back if there is much of it; when no request follows for a while, whatever is freed goes back.
void requestDone();

// Gives the freed memory back now.
void giveBack();

} // namespace tallyhost::heap
