/*
 * Builds a drug label's dosage line, either joined as typed or parsed into the outpatient wording.
 * Each handler reads the row's fields when its section is formatted, passes them to the matching
 * line function and writes the result to the line object.
 */
#include "pharmacy/dosageline.h"

#include <QStringList>

namespace tallyhost::pharmacy {

QString joinedDosageLine(const QString &dosage, const QString &unit, const QString &note, BlankRuns runs)
{
    // With runs of 1 and 2, "3x1", "Tablet" and "pc" give "3x1 Tablet  pc".
    return dosage + QString(runs.afterDosage, QLatin1Char(' ')) + unit + QString(runs.afterUnit, QLatin1Char(' ')) + note;
}

QString parsedDosageLine(const QString &dosage, const QString &unit)
{
    // Lowering first lets "3X1" split like "3x1".
    const QString lower = dosage.toLower();
    const QStringList pieces = lower.split(QLatin1Char('x'));
    if (pieces.size() < 2)
        return lower + QLatin1Char(' ') + unit;
    return pieces.at(0) + QStringLiteral(" x Sehari ") + pieces.at(1) + QLatin1Char(' ') + unit;
}

// The names and runs are captured by value, as the handler runs after this call has returned.
report::FormatHandler joinedDosageLineHandler(const DosageLineObjects &objects, BlankRuns runs)
{
    return [objects, runs](report::SectionFormat &f) {
        // A null value reads as an empty text.
        const QString dosage = f.fieldValue(objects.dosage).toString();
        const QString unit = f.fieldValue(objects.unit).toString();
        const QString note = f.fieldValue(objects.note).toString();
        f.setText(objects.line, joinedDosageLine(dosage, unit, note, runs));
    };
}

report::FormatHandler parsedDosageLineHandler(const DosageLineObjects &objects)
{
    return [objects](report::SectionFormat &f) {
        const QString dosage = f.fieldValue(objects.dosage).toString();
        const QString unit = f.fieldValue(objects.unit).toString();
        f.setText(objects.line, parsedDosageLine(dosage, unit));
    };
}

} // namespace tallyhost::pharmacy
