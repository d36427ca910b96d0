/*
 * Turns request values into SQL conditions for the finance statements. Period conditions are left
 * to PeriodBounds, and the optional filters give an empty Statement for an empty value. Column
 * names are put into the SQL as text and only values are bound, so a column must come from the
 * code, not from a request.
 */
#include "management/financeconditions.h"

#include "management/departmentvalue.h"
#include "management/financecodes.h"
#include "printing/periodbounds.h"
#include "printing/reporttexts.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management::conditions {

namespace {

namespace filters = printing::reportfilters;
namespace reporttexts = printing::reporttexts;

} // namespace

Statement finance(const char *sql)
{
    return Statement(codes::expand(sql));
}

Statement window(const QString &column, const QString &from, const QString &to)
{
    return printing::PeriodBounds::fromRequest(from, to).condition(column);
}

Statement days(const QString &column, const QString &first, const QString &last)
{
    return printing::PeriodBounds::wholeDaysOf(first, last).condition(column);
}

Statement textIfGiven(const QString &column, const QString &value)
{
    if (value.isEmpty())
        return {};
    return Statement(u" and %1 = ?"_s.arg(column), {value});
}

Statement executiveIfGiven(const QString &column, const QString &flag)
{
    if (flag.isEmpty())
        return {};
    // The flag itself never enters the SQL. "True" or "1" selects unmarked rooms, and a null mark
    // matches neither condition.
    return Statement(flag == u"true"_s ? u" and %1 is true"_s.arg(column) : u" and %1 is false"_s.arg(column));
}

namespace departments {

filters::ValueMap outpatient()
{
    // Empty adds no restriction, while 18 becomes "not in 16".
    return {filters::IdSet::any(), {{kOutsideInpatient, filters::IdSet::notIn({kInpatientDepartment})}}};
}

filters::ValueMap inpatientWhenGiven()
{
    const filters::IdSet inpatient = filters::IdSet::in({kInpatientDepartment});
    // With a value given, even 18 selects department 16.
    return {filters::IdSet::any(), {}, inpatient, inpatient};
}

} // namespace departments

} // namespace tallyhost::management::conditions
