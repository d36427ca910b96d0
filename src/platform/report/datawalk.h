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
// summaries; the formula environment of whatever is formatted for its current record.
class DataWalk final : public FormulaEnvironment {
public:
    DataWalk(FillState &fill, const BodyDesign &body, RowSet rows);

    // Sorts the rows and finds the groups; the walk then stands on the first record.
    void prepare();
    int size() const { return int(m_order.size()); }
    mutable int pos = -1; // summaries walk other rows and come back
    int row() const { return pos >= 0 && pos < size() ? m_order[size_t(pos)] : -1; }
    const BodyDesign &body() const { return m_body; }
    bool hasColumns() const { return m_hasColumns; }

    // Visits the body's sections in band order over the records: the report header, per record its
    // group headers, details and group footers, then the report footer. Page headers and footers
    // are the pages' own and are not visited.
    void walk(const std::function<void(const SectionDesign &)> &visit);

    QVariant column(const QString &name, bool *missing) const override;
    QVariant namedFormula(const QString &name) const override;
    QVariant parameter(const QString &name) const override;
    QVariant aggregate(const AggregateCall &call) const override;
    int pageNumber() const override;
    QVariant totalPageCount() const override;
    QDateTime printDateTime() const override;
    int recordNumber() const override { return pos + 1; }

private:
    struct Acc {
        exact::Sum sum;
        int count = 0;
        QSet<QString> distinct;
        QVariant min, max;
    };
    void accumulate(Acc &acc, const AggregateCall &call, int from, int to) const;
    static QVariant result(const Acc &acc, Aggregate op);
    bool groupStarts(int level, int p) const { return m_groupStart[size_t(level - 1)][size_t(p)] == p; }
    bool groupEnds(int level, int p) const { return m_groupEnd[size_t(level - 1)][size_t(p)] == p + 1; }

    FillState &m_fill;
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
    mutable QHash<AggKey, QVariant> m_aggCache;
    struct Running {
        int from = -1, to = -1;
        Acc acc;
    };
    mutable QHash<const void *, Running> m_running;
    mutable int m_depth = 0;
};

} // namespace tallyhost::report::fill
