#pragma once

// The cashier's document table, by the groups of documents it is written in. frmKasir puts them
// together into the module behind "\printvb\kasir".

#include "printing/documents.h"

namespace tallyhost::cashier {

QList<doc::Document> billDocuments();
QList<doc::Document> receiptDocuments();
QList<doc::Document> letterDocuments();
QList<doc::Document> breakdownDocuments();
QList<doc::Document> recapDocuments();

} // namespace tallyhost::cashier
