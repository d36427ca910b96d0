#include "management/financeconditions.h"

#include "management/departmentvalue.h"
#include "management/financecodes.h"
#include "printing/periodreport.h"
#include "printing/reporttexts.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management::conditions {

namespace {

namespace filters = printing::reportfilters;

} // namespace

QString finance(const char *sql)
{
    return codes::expand(sql);
}

doc::Clause window(const QString &column, const QString &from, const QString &to)
{
    return printing::periodreport::within(column, from, to);
}

doc::Clause days(const QString &column, const QString &first, const QString &last)
{
    return printing::periodreport::withinWholeDays(column, first, last);
}

doc::Clause executiveIfGiven(const QString &column, const QString &flagArgument)
{
    return doc::Clause::made({flagArgument}, [column, flagArgument](const doc::PrintCall &call) {
        const QString flag = call.arg(flagArgument);
        if (flag.isEmpty())
            return doc::Fragment{};
        return doc::Fragment{flag == u"true"_s ? u" and %1 is true"_s.arg(column) : u" and %1 is false"_s.arg(column)};
    });
}

namespace departments {

filters::ValueMap outpatient()
{
    return {filters::IdSet::any(), {{kOutsideInpatient, filters::IdSet::notIn({kInpatientDepartment})}}};
}

filters::ValueMap inpatientWhenGiven()
{
    const filters::IdSet inpatient = filters::IdSet::in({kInpatientDepartment});
    return {filters::IdSet::any(), {}, inpatient, inpatient};
}

} // namespace departments

} // namespace tallyhost::management::conditions
