/*
 * Puts the rows of one report body into print order, finds where its groups begin and end, and
 * answers column reads and summaries for the record it stands on. The shared state is `pos`:
 * formulas read columns through it, so sorting, grouping and summing all move it from row to row
 * before they evaluate. `prepare` has to run first, because it builds the order and the group
 * ranges that `row`, `aggregate` and `walk` index into. `walk` then moves `pos` over the records
 * and hands matching sections to the visitor, which can ask for columns and summaries at that
 * record.
 */
#include "platform/report/datawalk.h"

#include "platform/report/exactnumbers_p.h"
#include "platform/report/textformat.h"
#include "platform/wallclock.h"

#include <algorithm>
#include <numeric>

namespace tallyhost::report::fill {

namespace {

// Summaries order values as values: numbers by number, dates by moment, other values by their text.
int orderCompare(const QVariant &a, const QVariant &b)
{
    // A null sorts before any value and two nulls are equal, so the comparisons below see only
    // real values.
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull()) == 0 ? 0 : (a.isNull() ? -1 : 1);
    double x = 0, y = 0;
    // Numbers held as text are kept out here and compare as text: the strings "10" and "9" put
    // "10" first, while the numbers 10 and 9 put 9 first.
    if (textformat::toNumber(a, &x) && textformat::toNumber(b, &y) && a.typeId() != QMetaType::QString
        && b.typeId() != QMetaType::QString)
        return exact::compare(x, y);
    if ((a.typeId() == QMetaType::QDateTime || a.typeId() == QMetaType::QDate)
        && (b.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDate)) {
        const QDateTime p = wallclock::of(a.toDateTime()), q = wallclock::of(b.toDateTime());
        return p < q ? -1 : (p > q ? 1 : 0);
    }
    return QString::compare(textformat::defaultText(a), textformat::defaultText(b), Qt::CaseInsensitive);
}

} // namespace

QString keyText(const QVariant &v)
{
    // The type id in front keeps values of different types apart even when their texts match. The
    // null key starts with a control character where other keys start with a number, so no value's
    // text can equal it.
    return v.isNull() ? QStringLiteral("\u0001null") : QString::number(v.typeId()) + QLatin1Char(':') + textformat::defaultText(v);
}

// The body is held by reference and has to outlive the walk. `m_hasColumns` reads the member
// `m_rows`, not the moved-from argument, which works because `m_rows` is declared before it.
DataWalk::DataWalk(FillLog &log, const BodyDesign &body, RowSet rows)
    : m_log(log), m_body(body), m_rows(std::move(rows)), m_hasColumns(!m_rows.columnNames().isEmpty())
{
}

