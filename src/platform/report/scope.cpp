#include "platform/report/scope.h"

#include "platform/report/datawalk.h"

namespace tallyhost::report::fill {

Scope::Scope(FillLog &log, const Report::Private &report, DataWalk &record, const PageValues &page, PageReads &reads,
             const ObjectValues &objects)
    : m_log(log), m_report(report), m_record(record), m_page(page), m_reads(reads), m_objects(objects)
{
}

Scope Scope::over(DataWalk &record) const
{
    return Scope(m_log, m_report, record, m_page, m_reads, m_objects);
}

Scope Scope::with(const ObjectValues &objects) const
{
    return Scope(m_log, m_report, m_record, m_page, m_reads, objects);
}

QVariant Scope::column(const QString &name, bool *missing) const
{
    return m_record.column(name, missing);
}

QVariant Scope::namedFormula(const QString &name) const
{
    const QString key = name.toLower();
    if (auto p = m_report.parameters.constFind(key); p != m_report.parameters.constEnd())
        return *p;
    if (m_depth > 32) {
        m_log.miss(name, QStringLiteral("formulas refer to each other in a circle"));
        return QVariant();
    }
    ++m_depth;
    QVariant out;
    const auto &own = m_record.body().formulas;
    const auto &report = m_report.design->formulas;
    if (auto f = own.constFind(key); f != own.constEnd())
        out = f->evaluate(*this);
    else if (auto g = report.constFind(key); g != report.constEnd())
        out = g->evaluate(*this);
    else
        out = m_objects.value(name, *this);
    --m_depth;
    return out;
}

QVariant Scope::parameter(const QString &name) const
{
    const auto &given = m_report.parameters;
    if (auto p = given.constFind(name.toLower()); p != given.constEnd())
        return *p;
    m_log.miss(name, QStringLiteral("no value was given for this parameter; it prints empty"));
    return QVariant();
}

QVariant Scope::aggregate(const AggregateCall &call) const
{
    return m_record.aggregate(call, *this);
}

int Scope::pageNumber() const
{
    m_reads.number = true;
    return m_page.number;
}

QVariant Scope::totalPageCount() const
{
    m_reads.total = true;
    return m_page.total;
}

QDateTime Scope::printDateTime() const
{
    return m_report.printDate;
}

int Scope::recordNumber() const
{
    return m_record.pos + 1;
}

} // namespace tallyhost::report::fill
