#pragma once

// The documents of the three dispatchers of this folder, by the groups they are written in.

#include "printing/documents.h"

namespace tallyhost::bridge {

// The radiology result and the two pathology results the bridging dispatcher prints.
QList<doc::Document> resultDocuments();
// The two hand-overs to the radiology archive.
QList<doc::Document> archiveDocuments();
// The three patient-safety censuses and the incident report.
QList<doc::Document> safetyDocuments();
// The diet labels.
QList<doc::Document> dietDocuments();

// What a print that prints nothing answers: the patient-safety and nutrition desks learn of it from
// the reply's "Error" (and the bridging desk from an empty body).
doc::WithoutRows nothingToPrint(const char *reason);

// The radiology result's one text of every examination of the rows (columns namaproduk and
// keterangan): numbered blocks between rule lines, "~" read as a line break.
QString radiologyResultText(const RowSet &rows);

// How many times each diet label prints for the copy count the ward sends: k is its leading number
// less one, rounded half to even; k + 1 copies when k is 1 or more, else one. Throws when k lies
// outside -32768 .. 32766.
int labelCopies(const QString &copyCount);

} // namespace tallyhost::bridge
