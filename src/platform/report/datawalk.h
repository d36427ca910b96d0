#pragma once

// Inside the report engine: one body of sections (the report or a subreport) walked over its rows.

#include "platform/report/exactnumbers_p.h"
#include "platform/report/fill_p.h"

#include <array>
#include <functional>
#include <vector>

namespace tallyhost::report::fill {

// A value as a key: equal values of one kind give equal keys; a null has its own.
QString keyText(const QVariant &value);

// The rows of one body in their order (groups, then sort fields), its group boundaries and its
// summaries: the record values of whatever is formatted for its current record. The formulas it
// evaluates (sort and group keys, summaries) read the scope they are asked in, which reads the record
// the walk stands on.
class DataWalk final {
public:
    DataWalk(FillLog &log, const BodyDesign &body, RowSet rows);

    // Sorts the rows and finds the groups, their keys evaluated in `scope` on each row; the walk then
    // stands on the first record.
    void prepare(const FormulaEnvironment &scope);
    int size() const { return int(m_order.size()); }
    int pos = -1; // the current record's place in the order; summaries walk other rows and come back
    int row() const { return pos >= 0 && pos < size() ? m_order[size_t(pos)] : -1; }
    const BodyDesign &body() const { return m_body; }
    bool hasColumns() const { return m_hasColumns; }

    // Visits the body's sections in band order over the records: the report header, per record its
    // group headers, details and group footers, then the report footer. Page headers and footers
    // are the pages' own and are not visited.
    void walk(const std::function<void(const SectionDesign &)> &visit);

    // A column of the current record (see FormulaEnvironment::column).
    QVariant column(const QString &name, bool *missing) const;
    // A summary for the current record, its values evaluated in `scope` on each row it covers.
    using AggregateCall = FormulaEnvironment::AggregateCall;
    using Aggregate = FormulaEnvironment::Aggregate;
    QVariant aggregate(const AggregateCall &call, const FormulaEnvironment &scope);

private:
    struct Acc {
        exact::Sum sum;
        int count = 0;
        QSet<QString> distinct;
        QVariant min, max;
    };
    void accumulate(Acc &acc, const AggregateCall &call, int from, int to, const FormulaEnvironment &scope);
    static QVariant result(const Acc &acc, Aggregate op);
    bool groupStarts(int level, int p) const { return m_groupStart[size_t(level - 1)][size_t(p)] == p; }
    bool groupEnds(int level, int p) const { return m_groupEnd[size_t(level - 1)][size_t(p)] == p + 1; }

    FillLog &m_log;
    const BodyDesign &m_body;
    RowSet m_rows;
    bool m_hasColumns = false;
    std::vector<int> m_order;
    std::vector<std::vector<int>> m_groupStart, m_groupEnd; // per level, per position
    mutable QHash<QString, int> m_columns;                 // name as written -> index (-1: none)
    // The names asked for last, each a copy sharing the text of the formula that asks: the same
    // text is found again by its address, without hashing it for every value of every row.
    struct KnownColumn {
        QString name;
        int index = -1;
    };
    mutable std::array<KnownColumn, 16> m_known;
    mutable size_t m_nextKnown = 0;
    struct AggKey {
        const void *node;
        int from, to;
        bool operator==(const AggKey &o) const { return node == o.node && from == o.from && to == o.to; }
    };
    friend size_t qHash(const AggKey &k, size_t seed) { return qHashMulti(seed, k.node, k.from, k.to); }
    QHash<AggKey, QVariant> m_aggCache;
    struct Running {
        int from = -1, to = -1;
        Acc acc;
    };
    QHash<const void *, Running> m_running;
};

} // namespace tallyhost::report::fill
