/*
 * Turns a report design and its rows into finished pages. A BodyRun sorts the rows, finds the
 * groups and answers what formulas ask about the current row; Engine walks it, formats each
 * section into a Band measured from its own top, and places the bands on pages or label cells.
 * Subreports run the same steps in a nested BodyRun and come back as part of the parent's band.
 * Column reads and summaries depend on the run's current position, so prepare() has to come before
 * the walk. The page count is written into the texts last.
 */
#include "platform/report/barcode.h"
#include "platform/report/report_p.h"
#include "platform/report/textformat.h"

#include "platform/diaglog.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QSet>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace tallyhost::report {

namespace {

// Stands for the page count in texts until every page is made.
const QString kTotalPagesMarker = QStringLiteral("\uE0A0");
// Slack for comparing millimetres, so that a band that fills the page exactly is not pushed over
// by a rounding error.
constexpr double kEpsilon = 1e-6;

// The formatted content of a section, or of a whole subreport. Item positions are relative to the
// band's top left corner, and the height is the room it takes, which may be more than its items
// cover.
struct Band {
    double height = 0;
    QList<PageItem> items;
};

// A line has no rectangle of its own, so one is made from its end points and normalized: top is
// above bottom whichever way the line was drawn.
QRectF itemRect(const PageItem &item)
{
    return std::visit([](const auto &i) -> QRectF {
        if constexpr (std::is_same_v<std::decay_t<decltype(i)>, LineItem>)
            return QRectF(i.line.p1(), i.line.p2()).normalized();
        else
            return i.rect;
    }, item);
}

void shiftItem(PageItem &item, double dx, double dy)
{
    std::visit([dx, dy](auto &i) {
        if constexpr (std::is_same_v<std::decay_t<decltype(i)>, LineItem>)
            i.line.translate(dx, dy);
        else
            i.rect.translate(dx, dy);
    }, item);
}

// The order used for minimum and maximum. Nulls come first, numbers compare by value, dates by
// moment and the rest as text without regard to case.
int orderCompare(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull()) == 0 ? 0 : (a.isNull() ? -1 : 1);
    double x = 0, y = 0;
    // Two texts stay texts even when both read as numbers, so "10" comes before "9". A number
    // against a text is compared as text too.
    if (textformat::toNumber(a, &x) && textformat::toNumber(b, &y) && a.typeId() != QMetaType::QString
        && b.typeId() != QMetaType::QString)
        return x < y ? -1 : (x > y ? 1 : 0);
    if ((a.typeId() == QMetaType::QDateTime || a.typeId() == QMetaType::QDate)
        && (b.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDate)) {
        const QDateTime p = a.toDateTime(), q = b.toDateTime();
        return p < q ? -1 : (p > q ? 1 : 0);
    }
    return QString::compare(textformat::defaultText(a), textformat::defaultText(b), Qt::CaseInsensitive);
}

// The identity of a value for group changes, distinct counts and parameter keys. The type id in
// front keeps the number 1 and the text "1" apart, and null has a key no other value can produce.
QString keyText(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("\u0001null") : QString::number(v.typeId()) + QLatin1Char(':') + textformat::defaultText(v);
}

// The whole set is appended again, so rows A, B with two copies become A, B, A, B. The stable sort
// in prepare() then brings the copies of a record together when a sort key tells A and B apart.
RowSet repeated(const RowSet &rows, int copies)
{
    if (copies <= 1)
        return rows;
    QList<QVariantList> out;
    out.reserve(rows.rowCount() * copies);
    for (int c = 0; c < copies; ++c)
        out += rows.rows();
    return RowSet(rows.columnNames(), std::move(out));
}

// Relative names are taken from the folder of the design. The cache lives as long as the process
// and keeps the null image of a failed load too, so a path is read once.
QImage designPicture(const Design &design, const QString &file)
{
    static QHash<QString, QImage> cache;
    const QString path = QFileInfo(file).isAbsolute() ? file : QFileInfo(design.fileName).dir().filePath(file);
    if (auto it = cache.constFind(path); it != cache.constEnd())
        return *it;
    QImage image(path);
    cache.insert(path, image);
    return image;
}

class Engine;

// One body of sections walked over its rows: the main report or a subreport.
class BodyRun final : public FormulaEnvironment {
public:
    // Engine and body are held by reference and must outlive the run. Until prepare() has filled
    // m_order the run has no rows.
    BodyRun(Engine &engine, const BodyDesign &body, RowSet rows) : m_engine(engine), m_body(body), m_rows(std::move(rows)) {}

    void prepare();
    int size() const { return int(m_order.size()); }
    mutable int pos = -1; // aggregates walk other rows and come back
    // Turns a position in sorted order into an index into m_rows, or -1 when there is no current
    // row.
    int row() const { return pos >= 0 && pos < size() ? m_order[size_t(pos)] : -1; }
    const BodyDesign &body() const { return m_body; }
    // Levels count from 1 for the outermost group, as in the design, while the vectors count from
    // 0.
    bool groupStarts(int level, int p) const { return m_groupStart[size_t(level - 1)][size_t(p)] == p; }
    // The stored end is one past the group's last position, hence the comparison with p + 1.
    bool groupEnds(int level, int p) const { return m_groupEnd[size_t(level - 1)][size_t(p)] == p + 1; }

    QVariant column(const QString &name, bool *missing) const override;
    QVariant namedFormula(const QString &name) const override;
    QVariant aggregate(const AggregateCall &call) const override;
    int pageNumber() const override;
    QVariant totalPageCount() const override { return kTotalPagesMarker; }
    QDateTime printDateTime() const override;
    int recordNumber() const override { return pos + 1; }

private:
    // What a summary gathers over its rows. The count and the sum are kept for each kind of
    // summary; the distinct set and the extremes are filled only for the kind that needs them.
    struct Acc {
        double sum = 0;
        int count = 0;
        QSet<QString> distinct;
        QVariant min, max;
    };
    void accumulate(Acc &acc, const AggregateCall &call, int from, int to) const;
    static QVariant result(const Acc &acc, Aggregate op);

