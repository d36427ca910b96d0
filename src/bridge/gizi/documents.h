#pragma once

// The nutrition desk's diet labels, which frmGizi puts into the module behind "\printvb\gizi".

#include "bridge/documents.h"

namespace tallyhost::bridge {

QList<doc::Document> dietDocuments();

// How many times each diet label prints for the copy count the ward sends: k is its leading number
// less one, rounded half to even; k + 1 copies when k is 1 or more, else one. Throws when k lies
// outside -32768 .. 32766.
int labelCopies(const QString &copyCount);

} // namespace tallyhost::bridge
