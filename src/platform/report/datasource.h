#pragma once

// Inside the report engine: the rows of a fill. Commands run on the report's own connections, one
// lease per connection text for the whole fill, so a subreport that fetches per parent record pays
// one login, not one per record.

#include "platform/report/fill_p.h"

namespace tallyhost::report::fill {

class DataSources {
public:
    explicit DataSources(Report::Private &report) : m_report(report) {}
    ~DataSources();
    DataSources(const DataSources &) = delete;
    DataSources &operator=(const DataSources &) = delete;

    // Runs every command not run yet: the report's and those of the subreports read whole (once per
    // report; a layout again reads nothing more). False, with the reason, when one fails.
    bool fetch(QString *error);

    // The rows a subreport object shows for the parent's current record: fetched with the parent's
    // values bound when the object binds them (kept per set of values), then narrowed to the rows its
    // links match.
    RowSet subreportRows(FillLog &log, const FormulaEnvironment &parent, const ObjectDesign &o, DataState &data);

private:
    bool fetch(DataState &data, QString *error);
    bool run(const Command &command, const QVariantList &values, RowSet *rows, QString *error);
    RowSet linkedRows(FillLog &log, const FormulaEnvironment &parent, const ObjectDesign &o, const RowSet &rows,
                      bool fixedRows);

    // The rows of a linked subreport by their link values, made once per fill for rows that stay.
    struct LinkIndex {
        QHash<QString, QList<int>> rows;
        bool usable = true; // false when a link names a column the rows lack
    };

    Report::Private &m_report;
    QHash<QString, ConnectionLease> m_leases; // by connection text
    QHash<const ObjectDesign *, LinkIndex> m_linkIndex;
};

} // namespace tallyhost::report::fill