    Engine &m_engine;
    const BodyDesign &m_body;
    RowSet m_rows;
    // Position in print order to row index. Sorting rearranges this list and leaves the rows where
    // they are.
    std::vector<int> m_order;
    std::vector<std::vector<int>> m_groupStart, m_groupEnd; // per level, per position
    mutable QHash<QString, int> m_columns;                 // lower-case name -> index (-1: none)
    // A summary's result is known by the address of its call and the range it covers, so callers
    // must pass the same AggregateCall object each time to profit from the cache.
    struct AggKey {
        const void *node;
        int from, to;
        bool operator==(const AggKey &o) const { return node == o.node && from == o.from && to == o.to; }
    };
    friend size_t qHash(const AggKey &k, size_t seed) { return qHashMulti(seed, k.node, k.from, k.to); }
    mutable QHash<AggKey, QVariant> m_aggCache;
    // The range already gathered, from inclusive and to exclusive. The -1 matches no real start,
    // so first use always begins afresh.
    struct Running {
        int from = -1, to = -1;
        Acc acc;
    };
    mutable QHash<const void *, Running> m_running;
    // How many named values are being evaluated inside one another; namedFormula() uses it to stop
    // circles.
    mutable int m_depth = 0;
};

// The state of a single layout: pages made so far, the place on the current page, the footers
// waiting for it and the messages already logged. layoutReport() makes a new one each time.
class Engine {
public:
    explicit Engine(Report::Private &report) : r(report) {}
    PageModel run();

    Report::Private &r;
    // The number of pages started, which is the 1-based number of the page in work.
    int pageNumber() const { return int(m_pages.size()); }
    QVariant fieldValue(const QString &objectName, BodyRun *preferred);
    QString objectText(BodyRun &run, const ObjectDesign &o);
    // The same message about the same name is logged once per Engine, however many records raise
    // it. Names that differ only in case count as one.
    void logOnce(const QString &selector, const QString &error)
    {
        const QString key = selector.toLower() + QLatin1Char('|') + error;
        if (m_logged.contains(key))
            return;
        m_logged.insert(key);
        diaglog::failure(r.design->name, selector, error);
    }
    Band formatSection(BodyRun &run, const SectionDesign &s);
    Band formatBody(BodyRun &run);
    // Null when nothing was set on the object at run time. The pointer leads into a hash, so don't
    // keep it across code that may add an entry.
    ObjectState *state(const QString &name) { auto it = r.objects.find(name.toLower()); return it == r.objects.end() ? nullptr : &*it; }
    // Set only while run() is working. Page headers and footers are formatted against it, as are
    // objects whose own body is not the one being walked.
    BodyRun *m_main = nullptr;
    QString m_failure; // the first per-record fetch that failed

private:
    void walk(BodyRun &run, const std::function<void(const SectionDesign &)> &visit);
    void placeBody(const Band &band, const SectionDesign &s);
    void startPage();
    void endPage();
    void placePageHeader();
    void measurePageFooter();
    void placeLabel(const Band &band, int recordPos);
    void put(const Band &band, double x, double y, double upTo = 1e9, double cutShift = 0);
    bool sectionSuppressed(BodyRun &run, const SectionDesign &s);
    void addObject(BodyRun &run, const ObjectDesign &o, Band &band, QList<std::pair<QRectF, double>> &growth);
    RowSet subreportRows(BodyRun &parent, const ObjectDesign &o, DataState &data);
    RowSet linkedRows(BodyRun &parent, const ObjectDesign &o, const RowSet &rows, bool fixedRows);

    // The rows of a linked subreport by their link values, made once per fill for rows that stay.
    struct LinkIndex {
        QHash<QString, QList<int>> rows;
        bool usable = true; // false when a link names a column the rows lack
    };
    QHash<const ObjectDesign *, LinkIndex> m_linkIndex;

    QList<Page> m_pages;
    QSet<QString> m_logged;
    // Where the next band goes, measured from the top of the paper.
    double m_y = 0;
    // Page breaks are made only when this is set, which keeps them from leaving pages with nothing
    // but a header and footer.
    bool m_pageHasBody = false;
    // On the first page the header waits until the report header has been placed; from then on
    // startPage() places it.
    bool m_firstHeaderDone = false;
    // A break asked for after a section is remembered until another band arrives, so a break after
    // the last section adds no empty page.
    bool m_pendingBreak = false;
    double m_top = 0, m_bodyBottom = 0, m_left = 0, m_width = 0, m_paperHeight = 0, m_marginBottom = 0;
    // The design height of the first detail section that counts, used to keep a group header
    // together with the line after it.
    double m_firstDetailHeight = 0;
    int m_cell = 0;
    // The record that owns the current label cell. -2 means none yet; -1 would not do, because it
    // is the position of a run without rows.
    int m_cellPos = -2;
    double m_cellOffset = 0;
    QList<const SectionDesign *> m_pageHeaders, m_pageFooters;
    // A page footer that can grow is formatted before each band is placed; the body ends above it, and
    // the page keeps the footer measured when its last band went in, so the two never overlap.
    bool m_growingFooter = false;
    // The first list is the footer as it would be for the current record, the second the one the
    // current page will really get.
    QList<Band> m_measuredFooter, m_pageFooter;
};

// ---- BodyRun ----

void BodyRun::prepare()
{
    const int n = m_rows.rowCount();
    m_order.resize(size_t(n));
    std::iota(m_order.begin(), m_order.end(), 0);
    // Group fields sort before the design's own sort fields, so the rows of a group end up next to
    // each other.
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
                const QVariant v = keys.at(k).field.evaluate(*this);
                Key &key = values[size_t(k)][size_t(i)];
                if (v.isNull()) {
                    key.kind = 0;
                } else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
                    key.kind = 2;
                    // Dates share the number field as milliseconds. That is unambiguous, because
                    // the sort compares kinds first.
                    key.number = double(v.toDateTime().toMSecsSinceEpoch());
                } else if (v.typeId() != QMetaType::QString && textformat::toNumber(v, &key.number)) {
                    key.kind = 1;
                } else {
                    key.kind = 3;
                    key.text = textformat::defaultText(v).toCaseFolded();
                }
            }
        // a and b are row indexes, which is how the keys were stored. Values of different kinds
        // order as null, number, date, text. Descending turns the whole comparison round, so nulls
        // then come last. Rows with equal keys keep the order they were delivered in.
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
    // A change on an outer level also starts the inner ones. With groups region and city, rows (A,
    // X) and (B, X) have the same city, but changed is already true from the region, so level 2
    // gets a new start at position 1.
    for (int p = 0; p < n; ++p) {
        pos = p;
        bool changed = p == 0;
        for (int g = 0; g < levels; ++g) {
            const QString key = keyText(m_body.groups.at(g).field.evaluate(*this));
            changed = changed || key != previous[size_t(g)];
            previous[size_t(g)] = key;
            if (changed)
                start[size_t(g)] = p;
            m_groupStart[size_t(g)][size_t(p)] = start[size_t(g)];
        }
    }
    // The ends are found backwards from the starts. For starts 0, 0, 2, 2 the walk gives positions
    // 3 and 2 the end 4, then takes 2 as the end for positions 1 and 0.
    for (int g = 0; g < levels; ++g) {
        int end = n;
        for (int p = n - 1; p >= 0; --p) {
            m_groupEnd[size_t(g)][size_t(p)] = end;
            if (m_groupStart[size_t(g)][size_t(p)] == p)
                end = p;
        }
    }
    pos = n > 0 ? 0 : -1;
}

