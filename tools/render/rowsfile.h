#pragma once

#include "platform/rowset.h"

#include <QString>

namespace tallyhost::render {

// Rows from a JSON file: {"columns": [...], "rows": [[...], ...]} or a list of objects
// [{"col": value, ...}, ...]. Texts that read as ISO dates or times become dates. False, with the
// reason, when the file is not such rows.
bool readRowsFile(const QString &fileName, RowSet *rows, QString *error);

} // namespace tallyhost::render
