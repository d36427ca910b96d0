/*
 * Turns a request's named arguments into the query and design parameters of a print. The hook from
 * prepare() collects the arguments into a hash, hands it to a report's builder and moves the
 * returned statement and texts into the print call. The hook from periodQuery() keeps a document's
 * own query and only puts the period's two values before its binds. The add functions fill the
 * parameters of a Prepared while a builder makes it.
 */
#include "printing/periodreport.h"

#include "platform/apperror.h"

namespace tallyhost::printing::periodreport {

QString arg(const Args &args, const QString &name)
{
    const auto it = args.constFind(name);
    // Only an absent name throws; an argument that is present but empty is returned as it is.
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
            // Unlike arg(), a missing name does not throw here: it goes on as nullopt, and
            // reporttexts::fill deals with it.
            const auto it = args.constFind(name);
            return it == args.constEnd() ? std::nullopt : std::optional<QString>(*it);
        },
        notADate);
}

doc::Hook prepare(Builder builder)
{
    return [builder = std::move(builder)](doc::PrintCall &call) {
        Args args;
        // Copy counts are left out, so a builder asking arg() for one gets the AppError.
        for (const doc::Arg &a : call.document().args)
            if (!a.copyCount)
                args.insert(a.name, call.arg(a.name));
        // The builder runs before the call is changed, so one that throws leaves its query and
        // parameters as they were.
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
        // With one bind of its own, the query gets three values: first moment, end, own bind. A
        // "?" written ahead of the period condition would take the first moment.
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

} // namespace tallyhost::printing::periodreport
