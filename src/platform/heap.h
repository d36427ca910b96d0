#pragma once

#include <functional>

namespace tallyhost::heap {

// Memory freed by the program stays with the C library, which hands it out again but gives little of
// it back to the system: after a print of many rows or pages the service would keep the size of its
// largest print until it ends. These give it back (glibc's malloc_trim), from the GUI thread's event
// loop, only while no request is served or waits: after a large print the give-back takes a good part
// of a second, and a request must not stand behind it.

// A request was answered. Shortly after (once the windows it unloaded are gone) the freed memory goes
// back if there is much of it; when no request follows for a while, whatever is freed goes back. A
// give-back that falls due while work waits is put off until none does.
void requestDone();

// Installs what tells whether work waits that a give-back would hold up (a request being served, a
// connection with something to read or to write); empty: none ever does.
void setWorkWaiting(std::function<bool()> workWaiting);

// Gives the freed memory back now.
void giveBack();

} // namespace tallyhost::heap
