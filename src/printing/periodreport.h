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

// The hospital header's lines as the parameters HeaderName, HeaderAddress, HeaderPhone and
// HeaderContact (none for HospitalHeader::None).
void addHospitalHeader(QVariantMap &parameters, reporttexts::HospitalHeader header);

} // namespace tallyhost::printing::periodreport