// The index of a column is looked up once per name and remembered, a -1 for an unknown column
// included.
QVariant BodyRun::column(const QString &name, bool *missing) const
{
    const QString key = name.toLower();
    auto it = m_columns.constFind(key);
    if (it == m_columns.constEnd())
        it = m_columns.insert(key, m_rows.columnIndex(name));
    if (*it < 0) {
        *missing = true;
        // A column the rows lack prints empty; said once per fill.
        m_engine.logOnce(name, QStringLiteral("the report's rows have no such column; it prints empty"));
        return QVariant();
    }
    // Having no current row is not the same as a missing column: the value is null, but *missing
    // stays as it was.
    const int r = row();
    if (r < 0)
        return QVariant();
    const QVariantList &cells = m_rows.rows().at(r);
    return *it < cells.size() ? cells.at(*it) : QVariant(); // a short row reads as nulls

}

// The order decides who wins when names collide: a parameter, then a formula of this body, then
// one of the design, and last the value of an object. "{?name}" ends up here too, through the
// default parameter().
QVariant BodyRun::namedFormula(const QString &name) const
{
    const QString key = name.toLower();
    if (auto p = m_engine.r.parameters.constFind(key); p != m_engine.r.parameters.constEnd())
        return *p;
    // Formulas that name each other would recurse without end. Past 33 nested levels the innermost
    // value becomes null and the message is logged.
    if (m_depth > 32) {
        m_engine.logOnce(name, QStringLiteral("formulas refer to each other in a circle"));
        return QVariant();
    }
    ++m_depth;
    QVariant out;
    if (auto f = m_body.formulas.constFind(key); f != m_body.formulas.constEnd())
        out = f->evaluate(*this);
    else if (auto g = m_engine.r.design->formulas.constFind(key); g != m_engine.r.design->formulas.constEnd())
        out = g->evaluate(*this);
    else
        out = m_engine.fieldValue(name, const_cast<BodyRun *>(this));
    --m_depth;
    return out;
}

int BodyRun::pageNumber() const
{
    return m_engine.pageNumber();
}

QDateTime BodyRun::printDateTime() const
{
    return m_engine.r.printDate;
}

// Adds the positions from up to but not including to. The value and condition are evaluated
// through this same object, so pos is moved to each row in turn.
void BodyRun::accumulate(Acc &acc, const AggregateCall &call, int from, int to) const
{
    const int saved = pos;
    for (int p = from; p < to; ++p) {
        pos = p;
        if (call.condition && !formulaTruth(Formula::evaluateNode(call.condition, *this)))
            continue;
        const QVariant v = Formula::evaluateNode(call.value, *this);
        // Nulls are left out of the count as well, so an average divides by the rows that have a
        // value.
        if (v.isNull())
            continue;
        ++acc.count;
        double d = 0;
        if (textformat::toNumber(v, &d))
            acc.sum += d;
        if (call.op == Aggregate::DistinctCount)
            acc.distinct.insert(keyText(v));
        if (call.op == Aggregate::Minimum && (acc.min.isNull() || orderCompare(v, acc.min) < 0))
            acc.min = v;
        if (call.op == Aggregate::Maximum && (acc.max.isNull() || orderCompare(v, acc.max) > 0))
            acc.max = v;
    }
    // The rest of the calling formula still has to read the record being printed.
    pos = saved;
}

// With nothing gathered, sum and the counts are 0, while average, minimum and maximum are null and
// let the field show its text for null.
QVariant BodyRun::result(const Acc &acc, Aggregate op)
{
    switch (op) {
    case Aggregate::Sum: return acc.sum;
    case Aggregate::Count: return double(acc.count);
    case Aggregate::DistinctCount: return double(acc.distinct.size());
    case Aggregate::Average: return acc.count ? QVariant(acc.sum / acc.count) : QVariant();
    case Aggregate::Minimum: return acc.min;
    case Aggregate::Maximum: return acc.max;
    }
    return QVariant();
}

QVariant BodyRun::aggregate(const AggregateCall &call) const
{
    const int n = size();
    int level = call.groupLevel;
    // A group named by its field is turned into its level by comparing with the plain column of
    // each group, ignoring case. If two groups use the same field, the inner one is taken.
    if (!call.groupColumn.isEmpty()) {
        level = -1;
        for (int g = 0; g < m_body.groups.size(); ++g)
            if (m_body.groups.at(g).field.plainColumn().compare(call.groupColumn, Qt::CaseInsensitive) == 0)
                level = g + 1;
        if (level < 0) {
            m_engine.logOnce(call.groupColumn, QStringLiteral("no group by this field; the summary covers the whole report"));
            level = 0;
        }
    }
    // A level deeper than the body has groups covers the whole report.
    if (level > m_body.groups.size())
        level = 0;
    int from = 0, to = n;
    // Without a current row there is no group to look up, so the result is that of an empty range.
    const int p = qBound(-1, pos, n - 1);
    if (n == 0 || p < 0)
        return result(Acc(), call.op);
    if (level > 0) {
        from = m_groupStart[size_t(level - 1)][size_t(p)];
        to = m_groupEnd[size_t(level - 1)][size_t(p)];
    }
    if (call.running) {
        to = p + 1;
        // A running summary goes on from where it stopped. For values 10, 20, 30 the third record
        // adds just 30 to the stored 30. Asked again on the same record it adds nothing and gives
        // the same result.
        Running &run = m_running[call.value];
        // A new group starts at another position, and an earlier record lies before what was
        // already added; in both cases the total is gathered again from the start of the range.
        if (run.from != from || run.to > to) {
            run = Running();
            run.from = from;
            run.to = from;
        }
        accumulate(run.acc, call, run.to, to);
        run.to = to;
        return result(run.acc, call.op);
    }
    // All records of a group share one range, so its summary is computed for the first that asks
    // and read back for the others.
    const AggKey key{&call, from, to};
    if (auto it = m_aggCache.constFind(key); it != m_aggCache.constEnd())
        return *it;
    Acc acc;
    accumulate(acc, call, from, to);
    const QVariant v = result(acc, call.op);
    m_aggCache.insert(key, v);
    return v;
}

