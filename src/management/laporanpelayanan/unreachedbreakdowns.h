#pragma once

#include "printing/documents.h"

#include <QList>

namespace tallyhost::management {

// The report designs no window creates whose sections still have a handler of their own: the cost
// breakdowns (the prescription breakdown's build tag, the breakdown recap's totals) and the
// medical-record forms that load a signature picture. No print reaches them, so the list of their
// entries is empty; asking for it registers their handlers once, which makes any report of these
// designs (a sample, a test) format as the hospital's forms print.
QList<doc::Document> unreachedBreakdowns();

} // namespace tallyhost::management
