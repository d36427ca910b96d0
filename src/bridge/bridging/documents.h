#pragma once

// The imaging bridge's documents: the radiology result and the two pathology results it prints, and
// the two hand-overs to the radiology archive. frmBridging puts them together into the module behind
// "\printvb\bridging".

#include "bridge/documents.h"

namespace tallyhost::bridge {

QList<doc::Document> resultDocuments();
QList<doc::Document> archiveDocuments();

// The radiology result's one text of every examination of the rows (columns namaproduk and
// keterangan): numbered blocks between rule lines, "~" read as a line break.
QString radiologyResultText(const RowSet &rows);

} // namespace tallyhost::bridge
