#pragma once

#include "printing/documents.h"

#include <QString>

namespace tallyhost::queue_dental {

class frmDiagramOdonto;

// The printed dental chart: the report crOdontoGram with the patient's latest stored chart, the
// editor's patient texts and the chart picture the editor rendered last, in the preview window
// `frmCetakOdontoGram`, which holds the viewer alone. An entry of the outpatient form's table; no
// selector reaches it, the editor's "&Cetak" prints it.
doc::Document chartDocument();

// The preview of the editor's chart, made afresh (an earlier one closes first), so its texts and its
// picture are always of the same patient. Throws when the report cannot be made.
void showChart(const frmDiagramOdonto &editor);

// "I" .. "XII" for the months 1 .. 12; empty otherwise.
QString romanMonth(int month);

// The number line of the printed chart: "Nomor: 00012345/RSUD/IX/2024".
QString chartNumberLine(const QString &noCM, const QDate &today);

} // namespace tallyhost::queue_dental