// ---- Engine: objects ----

// Link values compare as values: numbers by number (a text that spells the same number matches it),
// dates by moment, texts exactly; a null never matches anything.
bool linkKey(const QVariant &v, QString *key)
{
    if (v.isNull())
        return false;
    double d = 0;
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        *key = QStringLiteral("d:") + QString::number(v.toDateTime().toMSecsSinceEpoch());
    } else if (v.typeId() != QMetaType::QString && textformat::toNumber(v, &d)) {
        *key = QStringLiteral("n:") + QString::number(d, 'g', 17);
    } else {
        const QString text = textformat::defaultText(v);
        // A text counts as a number only when it is spelled just as the number would be written.
        // "12" therefore matches the number 12, while "012" stays a text and codes with leading
        // zeros remain distinct.
        if (textformat::toNumber(text, &d) && QString::number(d, 'g', 17) == text)
            *key = QStringLiteral("n:") + text;
        else
            *key = QStringLiteral("t:") + text;
    }
    return true;
}

// Rows that don't depend on the parent record come from data.rows. Otherwise the command runs with
// the parent's parameter values, once for each different set of values.
RowSet Engine::subreportRows(BodyRun &parent, const ObjectDesign &o, DataState &data)
{
    if (!data.command || o.parameters.isEmpty())
        return linkedRows(parent, o, data.rows.value_or(RowSet()), true);
    QVariantList values;
    QString key;
    for (const Formula &f : o.parameters) {
        values << f.evaluate(parent);
        // The separator keeps neighbouring values apart; without it different sets of values could
        // run together into the same key.
        key += keyText(values.last()) + QChar(0x1f);
    }
    auto it = data.recordRows.constFind(key);
    if (it == data.recordRows.constEnd()) {
        RowSet rows;
        QString error;
        // The first error is kept for layoutReport() to hand on. The subreport is laid out without
        // rows, and nothing is stored, so a later record with the same values runs the command
        // again.
        if (!Report::Private::runCommand(*data.command, values, &rows, &error)) {
            if (m_failure.isEmpty())
                m_failure = error;
            return RowSet();
        }
        it = data.recordRows.insert(key, rows);
    }
    return linkedRows(parent, o, *it, false);
}

// Keeps the rows whose link columns match the parent's current values. All links must match;
// fixedRows says whether the rows stay the same for the whole fill and the index can be kept.
RowSet Engine::linkedRows(BodyRun &parent, const ObjectDesign &o, const RowSet &rows, bool fixedRows)
{
    if (o.links.isEmpty())
        return rows;
    QString wanted;
    for (const SubreportLink &link : o.links) {
        QString k;
        // A null on the parent's side matches nothing. The column names are still passed on, so
        // the subreport's formulas don't report their columns as missing.
        if (!linkKey(link.parent.evaluate(parent), &k))
            return RowSet(rows.columnNames(), {});
        wanted += k + QChar(0x1f);
    }
    auto build = [&](LinkIndex &index) {
        std::vector<int> columns;
        for (const SubreportLink &link : o.links) {
            const int c = rows.columnIndex(link.subColumn);
            if (c < 0) {
                logOnce(link.subColumn, QStringLiteral("the subreport's rows have no such column; the link matches nothing"));
                index.usable = false;
                return;
            }
            columns.push_back(c);
        }
        const QList<QVariantList> &all = rows.rows();
        // Files each row index under its combined key. A row that is too short or has a null in a
        // link column gets no entry and so can't match.
        for (int i = 0; i < all.size(); ++i) {
            QString key;
            bool ok = true;
            for (int c : columns) {
                QString k;
                ok = ok && c < all.at(i).size() && linkKey(all.at(i).at(c), &k);
                if (!ok)
                    break;
                key += k + QChar(0x1f);
            }
            if (ok)
                index.rows[key] << i;
        }
    };
    LinkIndex local;
    LinkIndex *index = &local;
    // Building the index costs a pass over all rows, so with fixed rows it is done for the first
    // parent record only and later ones just look up their key.
    if (fixedRows) {
        auto it = m_linkIndex.find(&o);
        if (it == m_linkIndex.end()) {
            it = m_linkIndex.insert(&o, LinkIndex());
            build(*it);
        }
        index = &*it;
    } else {
        build(local);
    }
    QList<QVariantList> out;
    // The indexes were added in row order, so the matching rows keep the order they were delivered
    // in.
    if (index->usable)
        for (int i : index->rows.value(wanted))
            out << rows.rows().at(i);
    return RowSet(rows.columnNames(), std::move(out));
}

// The raw value of an object, unlike objectText(), which formats it. A text set at run time wins,
// then the fixed text of a text object, then the formula, where one set at run time replaces the
// design's.
QVariant Engine::fieldValue(const QString &objectName, BodyRun *preferred)
{
    const ObjectLocation *loc = r.findObject(objectName, false);
    if (!loc) {
        logOnce(objectName, QStringLiteral("the design has no object of that name; its value is empty"));
        return QVariant();
    }
    const ObjectState *st = state(objectName);
    if (st && st->text)
        return *st->text;
    if (loc->object->type == ObjectType::Text)
        return loc->object->text;
    const Formula &f = st && st->source ? st->formula : loc->object->formula;
    // The given run fits only when it walks the very body the object belongs to. For an object of
    // another body the formula is evaluated on the main report's current record.
    BodyRun *run = preferred && &preferred->body() == loc->body ? preferred : m_main;
    if (!f.isValid() || !run)
        return QVariant();
    return f.evaluate(*run);
}

