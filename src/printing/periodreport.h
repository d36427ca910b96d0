#pragma once

#include "printing/documents.h"
#include "printing/periodbounds.h"
#include "printing/reportfilters.h"
#include "printing/reporttexts.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

namespace tallyhost::printing::periodreport {

// One print of a report over a period, as its statement builder makes it from the request's named
// arguments: the report's rows (a statement and the values bound to it) and the texts its design
// prints that are not columns (the period, the printed-by name, computed amounts), as the design
// parameters {?Name}.
using Args = QHash<QString, QString>;

struct Prepared {
    reportfilters::Statement data;
    QVariantMap parameters;
};

// The argument of that name; an argument the print function has not got is a fault of its table
// and throws AppError.
QString arg(const Args &args, const QString &name);

// A template of reporttexts filled from the arguments ("{dateFrom|dd-MM-yyyy}").
QString fill(const Args &args, const QString &pattern,
             reporttexts::NotADate notADate = reporttexts::NotADate::Fails);

// The hook of a document entry that builds its print from its arguments: the statement becomes the
// print's query (every value bound) and the texts its design parameters.
using Builder = std::function<Prepared(const Args &)>;
doc::Hook prepare(Builder builder);

// The hook of a document whose own query covers a period: the period of the arguments `from` and `to`
// (PeriodBounds::fromRequest) is bound to the query's first two "?" marks, which its statement writes
// as "column >= cast(? as timestamp) and column < cast(? as timestamp)"; the query's own binds follow.
doc::Hook periodQuery(doc::Query query, const QString &from, const QString &to);

// The two texts most reports print under their title and at their foot: {?Period}, the template
// filled from the arguments, and {?PrintedBy}, the request's "printedBy" text as it came.
void addPeriodAndPrintedBy(Prepared &p, const Args &args, const QString &periodTemplate);

// The same, with {?PrintedBy} the name of the employee whose id the argument of that name gives
// (reporttexts::printedByName).
void addPeriodAndPrinterOf(Prepared &p, const Args &args, const QString &periodTemplate, const QString &employeeIdArg);

// {?Title} as the table gives it for the department (reporttexts::titleFor); null, so that the
// design prints its own title, where the table has none.
void addTitle(Prepared &p, const reporttexts::TitleTable &table, const QString &departmentId);

// The period of the arguments dateFrom and dateTo (PeriodBounds::fromRequest): its values() are what a
// statement binds to "column >= cast(? as timestamp) and column < cast(? as timestamp)".
PeriodBounds bounds(const Args &args);

// What the statement builders of the reports use, taken in with
// `using namespace printing::periodreport::builder;`.
namespace builder {
using periodreport::Args;
using periodreport::Prepared;
using periodreport::addPeriodAndPrintedBy;
using periodreport::addPeriodAndPrinterOf;
using periodreport::addTitle;
using periodreport::arg;
using periodreport::bounds;
using printing::PeriodBounds;
using periodreport::fill;
using reportfilters::Statement;
using reportfilters::equalsIfGiven;
namespace filters = printing::reportfilters;
namespace reporttexts = printing::reporttexts;
namespace period = printing::reporttexts::period;
} // namespace builder

} // namespace tallyhost::printing::periodreport
