#pragma once

// The pharmacy counter's documents, by the windows they print in. FrmFarmasiApotik puts them
// together into the module behind "\printvb\farmasiApotik", with the return receipt and the drug label
// it shares with the logistics desk (src/printing/).

#include "printing/documents.h"

namespace tallyhost::pharmacy_counter {

// The counter receipt of a prescription or a sale, and the receipt of a prescription's chronic lines.
QList<doc::Document> counterReceiptDocuments();
// The older counter receipt, of the first line of a prescription or a sale.
doc::Document olderReceiptDocument();

} // namespace tallyhost::pharmacy_counter