QString Engine::objectText(BodyRun &run, const ObjectDesign &o)
{
    const ObjectState *st = state(o.name);
    if (st && st->text)
        return *st->text;
    if (o.type == ObjectType::Text)
        return o.text;
    const Formula &f = st && st->source ? st->formula : o.formula;
    if (!f.isValid())
        return QString();
    // A plain column is read directly because evaluate() does not tell a missing column from a
    // null one: the first prints nothing, the second the object's text for null.
    const QString plain = f.plainColumn();
    if (!plain.isEmpty()) {
        bool missing = false;
        const QVariant v = run.column(plain, &missing);
        if (missing)
            return QString();
        return v.isNull() ? o.nullText : textformat::formatted(v, o.numberFormat, o.dateFormat);
    }
    const QVariant v = f.evaluate(run);
    return v.isNull() ? o.nullText : textformat::formatted(v, o.numberFormat, o.dateFormat);
}

// Breaks a text into the lines it fills at the given width, which is in painting units and not in
// millimetres.
QStringList wrapLines(const QString &text, const QFont &font, double widthUnits)
{
    QString prepared = text;
    // The pair has to go first; replaced one by one, its two characters would give two line
    // breaks.
    prepared.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
    prepared.replace(QLatin1Char('\r'), QChar::LineSeparator);
    QTextLayout layout(prepared, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax(1.0, widthUnits));
        QString piece = prepared.mid(line.textStart(), line.textLength());
        // The blank or separator at which a line was broken belongs to its range and would shift
        // right-aligned or centred text.
        while (!piece.isEmpty() && (piece.back().isSpace() || piece.back() == QChar::LineSeparator))
            piece.chop(1);
        lines << piece;
    }
    layout.endLayout();
    return lines;
}

// Adds what an object draws to the band at its design position. If it needs more room than
// designed, its rectangle and the extra height go into growth, and formatSection() moves the
// objects below.
void Engine::addObject(BodyRun &run, const ObjectDesign &o, Band &band,
                       QList<std::pair<QRectF, double>> &growth)
{
    const ObjectState *st = state(o.name);
    // A flag set at run time replaces the design's. The condition is still asked when that flag is
    // false, so it can hide an object the code has switched on.
    bool suppressed = st && st->suppress ? *st->suppress : o.suppress;
    if (!suppressed && o.suppressIf.isValid())
        suppressed = formulaTruth(o.suppressIf.evaluate(run));
    if (suppressed)
        return;
    switch (o.type) {
    case ObjectType::Text:
    case ObjectType::Field: {
        TextRun t;
        t.rect = o.rect;
        t.text = objectText(run, o);
        t.font = o.font;
        t.align = o.align;
        t.wordWrap = o.wordWrap;
        t.strikeOut = st && st->strikeOut ? *st->strikeOut : o.strikeOut;
        t.color = o.color;
        t.objectName = o.name;
        if (t.text.isEmpty())
            return;
        if (o.canGrow) {
            const QFont font = painting::fontFor(o.font);
            const double lineHeight = QFontMetricsF(font).lineSpacing() / painting::kUnitsPerMm;
            const QStringList lines = wrapLines(t.text, font, o.rect.width() * painting::kUnitsPerMm);
            const double needed = lines.size() * lineHeight;
            if (needed > o.rect.height() + kEpsilon) {
                // One run per line, so a page can break between lines.
                for (int i = 0; i < lines.size(); ++i) {
                    TextRun line = t;
                    line.text = lines.at(i);
                    line.wordWrap = false;
                    // Each line is now a run of its own, so it has to sit at the top of its strip,
                    // and justified text falls back to the left.
                    line.align = (o.align & Qt::AlignHorizontal_Mask) == Qt::AlignJustify
                        ? Qt::AlignLeft | Qt::AlignTop : (o.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
                    line.rect = QRectF(o.rect.x(), o.rect.y() + i * lineHeight, o.rect.width(), lineHeight);
                    band.items << line;
                }
                growth << std::pair{o.rect, needed - o.rect.height()};
                return;
            }
        }
        band.items << t;
        return;
    }
    case ObjectType::Picture: {
        PictureItem p;
        p.rect = o.rect;
        p.keepAspect = o.keepAspect;
        p.objectName = o.name;
        // A picture set by code takes the place of the one named in the design.
        if (st && st->picture)
            p.image = *st->picture;
        else if (!o.pictureFile.isEmpty())
            p.image = designPicture(*r.design, o.pictureFile);
        if (!p.image.isNull())
            band.items << p;
        return;
    }
    case ObjectType::Line:
        band.items << LineItem{o.line, o.lineWidth, o.color, o.name};
        return;
    case ObjectType::Box:
        band.items << BoxItem{o.rect, o.lineWidth, o.color, o.fill, o.name};
        return;
    case ObjectType::Barcode: {
        const QString value = objectText(run, o);
        if (value.isEmpty()) {
            // A record without a value (a null number) draws no bars; the desk should know why.
            logOnce(o.name, QStringLiteral("barcode not drawn: no value"));
            return;
        }
        QString error;
        auto shape = barcode::shape(o.symbology, value, o.rect.size(), o.showText, &error);
        if (!shape) {
            logOnce(o.name, QStringLiteral("barcode not drawn: %1").arg(error));
            return;
        }
        band.items << BarcodeItem{o.rect, barcode::encodedValue(o.symbology, value), o.symbology, shape, o.name};
        return;
    }
    case ObjectType::Subreport: {
        const SubreportDesign *sub = r.findSubreport(o.subreport, false);
        if (!sub)
            return;
        DataState &data = r.subData[sub->name.toLower()];
        if (data.suppress.value_or(false))
            return;
        // The subreport is laid out completely for the parent's current record, as a single band
        // without pages of its own. Subreports inside it come back through this same case.
        BodyRun subRun(*this, *sub, subreportRows(run, o, data));
        subRun.prepare();
        Band inner = formatBody(subRun);
        for (PageItem &item : inner.items) {
            shiftItem(item, o.rect.x(), o.rect.y());
            band.items << item;
        }
        // A subreport can enlarge its place but not shrink it: when its content is shorter, the
        // design height stays.
        if (inner.height > o.rect.height() + kEpsilon)
            growth << std::pair{o.rect, inner.height - o.rect.height()};
        return;
    }
    }
}

// A setting made at run time replaces the design's fixed flag, in both directions. The two
// conditions are asked afterwards, so they can still hide a section that was switched on.
bool Engine::sectionSuppressed(BodyRun &run, const SectionDesign &s)
{
    if (r.sectionSuppress.value(s.name.toLower(), s.suppress))
        return true;
    if (s.suppressIf.isValid() && formulaTruth(s.suppressIf.evaluate(run)))
        return true;
    if (s.showIf.isValid() && !formulaTruth(s.showIf.evaluate(run)))
        return true;
    return false;
}

} // namespace

