#pragma once

// What the documents of this folder's three dispatchers share.

#include "printing/documents.h"

namespace tallyhost::bridge {

// What a print that prints nothing answers: the patient-safety and nutrition desks learn of it from
// the reply's "Error" (and the bridging desk from an empty body).
doc::WithoutRows nothingToPrint(const char *reason);

} // namespace tallyhost::bridge
