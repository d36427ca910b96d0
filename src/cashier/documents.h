#pragma once

// The cashier's document table, by the groups of documents it is written in. frmKasir puts them
// together into the module behind "\printvb\kasir".

#include "printing/documents.h"

namespace tallyhost::cashier {

QList<doc::Document> billDocuments();

} // namespace tallyhost::cashier
