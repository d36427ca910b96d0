#pragma once

// The finance documents' fixed queries are written as SQL with two kinds of marks, expanded once when
// their table is built:
//
//   ?name    a value of the request: the argument of that name, bound, never pasted;
//   {code}   a finance code of financecodes.h ({deposit}, {receivableAccount}).
//
// Queries whose conditions depend on what the request gives are statements built per print
// (printing/periodreport.h, management/financeconditions.h).

#include "printing/documents.h"

namespace tallyhost::management {

// The query of a SQL text with marks. A mark it cannot read stops the program, as a table fault does.
doc::Query queryText(const char *sql);
doc::Query queryText(const QString &sql);

} // namespace tallyhost::management