void DataWalk::prepare(const FormulaEnvironment &scope)
{
    const int n = m_rows.rowCount();
    m_order.resize(size_t(n));
    std::iota(m_order.begin(), m_order.end(), 0);
    // Group keys come before the sort fields, so rows of one group end up next to each other and
    // the sort fields only order rows within the innermost group.
    QList<OrderDesign> keys = m_body.groups;
    keys += m_body.sort;
    if (!keys.isEmpty() && n > 1) {
        // Every sort key of every row, computed and classified once, so the sort compares plain values.
        struct Key {
            int kind = 0; // 0 null, 1 number, 2 date, 3 text
            double number = 0;
            QString text;
        };
        std::vector<std::vector<Key>> values(size_t(keys.size()), std::vector<Key>(size_t(n)));
        for (int k = 0; k < keys.size(); ++k)
            for (int i = 0; i < n; ++i) {
                pos = i; // m_order is still the identity here
                const QVariant v = keys.at(k).field.evaluate(scope);
                Key &key = values[size_t(k)][size_t(i)];
                if (v.isNull()) {
                    key.kind = 0;
                } else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
                    key.kind = 2;
                    key.number = double(wallclock::of(v.toDateTime()).toMSecsSinceEpoch());
                } else if (v.typeId() != QMetaType::QString && textformat::toNumber(v, &key.number)) {
                    key.kind = 1;
                } else {
                    key.kind = 3;
                    key.text = textformat::defaultText(v).toCaseFolded();
                }
            }
        // Kinds are compared before values: null, number, date, then text. Descending turns the
        // whole comparison round, so nulls come last there. Rows equal on every key keep the order
        // they were fetched in, because the sort is stable.
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            for (int k = 0; k < keys.size(); ++k) {
                const Key &x = values[size_t(k)][size_t(a)];
                const Key &y = values[size_t(k)][size_t(b)];
                int c = 0;
                if (x.kind != y.kind)
                    c = x.kind < y.kind ? -1 : 1;
                else if (x.kind == 1 || x.kind == 2)
                    c = x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
                else if (x.kind == 3)
                    c = x.text.compare(y.text);
                if (c != 0)
                    return keys.at(k).descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    const int levels = int(m_body.groups.size());
    m_groupStart.assign(size_t(levels), std::vector<int>(size_t(n)));
    m_groupEnd.assign(size_t(levels), std::vector<int>(size_t(n)));
    std::vector<QString> previous(static_cast<size_t>(levels));
    std::vector<int> start(size_t(levels), 0);
    for (int p = 0; p < n; ++p) {
        pos = p;
        // The first row opens every group. After that, a change at one level also restarts all
        // levels inside it: rows (A, 1) and (B, 1) start a new second-level group although its own
        // key is still 1.
        bool changed = p == 0;
        for (int g = 0; g < levels; ++g) {
            const QString key = keyText(m_body.groups.at(g).field.evaluate(scope));
            changed = changed || key != previous[size_t(g)];
            previous[size_t(g)] = key;
            if (changed)
                start[size_t(g)] = p;
            m_groupStart[size_t(g)][size_t(p)] = start[size_t(g)];
        }
    }
    for (int g = 0; g < levels; ++g) {
        // Ends are found backwards, as the position just past the group. With starts 0, 0, 2, 2,
        // positions 3 and 2 get end 4; position 2 is a start, so positions 1 and 0 get end 2.
        int end = n;
        for (int p = n - 1; p >= 0; --p) {
            m_groupEnd[size_t(g)][size_t(p)] = end;
            if (m_groupStart[size_t(g)][size_t(p)] == p)
                end = p;
        }
    }
    pos = n > 0 ? 0 : -1;
}

QVariant DataWalk::column(const QString &name, bool *missing) const
{
    // By the name as written: the rows match it without regard to case once, the walk keeps it.
    // A text held here cannot change or be freed, so the same address is the same name.
    int index = -1;
    const auto known = std::find_if(m_known.cbegin(), m_known.cend(), [&](const KnownColumn &k) {
        return k.name.constData() == name.constData() && k.name.size() == name.size();
    });
    if (known != m_known.cend()) {
        index = known->index;
    } else {
        auto it = m_columns.constFind(name);
        // A name the rows lack is kept too, as -1, so it is not searched for again.
        if (it == m_columns.constEnd())
            it = m_columns.insert(name, m_rows.columnIndex(name));
        index = *it;
        // The 16 places are refilled in turn, so the entry stored longest ago gives way. The copy
        // stored here holds the text that the address test above relies on.
        m_known[m_nextKnown] = {name, index};
        m_nextKnown = (m_nextKnown + 1) % m_known.size();
    }
    if (index < 0) {
        *missing = true;
        // A column the rows lack prints empty; said once per fill. A report given no rows at all
        // has no columns to lack.
        if (m_hasColumns)
            m_log.miss(name, QStringLiteral("the report's rows have no such column; it prints empty"));
        return QVariant();
    }
    // `row` turns the place in the order into the index of the fetched row. With no current record
    // the value is null, but the column is not reported missing.
    const int r = row();
    if (r < 0)
        return QVariant();
    const QVariantList &cells = m_rows.rows().at(r);
    return index < cells.size() ? cells.at(index) : QVariant(); // a short row reads as nulls
}

void DataWalk::accumulate(Acc &acc, const AggregateCall &call, int from, int to, const FormulaEnvironment &scope)
{
    // Formulas read the record at `pos`, so it is moved over the range and put back afterwards;
    // otherwise the section being formatted would go on with the last row summed.
    const int saved = pos;
    for (int p = from; p < to; ++p) {
        pos = p;
        if (call.condition && !formulaTruth(Formula::evaluateNode(call.condition, scope)))
            continue;
        const QVariant v = Formula::evaluateNode(call.value, scope);
        // Nulls take no part in any summary: over 10, null and 20 the count is 2 and the average
        // 15.
        if (v.isNull())
            continue;
        ++acc.count;
        // Only a sum or an average reads the values as numbers (a count of texts need not).
        double d = 0;
        if ((call.op == Aggregate::Sum || call.op == Aggregate::Average) && textformat::toNumber(v, &d))
            acc.sum.add(d);
        if (call.op == Aggregate::DistinctCount)
            acc.distinct.insert(keyText(v));
        // A null `min` or `max` means nothing has been taken yet. Between equal values the first
        // one met stays.
        if (call.op == Aggregate::Minimum && (acc.min.isNull() || orderCompare(v, acc.min) < 0))
            acc.min = v;
        if (call.op == Aggregate::Maximum && (acc.max.isNull() || orderCompare(v, acc.max) > 0))
            acc.max = v;
    }
    pos = saved;
}

QVariant DataWalk::result(const Acc &acc, Aggregate op)
{
    switch (op) {
    case Aggregate::Sum: return acc.sum.value();
    case Aggregate::Count: return double(acc.count);
    case Aggregate::DistinctCount: return double(acc.distinct.size());
    // With no values counted the average is null rather than a division by zero.
    case Aggregate::Average: return acc.count ? QVariant(acc.sum.value() / acc.count) : QVariant();
    case Aggregate::Minimum: return acc.min;
    case Aggregate::Maximum: return acc.max;
    }
    return QVariant();
}

QVariant DataWalk::aggregate(const AggregateCall &call, const FormulaEnvironment &scope)
{
    const int n = size();
    int level = call.groupLevel;
    if (!call.groupColumn.isEmpty()) {
        // Levels count from 1 for the outermost group, and 0 stands for the whole report, hence `g
        // + 1`.
        level = -1;
        for (int g = 0; g < m_body.groups.size(); ++g)
            if (m_body.groups.at(g).field.plainColumn().compare(call.groupColumn, Qt::CaseInsensitive) == 0)
                level = g + 1;
        if (level < 0) {
            m_log.miss(call.groupColumn, QStringLiteral("no group by this field; the summary covers the whole report"));
            level = 0;
        }
    }
    if (level > m_body.groups.size())
        level = 0;
    int from = 0, to = n;
    const int p = qBound(-1, pos, n - 1);
    // Without a current record the result is that of an empty accumulator: a count of 0, and null
    // for average, minimum and maximum.
    if (n == 0 || p < 0)
        return result(Acc(), call.op);
    if (level > 0) {
        from = m_groupStart[size_t(level - 1)][size_t(p)];
        to = m_groupEnd[size_t(level - 1)][size_t(p)];
    }
    // A running summary covers its range up to the current record and only adds the rows since the
    // last call. In a group starting at 4, a call at position 6 leaves `to` at 7; at position 7
    // only that row is added, and asking again there adds nothing. A new group or a step back
    // starts afresh.
    if (call.running) {
        to = p + 1;
        Running &run = m_running[call.value];
        if (run.from != from || run.to > to) {
            run = Running();
            run.from = from;
            run.to = from;
        }
        accumulate(run.acc, call, run.to, to, scope);
        run.to = to;
        return result(run.acc, call.op);
    }
    // Records of one group share the same range, so its header, details and footer get the value
    // from one pass over the rows. The key holds the address of the call, so calls must stay in
    // place while the walk lives.
    const AggKey key{&call, from, to};
    if (auto it = m_aggCache.constFind(key); it != m_aggCache.constEnd())
        return *it;
    Acc acc;
    accumulate(acc, call, from, to, scope);
    const QVariant v = result(acc, call.op);
    m_aggCache.insert(key, v);
    return v;
}

void DataWalk::walk(const std::function<void(const SectionDesign &)> &visit)
{
    const auto &sections = m_body.sections;
    // Group 0 takes every section of the kind. Sections are visited in the order the design lists
    // them.
    auto visitKind = [&](SectionKind kind, int group) {
        for (const SectionDesign &s : sections)
            if (s.kind == kind && (group == 0 || s.group == group))
                visit(s);
    };
    const int n = size();
    pos = n > 0 ? 0 : -1;
    visitKind(SectionKind::ReportHeader, 0);
    const int levels = int(m_body.groups.size());
    for (int p = 0; p < n; ++p) {
        pos = p;
        // Headers open from the outermost group inwards and footers close from the innermost
        // outwards, so groups nest. Without rows this loop does nothing, and only the report
        // header and footer are visited.
        for (int g = 1; g <= levels; ++g)
            if (groupStarts(g, p))
                visitKind(SectionKind::GroupHeader, g);
        visitKind(SectionKind::Detail, 0);
        for (int g = levels; g >= 1; --g)
            if (groupEnds(g, p))
                visitKind(SectionKind::GroupFooter, g);
    }
    // The report footer stands on the last record, so plain columns there show that record's
    // values and a running summary covers its range to the end.
    pos = n > 0 ? n - 1 : -1;
    visitKind(SectionKind::ReportFooter, 0);
}

} // namespace tallyhost::report::fill
