#pragma once

#include "printing/documents.h"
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

// The dates of a period as the request gives them, bound to a statement's "between ? and ?".
QVariantList dates(const Args &args);

// What the statement builders of the reports use, taken in with
// `using namespace printing::periodreport::builder;`.
namespace builder {
using periodreport::Args;
using periodreport::Prepared;
using periodreport::arg;
using periodreport::dates;
using periodreport::fill;
using reportfilters::Statement;
using reportfilters::equalsIfGiven;
namespace filters = printing::reportfilters;
namespace reporttexts = printing::reporttexts;
namespace period = printing::reporttexts::period;
} // namespace builder

} // namespace tallyhost::printing::periodreport
