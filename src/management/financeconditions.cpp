#include "management/financeconditions.h"

#include "management/departmentvalue.h"
#include "management/financecodes.h"
#include "printing/reporttexts.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management::conditions {

namespace {

namespace filters = printing::reportfilters;
namespace reporttexts = printing::reporttexts;

const QString kMoment = u"yyyy-MM-dd HH:mm:ss.zzz"_s;
const QString kDay = u"yyyy-MM-dd"_s;

// A request's last moment written without a time of day is a day: the window keeps all of it.
bool isDay(const QString &text)
{
    return !text.contains(u':');
}

} // namespace

Statement finance(const char *sql)
{
    return Statement(codes::expand(sql));
}

Statement window(const QString &column, const QString &from, const QString &to)
{
    const QDateTime first = reporttexts::requireDateTime(from, u"first moment of the period"_s);
    const QDateTime last = reporttexts::requireDateTime(to, u"last moment of the period"_s);
    if (isDay(to))
        return Statement(u" and %1 >= cast(? as timestamp) and %1 < cast(? as timestamp)"_s.arg(column),
                         {first.toString(kMoment), last.date().addDays(1).toString(kDay)});
    return Statement(u" and %1 >= cast(? as timestamp) and %1 <= cast(? as timestamp)"_s.arg(column),
                     {first.toString(kMoment), last.toString(kMoment)});
}

Statement days(const QString &column, const QString &first, const QString &last)
{
    const QDate from = reporttexts::requireDateTime(first, u"first day of the period"_s).date();
    const QDate to = reporttexts::requireDateTime(last, u"last day of the period"_s).date();
    return Statement(u" and %1 >= cast(? as timestamp) and %1 < cast(? as timestamp)"_s.arg(column),
                     {from.toString(kDay), to.addDays(1).toString(kDay)});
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
    return Statement(flag == u"true"_s ? u" and %1 is true"_s.arg(column) : u" and %1 is false"_s.arg(column));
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