// What a handler works on: the section being formatted.
class SectionFormat::Private {
public:
    // Lives on the stack of formatSection(), so a SectionFormat must not be used after its handler
    // has returned.
    Engine *engine;
    BodyRun *run;
    const SectionDesign *section;
    bool suppressed = false;
};

namespace {

Band Engine::formatSection(BodyRun &run, const SectionDesign &s)
{
    Band band;
    if (sectionSuppressed(run, s))
        return band;
    // Handlers run before the objects are formatted, so texts, pictures and flags they set already
    // apply to this record.
    SectionFormat::Private fp{this, &run, &s, false};
    // The registered handler comes first and the report's own second, so where both set the same
    // thing the report's own has the last word.
    const FormatHandler handlers[] = {registeredHandler(r.design->name, s.name), r.handlers.value(s.name.toLower())};
    for (const FormatHandler &handler : handlers) {
        if (!handler)
            continue;
        SectionFormat format(&fp);
        // An exception ends the handler, not the report. The section is still formatted with
        // whatever was set before the throw.
        try {
            handler(format);
        } catch (const std::exception &e) {
            logOnce(s.name, QStringLiteral("format handler failed: %1").arg(QString::fromLocal8Bit(e.what())));
        } catch (...) {
            logOnce(s.name, QStringLiteral("format handler failed"));
        }
    }
    if (fp.suppressed)
        return band;
    QList<std::pair<QRectF, double>> growth;
    // How far the section's lowest content moved: a field pushed down by a grown text above it
    // takes the section's room as much as the grown text does.
    double designBottom = 0, contentBottom = 0;
    for (const ObjectDesign &o : s.objects) {
        const qsizetype before = band.items.size();
        QList<std::pair<QRectF, double>> own;
        addObject(run, o, band, own);
        // Objects below a grown object move down by its growth.
        double shift = 0;
        // The largest growth counts, not the sum: two fields side by side that grow by 3 and 7 mm
        // push a field below both down by 7. Growth is collected as the objects come, so a grown
        // object affects those after it in the design's list.
        for (const auto &[rect, grown] : growth)
            if (o.rect.top() >= rect.bottom() - kEpsilon)
                shift = qMax(shift, grown);
        if (shift > 0)
            for (qsizetype i = before; i < band.items.size(); ++i)
                shiftItem(band.items[i], 0, shift);
        double grownBy = 0;
        for (auto &g : own) {
            g.first.translate(0, shift);
            grownBy = qMax(grownBy, g.second);
            growth << g;
        }
        // A line's extent is in its end points, and either of them may be the lower one.
        const double bottom = o.type == ObjectType::Line ? qMax(o.line.y1(), o.line.y2()) : o.rect.bottom();
        designBottom = qMax(designBottom, bottom);
        contentBottom = qMax(contentBottom, bottom + shift + grownBy);
    }
    Q_UNUSED(designBottom);
    // A section of 10 mm whose content now reaches 17 mm gets 7 mm extra. When nothing grew, the
    // design height stays, blank space at the bottom included.
    double extra = contentBottom - s.height;
    for (const auto &[rect, grown] : growth)
        extra = qMax(extra, rect.bottom() + grown - s.height);
    band.height = s.height + qMax(0.0, extra);
    return band;
}

// Visits the sections in print order: report header, then for each record the group headers from
// the outside in, the details and the group footers from the inside out, and finally the report
// footer. Page headers and footers are not visited. run.pos is set before each visit, because
// formulas and summaries read it.
void Engine::walk(BodyRun &run, const std::function<void(const SectionDesign &)> &visit)
{
    const auto &sections = run.body().sections;
    auto visitKind = [&](SectionKind kind, int group) {
        for (const SectionDesign &s : sections)
            if (s.kind == kind && (group == 0 || s.group == group))
                visit(s);
    };
    const int n = run.size();
    run.pos = n > 0 ? 0 : -1;
    visitKind(SectionKind::ReportHeader, 0);
    const int levels = int(run.body().groups.size());
    for (int p = 0; p < n; ++p) {
        run.pos = p;
        for (int g = 1; g <= levels; ++g)
            if (run.groupStarts(g, p))
                visitKind(SectionKind::GroupHeader, g);
        visitKind(SectionKind::Detail, 0);
        for (int g = levels; g >= 1; --g)
            if (run.groupEnds(g, p))
                visitKind(SectionKind::GroupFooter, g);
    }
    // The report footer sees the last record, so a running total printed there covers all of them.
    run.pos = n > 0 ? n - 1 : -1;
    visitKind(SectionKind::ReportFooter, 0);
}

// Stacks the sections of a subreport into one band: each is moved down by the height gathered so
// far.
Band Engine::formatBody(BodyRun &run)
{
    Band out;
    walk(run, [&](const SectionDesign &s) {
        if (s.kind == SectionKind::PageHeader || s.kind == SectionKind::PageFooter)
            return;
        Band b = formatSection(run, s);
        for (PageItem &item : b.items) {
            shiftItem(item, 0, out.height);
            out.items << item;
        }
        out.height += b.height;
    });
    return out;
}

// ---- Engine: pages ----

void Engine::put(const Band &band, double x, double y, double upTo, double cutShift)
{
    Page &page = m_pages.last();
    for (PageItem item : band.items) {
        const QRectF rect = itemRect(item);
        // An item is chosen by its top alone and drawn whole, so one that starts above upTo may
        // reach past it. Items that start above the band's own top are left out.
        if (rect.top() - cutShift < -kEpsilon || rect.top() >= upTo)
            continue;
        shiftItem(item, x, y - cutShift);
        page.items << item;
    }
}

void Engine::startPage()
{
    // The page must exist before the header is formatted, since the page number is the size of
    // this list.
    m_pages << Page();
    m_y = m_top;
    m_pageHasBody = false;
    // Skipped for the very first page, whose header placeBody() puts below the report header.
    if (m_firstHeaderDone || m_pages.size() > 1) {
        m_firstHeaderDone = true;
        placePageHeader();
    }
    if (m_growingFooter) {
        measurePageFooter();
        m_pageFooter = m_measuredFooter;
    }
}

// Formats the footers for the current record and moves the end of the body to match. At least 1 mm
// of body remains, however tall the footers are.
void Engine::measurePageFooter()
{
    m_measuredFooter.clear();
    double height = 0;
    for (const SectionDesign *s : std::as_const(m_pageFooters)) {
        m_measuredFooter << formatSection(*m_main, *s);
        height += m_measuredFooter.last().height;
    }
    m_bodyBottom = qMax(m_top + 1.0, m_paperHeight - m_marginBottom - height);
}

void Engine::placePageHeader()
{
    for (const SectionDesign *s : std::as_const(m_pageHeaders)) {
        const Band b = formatSection(*m_main, *s);
        put(b, m_left, m_y);
        m_y += b.height;
    }
}

void Engine::endPage()
{
    QList<Band> footers;
    double height = 0;
    // A footer that can grow was formatted when the page's last band went in; formatting it again
    // here would use the record that already belongs to the next page and could give another
    // height. Footers of fixed height are formatted now.
    if (m_growingFooter) {
        footers = m_pageFooter;
        for (const Band &b : std::as_const(footers))
            height += b.height;
    } else {
        for (const SectionDesign *s : std::as_const(m_pageFooters)) {
            footers << formatSection(*m_main, *s);
            height += footers.last().height;
        }
    }
    // Footers are stacked downwards so that the last one ends at the bottom margin.
    double y = m_paperHeight - m_marginBottom - height;
    for (const Band &b : std::as_const(footers)) {
        put(b, m_left, y);
        y += b.height;
    }
}

void Engine::placeBody(const Band &input, const SectionDesign &s)
{
    // Comes before the test for an empty band, so even a suppressed section ends the wait for the
    // first page header.
    if (!m_firstHeaderDone && s.kind != SectionKind::ReportHeader) {
        m_firstHeaderDone = true;
        placePageHeader();
    }
    // A suppressed section makes no break, and a break still pending waits for the next section
    // that has content.
    if (input.height <= kEpsilon && input.items.isEmpty())
        return;
    if ((m_pendingBreak || s.newPageBefore) && m_pageHasBody) {
        endPage();
        startPage();
    }
    m_pendingBreak = false;
    if (m_growingFooter)
        measurePageFooter();
    // A group header never ends a page: it goes over when the first detail line would not follow it.
    if (s.kind == SectionKind::GroupHeader && m_pageHasBody && input.height + m_firstDetailHeight > m_bodyBottom - m_y + kEpsilon) {
        endPage();
        startPage();
    }
    Band band = input;
    // Each turn places the band, moves on to a new page or cuts off a part; the limit stops a band
    // that could never be placed.
    for (int guard = 0; guard < 10000; ++guard) {
        if (m_growingFooter && guard > 0)
            measurePageFooter();
        const double available = m_bodyBottom - m_y;
        if (band.height <= available + kEpsilon) {
            if (m_growingFooter)
                m_pageFooter = m_measuredFooter; // this page's body now reaches down to this footer
            put(band, m_left, m_y);
            m_y += band.height;
            m_pageHasBody = true;
            break;
        }
        // Where the band can be cut: above the first item that would cross the end of the body.
        double nextTop = band.height;
        // With 20 mm free and lines of 4 mm starting at 2, 6, 10, 14 and 18, the last would end at
        // 22. nextTop becomes 18, and the cut leaves that line whole.
        for (const PageItem &item : std::as_const(band.items)) {
            const QRectF rect = itemRect(item);
            if (rect.bottom() > available + kEpsilon)
                nextTop = qMin(nextTop, rect.top());
        }
        if (m_pageHasBody) {
            // A section at its design height goes whole to the next page, and so does one kept together;
            // a grown one fills the rest of this page and continues on the next.
            const bool grown = guard == 0 && band.height > s.height + kEpsilon;
            // When not even the first item fits above the cut, there is nothing to gain from
            // splitting here, so the band goes over whole.
            if (!grown || s.keepTogether || qMin(available, nextTop) <= kEpsilon) {
                endPage();
                startPage();
                continue;
            }
        } else if (nextTop <= kEpsilon) {
            nextTop = qMax(available, 1.0); // taller than a whole page: an item taller than the page is cut, never looped on
        }
        const double cut = qMin(available, nextTop);
        if (m_growingFooter)
            m_pageFooter = m_measuredFooter;
        put(band, m_left, m_y, cut);
        Band rest;
        // What starts at or below the cut is moved up by it, so the rest begins at 0 on the next
        // page. After a cut at 18, a band of 30 mm leaves one of 12.
        for (const PageItem &item : std::as_const(band.items)) {
            const QRectF rect = itemRect(item);
            if (rect.top() >= cut - kEpsilon) {
                PageItem moved = item;
                shiftItem(moved, 0, -cut);
                rest.items << moved;
            }
        }
        rest.height = band.height - cut;
        band = rest;
        endPage();
        startPage();
        // Just blank height is left, and that is not carried on to the next page.
        if (band.items.isEmpty())
            break;
    }
    if (s.newPageAfter)
        m_pendingBreak = true;
}

// Puts a band into the label cell of its record. A record may have several detail sections, which
// stack in one cell; a record whose sections are all empty does not get here and uses no cell.
void Engine::placeLabel(const Band &band, int recordPos)
{
    const LabelGrid &grid = r.design->page.labels;
    if (recordPos != m_cellPos) {
        // The first label stays in cell 0; each new record after it takes the next cell.
        if (m_cellPos != -2)
            ++m_cell;
        m_cellPos = recordPos;
        m_cellOffset = 0;
        if (m_cell >= grid.across * grid.down) {
            m_pages << Page();
            m_cell = 0;
        }
    }
    // Cells fill row by row. With three labels across, cell 4 is in column 1 of row 1, both
    // counted from 0.
    const int col = m_cell % grid.across;
    const int row = m_cell / grid.across;
    const double x = m_left + col * (grid.width + grid.gapX);
    const double y = m_top + row * (grid.height + grid.gapY) + m_cellOffset;
    put(band, x, y);
    m_cellOffset += band.height;
}

PageModel Engine::run()
{
    const QPageLayout layout = r.pageLayout;
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    m_paperHeight = paper.height();
    m_marginBottom = margins.bottom();
    m_top = margins.top();
    m_left = margins.left();
    m_width = paper.width() - margins.left() - margins.right();

    RowSet rows = r.main.rows.value_or(RowSet());
    BodyRun main(*this, *r.design, repeated(rows, r.recordCopies));
    // Set before prepare(), because group and sort fields may name objects, whose values are
    // looked up through m_main.
    m_main = &main;
    main.prepare();

    const bool labels = r.design->page.labels.enabled();
    if (labels) {
        // Labels have no headers, footers or breaks, so the first page is added directly;
        // placeLabel() adds the others.
        m_pages << Page();
        walk(main, [&](const SectionDesign &s) {
            if (s.kind != SectionKind::Detail)
                return;
            const Band b = formatSection(main, s);
            if (b.height > kEpsilon || !b.items.isEmpty())
                placeLabel(b, main.pos);
        });
    } else {
        // Adds up the design heights of the footers, leaving out suppressed ones. With footers
        // that can grow this is just the starting value, which startPage() replaces by measuring.
        double footerHeight = 0;
        for (const SectionDesign &s : r.design->sections) {
            if (s.kind == SectionKind::Detail && m_firstDetailHeight == 0 && !s.suppress)
                m_firstDetailHeight = s.height;
            if (s.kind == SectionKind::PageHeader)
                m_pageHeaders << &s;
            if (s.kind == SectionKind::PageFooter) {
                m_pageFooters << &s;
                if (!r.sectionSuppress.value(s.name.toLower(), s.suppress))
                    footerHeight += s.height;
                // A growing field or a subreport makes a footer's height depend on the record, so
                // measuring is switched on for all footers.
                for (const ObjectDesign &o : s.objects)
                    m_growingFooter = m_growingFooter || o.canGrow || o.type == ObjectType::Subreport;
            }
        }
        m_bodyBottom = qMax(m_top + 1.0, m_paperHeight - m_marginBottom - footerHeight);
        // Needs the lists and the footer setting gathered above, since it may already measure the
        // footers.
        startPage();
        walk(main, [&](const SectionDesign &s) {
            if (s.kind == SectionKind::PageHeader || s.kind == SectionKind::PageFooter)
                return;
            placeBody(formatSection(main, s), s);
        });
        // Nothing after the report header was visited, for instance in a design with no other
        // section for an empty set of rows. The page still gets its header.
        if (!m_firstHeaderDone) {
            m_firstHeaderDone = true;
            placePageHeader();
        }
        endPage();
    }
    // Now the page count is known.
    const QString total = QString::number(m_pages.size());
    // Wrapping and growth were worked out with the marker in the text and are not repeated after
    // the number is put in.
    for (Page &page : m_pages)
        for (PageItem &item : page.items)
            if (auto *t = std::get_if<TextRun>(&item); t && t->text.contains(kTotalPagesMarker))
                t->text.replace(kTotalPagesMarker, total);
    // main ends with this function, so the pointer must not outlive it.
    m_main = nullptr;
    return PageModel(layout, m_pages);
}

} // namespace

