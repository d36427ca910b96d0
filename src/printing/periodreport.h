#pragma once

#include "printing/documents.h"
#include "printing/periodbounds.h"
#include "printing/reportfilters.h"
#include "printing/reporttexts.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tallyhost::printing::periodreport {

// The parts a report over a period declares in its document entry: the period's bounds as its query
// binds them, by the one rule of PeriodBounds, and the texts its design prints that are not columns
// (the period line, the printed-by name, the patient type, the title by department) as parameters
// made from the arguments before the rows are read. Each names the arguments it reads, so the table
// check refuses a name the entry lacks.

// ---- Bounds ------------------------------------------------------------------------------------------

// The two moments of the period of the arguments `from` and `to` (PeriodBounds::fromRequest): what
// "column >= cast(? as timestamp) and column < cast(? as timestamp)" binds.
doc::Bind period(const QString &from = QStringLiteral("dateFrom"), const QString &to = QStringLiteral("dateTo"));
// The whole days of the arguments' dates (PeriodBounds::wholeDaysOf).
doc::Bind wholeDays(const QString &from = QStringLiteral("dateFrom"), const QString &to = QStringLiteral("dateTo"));
// The whole month of the argument's day (PeriodBounds::month); a text that is no date fails naming `what`.
doc::Bind month(const QString &argument, const QString &what);

// " and <column> >= cast(? as timestamp) and <column> < cast(? as timestamp)", the period of the
// arguments, or their whole days, bound (PeriodBounds::condition).
doc::Clause within(const QString &column, const QString &from = QStringLiteral("dateFrom"), const QString &to = QStringLiteral("dateTo"));
doc::Clause withinWholeDays(const QString &column, const QString &from = QStringLiteral("dateFrom"),
                            const QString &to = QStringLiteral("dateTo"));

// ---- Texts -------------------------------------------------------------------------------------------

// A template of reporttexts filled from the print's arguments ("{dateFrom|dd-MM-yyyy}"); `names` gives
// the argument a slot of the template reads where the document names it otherwise ({"dateFrom",
// "tglAwal"}).
doc::Value text(const QString &pattern, reporttexts::NotADate notADate = reporttexts::NotADate::Fails,
                const QHash<QString, QString> &names = {});
// The argument as it came.
doc::Value argument(const QString &name);
// The name of the employee whose id the argument gives (reporttexts::printedByName), the patient type
// of the patient-group argument (reporttexts::patientType), and the title the table gives for the
// department argument, null where it has none, so that the design prints its own (reporttexts::titleFor).
doc::Value printedByName(const QString &employeeIdArgument);
doc::Value patientType(const QString &patientGroupArgument);
doc::Value title(const reporttexts::TitleTable &table, const QString &departmentArgument);

// The two texts most reports print under their title and at their foot: {?Period}, the template
// filled from the arguments, and {?PrintedBy}, the request's "printedBy" text as it came or the name
// of the employee the argument names.
QList<doc::Param> periodAndPrintedBy(const QString &periodTemplate);
QList<doc::Param> periodAndPrinterOf(const QString &periodTemplate, const QString &employeeIdArgument);

} // namespace tallyhost::printing::periodreport
