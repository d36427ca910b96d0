#pragma once

#include "platform/report/report.h"

#include <QString>

namespace tallyhost::pharmacy {

// The dosage line a label prints for each drug: the dosage as the pharmacy typed it ("3x1"), the unit
// and the usage note.

// How many blanks a joined line puts after the dosage and after the unit (each label its own).
struct BlankRuns {
    int afterDosage = 1;
    int afterUnit = 1;
};

// Dosage, blanks, unit, blanks, note, joined as they are: nothing trimmed, no change of case, and an
// empty part keeps its blanks.
QString joinedDosageLine(const QString &dosage, const QString &unit, const QString &note, BlankRuns runs);

// The outpatient form "3 x Sehari 1 Tablet": the dosage in lower case cut at every "x", the first
// piece, " x Sehari ", the second piece, a blank and the unit; later pieces are dropped. A dosage
// without "x" (empty or missing too) gives the dosage, a blank and the unit, so the label still prints.
QString parsedDosageLine(const QString &dosage, const QString &unit);

// The design objects a dosage-line handler reads (fields bound to the row's columns) and writes.
struct DosageLineObjects {
    QString dosage;
    QString unit;
    QString note;  // empty: the line has no note (the parsed form)
    QString line;  // the text object that shows the line
};

// The handlers of a label's row section: each row's line written while the report is formatted,
// joined with the runs, or parsed.
report::FormatHandler joinedDosageLineHandler(const DosageLineObjects &objects, BlankRuns runs);
report::FormatHandler parsedDosageLineHandler(const DosageLineObjects &objects);

} // namespace tallyhost::pharmacy
