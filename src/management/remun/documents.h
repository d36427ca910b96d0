#pragma once

// The remuneration reports, which frmRemun puts into the module behind "\printvb\remun".

#include "printing/documents.h"

namespace tallyhost::management {

QList<doc::Document> remunerationDocuments();

} // namespace tallyhost::management
