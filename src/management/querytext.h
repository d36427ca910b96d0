#pragma once

// The finance documents' queries are written as SQL with three kinds of marks, expanded once when
// their table is built:
//
//   ?name                      a value of the request: the argument of that name, bound, never pasted;
//   {code}                     a finance code of financecodes.h ({deposit}, {receivableAccount});
//   {rule COLUMN ?a [?b]}      a condition every finance document writes alike:
//     {window COL ?start ?end}   COL from start to end, both as the request gives them; an end without
//                                a time of day is a whole day, so the window keeps that day;
//     {days COL ?first ?last}    COL on the days from the first to the last day, the whole last day;
//     {id COL ?key}              COL equals the whole number when the key is given; an empty key is no
//                                condition (a key that is no number is an error of the query);
//     {text COL ?key}            COL equals the text when it is given; empty is no condition;
//     {department COL ?value}    the department COL: none for an empty value, every department but the
//                                in-patient one for 18, else the department of that number;
//     {executive COL ?flag}      the room's executive mark: none for an empty flag, marked rooms for
//                                exactly "true", unmarked rooms for any other text.
//
// What a request leaves empty thus changes no SQL text: each query is one text whose marks are
// filled in the order they stand.

#include "printing/documents.h"

namespace tallyhost::management {

// The query of a SQL text with marks. A mark it cannot read stops the program, as a table fault does.
doc::Query queryText(const char *sql);
doc::Query queryText(const QString &sql);

} // namespace tallyhost::management