// The pages are returned even when a fetch failed; *error then holds the first failure and is
// empty otherwise.
PageModel layoutReport(Report::Private &report, QString *error)
{
    Engine engine(report);
    PageModel pages = engine.run();
    *error = engine.m_failure;
    return pages;
}

// ---- SectionFormat ----

QString SectionFormat::sectionName() const
{
    return d->section->name;
}

int SectionFormat::pageNumber() const
{
    return d->engine->pageNumber();
}

// The unformatted value, evaluated on the run of the section being formatted; text() gives what
// would be printed.
QVariant SectionFormat::fieldValue(const QString &objectName) const
{
    return d->engine->fieldValue(objectName, d->run);
}

// A column the rows lack gives a null just like an empty cell; the difference is not passed on to
// the handler.
QVariant SectionFormat::columnValue(const QString &column) const
{
    bool missing = false;
    return d->run->column(column, &missing);
}

QString SectionFormat::text(const QString &objectName) const
{
    const ObjectLocation *loc = d->engine->r.findObject(objectName);
    if (!loc)
        return QString();
    return d->engine->objectText(*d->run, *loc->object);
}

// The text is kept in the report and not in the section, so it stays for later records until it is
// set again. A handler that sets it for some records has to set it for the others too. Names the
// design doesn't have are ignored.
void SectionFormat::setText(const QString &objectName, const QString &text)
{
    if (!d->engine->r.findObject(objectName))
        return;
    d->engine->r.objects[objectName.toLower()].text = text;
}

