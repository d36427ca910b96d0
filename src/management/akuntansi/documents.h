#pragma once

// The accounting office's journals, by the groups they are written in. frmAkuntansi puts them
// together into the module behind "\printvb\akuntansi".

#include "printing/documents.h"

namespace tallyhost::management {

QList<doc::Document> revenueJournalDocuments();
QList<doc::Document> postedJournalDocuments();
QList<doc::Document> nonCashJournalDocuments();

} // namespace tallyhost::management
