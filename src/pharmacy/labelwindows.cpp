/*
 * Looks up a label window by name in a fixed table and builds its printing specification. The
 * preselected printer key comes from the table, while the key for direct printing comes from the
 * caller, so the two may differ for one window.
 */
#include "pharmacy/labelwindows.h"

#include "printing/documents.h"

namespace tallyhost::pharmacy {

// For example, the laboratory order label passes "LabelLabNextorder" as its direct key, while its
// window preselects by "LabelFarmasi".
printing::WindowSpec labelWindow(const char *name, const char *directKey)
{
    struct Window {
        const char *name;
        const char *loadKey;
    };
    // The ward labels' windows preselect the receipts' printer; every other one the drug labels'.
    static const Window windows[] = {
        {"frmCetakLabelFarmasi", "LabelFarmasi"},
        {"frmCetakLabelFarmasiAdmin", "LaporanPenerimaan"},
        {"frmCetakLabelFarmasiKemo", "LaporanPenerimaan"},
        {"frmCetakLabelFarmasiTPN", "LaporanPenerimaan"},
        {"frmCetakLabelFarmasiOB", "LabelFarmasi"},
        {"frmCetakLabelSep", "LabelFarmasi"},
        {"frmCetakLabelIdentitasPasien", "LabelFarmasi"},
        {"frmCetakLabelIdentitasPasienOB", "LabelFarmasi"},
        {"frmCetakLabelLabNextorder", "LabelFarmasi"},
        {"frmCetakLabelFarmasiKecil", "LabelFarmasi"},
        {"frmCetakLabelFarmasiBiru", "LabelFarmasi"},
        {"frmCetakLabelDispensing", "LabelFarmasi"},
        {"frmCetakLabelFarmasiRajal", "LabelFarmasi"},
        {"frmCetakLabelFarmasiRekap", "LabelFarmasi"},
    };
    for (const Window &w : windows) {
        // The names are compared exactly, including upper and lower case.
        if (qstrcmp(w.name, name) != 0)
            continue;
        printing::WindowSpec spec;
        spec.name = QString::fromLatin1(w.name);
        spec.printerKey = QString::fromLatin1(directKey);
        spec.preselectionKey = QString::fromLatin1(w.loadKey);
        return spec;
    }
    // A name missing from the table raises an error here, so a new label window needs a row above
    // before a document can use it.
    throw doc::TableError(QStringLiteral("%1 is no pharmacy label window").arg(QLatin1String(name)));
}

} // namespace tallyhost::pharmacy