void SectionFormat::setFormattedPicture(const QString &objectName, const QImage &picture)
{
    if (!d->engine->r.findObject(objectName))
        return;
    d->engine->r.objects[objectName.toLower()].picture = picture;
}

// Each file name is tried once and the outcome kept, a failure included, so a missing file isn't
// looked for again at every record. On failure the object keeps the picture it had, and the
// handler learns of it from the result.
bool SectionFormat::loadPicture(const QString &objectName, const QString &fileName)
{
    auto &files = d->engine->r.pictureFiles;
    auto it = files.find(fileName);
    if (it == files.end()) {
        std::optional<QImage> image;
        QImage loaded;
        if (QFileInfo::exists(fileName) && loaded.load(fileName))
            image = loaded;
        it = files.insert(fileName, image);
    }
    if (!*it)
        return false;
    setFormattedPicture(objectName, **it);
    return true;
}

// Holds for this one formatting of the section. The flag is read after all handlers have run, so a
// later handler still gets its turn.
void SectionFormat::suppress()
{
    d->suppressed = true;
}

// Unlike suppress(), this stays in force for the records that follow, so a handler that hides an
// object has to show it again itself.
void SectionFormat::setObjectSuppressed(const QString &objectName, bool suppressed)
{
    if (!d->engine->r.findObject(objectName))
        return;
    d->engine->r.objects[objectName.toLower()].suppress = suppressed;
}

} // namespace tallyhost::report
