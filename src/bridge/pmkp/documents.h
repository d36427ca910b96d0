#pragma once

// The patient-safety desk's three censuses and its incident report, which frmPmkp puts into the
// module behind "\printvb\pmkp".

#include "bridge/documents.h"

namespace tallyhost::bridge {

QList<doc::Document> safetyDocuments();

} // namespace tallyhost::bridge
