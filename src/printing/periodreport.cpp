#include "printing/periodreport.h"

#include "platform/apperror.h"

namespace tallyhost::printing::periodreport {

QString arg(const Args &args, const QString &name)
{
    const auto it = args.constFind(name);
    if (it == args.constEnd())
        throw AppError(AppError::InvalidArgument, QStringLiteral("the print has no argument \"%1\"").arg(name));
    return *it;
}

PeriodBounds bounds(const Args &args)
{
    return PeriodBounds::fromRequest(arg(args, QStringLiteral("dateFrom")), arg(args, QStringLiteral("dateTo")));
}

QString fill(const Args &args, const QString &pattern, reporttexts::NotADate notADate)
{
    return reporttexts::fill(
        pattern,
        [&args](const QString &name) -> std::optional<QString> {
            const auto it = args.constFind(name);
            return it == args.constEnd() ? std::nullopt : std::optional<QString>(*it);
        },
        notADate);
}

doc::Hook prepare(Builder builder)
{
    return [builder = std::move(builder)](doc::PrintCall &call) {
        Args args;
        for (const doc::Arg &a : call.document().args)
            if (!a.copyCount)
                args.insert(a.name, call.arg(a.name));
        const Prepared prepared = builder(args);
        QList<doc::Bind> binds;
        for (const QVariant &value : prepared.data.values())
            binds << doc::Bind::value(value);
        call.setQuery({prepared.data.text(), binds});
        for (auto it = prepared.parameters.cbegin(); it != prepared.parameters.cend(); ++it)
            call.setParam(it.key(), it.value());
    };
}

doc::Hook periodQuery(doc::Query query, const QString &from, const QString &to)
{
    return [query = std::move(query), from, to](doc::PrintCall &call) {
        QList<doc::Bind> binds;
        for (const QVariant &value : PeriodBounds::fromRequest(call.arg(from), call.arg(to)).values())
            binds << doc::Bind::value(value);
        call.setQuery({query.sql, binds + query.binds});
    };
}

void addPeriodAndPrintedBy(Prepared &p, const Args &args, const QString &periodTemplate)
{
    p.parameters.insert(QStringLiteral("Period"), fill(args, periodTemplate));
    p.parameters.insert(QStringLiteral("PrintedBy"), arg(args, QStringLiteral("printedBy")));
}

void addPeriodAndPrinterOf(Prepared &p, const Args &args, const QString &periodTemplate, const QString &employeeIdArg)
{
    p.parameters.insert(QStringLiteral("Period"), fill(args, periodTemplate));
    p.parameters.insert(QStringLiteral("PrintedBy"), reporttexts::printedByName(arg(args, employeeIdArg)));
}

void addTitle(Prepared &p, const reporttexts::TitleTable &table, const QString &departmentId)
{
    const std::optional<QString> title = reporttexts::titleFor(table, departmentId);
    p.parameters.insert(QStringLiteral("Title"), title ? QVariant(*title) : QVariant());
}

// ---- A report over a period as a document entry ---------------------------------------------------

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

namespace {

doc::Clause between(const QString &column, doc::Bind bounds)
{
    return doc::Clause(QStringLiteral(" and %1 >= cast(? as timestamp) and %1 < cast(? as timestamp)").arg(column), {std::move(bounds)});
}

} // namespace

doc::Clause within(const QString &column, const QString &from, const QString &to)
{
    return between(column, period(from, to));
}

doc::Clause withinWholeDays(const QString &column, const QString &from, const QString &to)
{
    return between(column, wholeDays(from, to));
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
