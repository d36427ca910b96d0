#include "printing/periodreport.h"

namespace tallyhost::printing::periodreport {

doc::Bind period(const QString &from, const QString &to)
{
    return doc::Bind::made(
        {from, to}, [from, to](const doc::PrintCall &call) { return PeriodBounds::fromRequest(call.arg(from), call.arg(to)).values(); },
        2);
}

doc::Bind wholeDays(const QString &from, const QString &to)
{
    return doc::Bind::made(
        {from, to}, [from, to](const doc::PrintCall &call) { return PeriodBounds::wholeDaysOf(call.arg(from), call.arg(to)).values(); },
        2);
}

doc::Bind month(const QString &argument, const QString &what)
{
    return doc::Bind::made(
        {argument},
        [argument, what](const doc::PrintCall &call) {
            return PeriodBounds::month(reporttexts::requireDateTime(call.arg(argument), what).date()).values();
        },
        2);
}

doc::Clause within(const QString &column, const QString &from, const QString &to)
{
    return doc::Clause::made({from, to}, [column, from, to](const doc::PrintCall &call) {
        return PeriodBounds::fromRequest(call.arg(from), call.arg(to)).condition(column);
    });
}

doc::Clause withinWholeDays(const QString &column, const QString &from, const QString &to)
{
    return doc::Clause::made({from, to}, [column, from, to](const doc::PrintCall &call) {
        return PeriodBounds::wholeDaysOf(call.arg(from), call.arg(to)).condition(column);
    });
}

doc::Value text(const QString &pattern, reporttexts::NotADate notADate, const QHash<QString, QString> &names)
{
    QStringList reads;
    for (const QString &slot : reporttexts::namesIn(pattern))
        reads << names.value(slot, slot);
    return doc::Value::ofArguments(
        [pattern, notADate, names](const doc::PrintCall &call) -> QVariant {
            return reporttexts::fill(
                pattern, [&](const QString &name) -> std::optional<QString> { return call.arg(names.value(name, name)); }, notADate);
        },
        reads);
}

doc::Value argument(const QString &name)
{
    return doc::Value::ofArguments([name](const doc::PrintCall &call) -> QVariant { return call.arg(name); }, {name});
}

doc::Value printedByName(const QString &employeeIdArgument)
{
    return doc::Value::ofArguments([employeeIdArgument](const doc::PrintCall &call) -> QVariant {
        return reporttexts::printedByName(call.arg(employeeIdArgument));
    }, {employeeIdArgument});
}

doc::Value patientType(const QString &patientGroupArgument)
{
    return doc::Value::ofArguments([patientGroupArgument](const doc::PrintCall &call) -> QVariant {
        return reporttexts::patientType(call.arg(patientGroupArgument));
    }, {patientGroupArgument});
}

doc::Value title(const reporttexts::TitleTable &table, const QString &departmentArgument)
{
    return doc::Value::ofArguments([table, departmentArgument](const doc::PrintCall &call) -> QVariant {
        const std::optional<QString> title = reporttexts::titleFor(table, call.arg(departmentArgument));
        return title ? QVariant(*title) : QVariant();
    }, {departmentArgument});
}

QList<doc::Param> periodAndPrintedBy(const QString &periodTemplate)
{
    return {{QStringLiteral("Period"), text(periodTemplate)}, {QStringLiteral("PrintedBy"), argument(QStringLiteral("printedBy"))}};
}

QList<doc::Param> periodAndPrinterOf(const QString &periodTemplate, const QString &employeeIdArgument)
{
    return {{QStringLiteral("Period"), text(periodTemplate)}, {QStringLiteral("PrintedBy"), printedByName(employeeIdArgument)}};
}

} // namespace tallyhost::printing::periodreport
