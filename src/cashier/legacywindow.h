#pragma once

#include "printing/printwindow.h"

namespace tallyhost::cashier {

// The window of one print of a document class that states its window as spec().
template <class Document>
class LegacyScope : public printing::PrintScope {
public:
    LegacyScope() : PrintScope(Document::spec()) {}
};

} // namespace tallyhost::cashier
