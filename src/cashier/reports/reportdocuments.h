#pragma once

#include "printing/documents.h"

namespace tallyhost::cashier::reports {

// The cashier's report documents (income, receipts, cash-bank book, patient lists): the entries of
// the cashier's table that the report selectors of "\printvb\kasir" reach.
QList<doc::Document> reportDocuments();

} // namespace tallyhost::cashier::reports
