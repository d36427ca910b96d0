#pragma once

// Inside the report engine: what the formulas of one band read, handed to the band by the stages
// that know it. The record comes from the walk, the page from the paginator, the field objects' values
// from the band being formatted, the parameters and the print date from the report.

#include "platform/report/fill_p.h"

namespace tallyhost::report::fill {

class DataWalk;
class Scope;

// The page a band is formatted for: its number (1-based; 0 before the first page) and the count of
// pages (null while it is not known).
struct PageValues {
    int number = 0;
    QVariant total;
};

// What a band read of its page, for the paginator: a band that read its page number is formatted again
// on the page it goes to, a page count read tells whether the pages are laid out again.
struct PageReads {
    bool number = false;
    bool total = false;
};

// The field objects' values as the band being formatted sees them ("{@name}" of an object).
class ObjectValues {
public:
    virtual ~ObjectValues() = default;
    virtual QVariant value(const QString &objectName, const Scope &asking) const = 0;
};

class Scope final : public FormulaEnvironment {
public:
    Scope(FillLog &log, const Report::Private &report, DataWalk &record, const PageValues &page, PageReads &reads,
          const ObjectValues &objects);

    // The same page and report over another walk's current record (a subreport's, the report's own).
    Scope over(DataWalk &record) const;
    // The same record and page with the objects as another band sees them.
    Scope with(const ObjectValues &objects) const;
    DataWalk &record() const { return m_record; }

    QVariant column(const QString &name, bool *missing) const override;
    QVariant namedFormula(const QString &name) const override;
    QVariant parameter(const QString &name) const override;
    QVariant aggregate(const AggregateCall &call) const override;
    int pageNumber() const override;
    QVariant totalPageCount() const override;
    QDateTime printDateTime() const override;
    int recordNumber() const override;

private:
    FillLog &m_log;
    const Report::Private &m_report;
    DataWalk &m_record;
    const PageValues &m_page;
    PageReads &m_reads;
    const ObjectValues &m_objects;
    // How deep named formulas are evaluated within one another here: a circle stops.
    mutable int m_depth = 0;
};

} // namespace tallyhost::report::fill
