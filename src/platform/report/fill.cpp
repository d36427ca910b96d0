#include "platform/report/fill_p.h"

#include "platform/diaglog.h"
#include "platform/report/bands.h"
#include "platform/report/datasource.h"
#include "platform/report/datawalk.h"
#include "platform/report/pagination.h"

namespace tallyhost::report::fill {

namespace {

// A design whose pages read their own count is laid out again until the count it read is the count
// of its pages; a count that keeps changing (a footer that only prints on a last page that it pushes
// over) stops after this many passes with the last one.
constexpr int kMaxPasses = 4;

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

} // namespace

FillState::FillState(Report::Private &r, DataSources &d) : report(r), data(d) {}

void FillState::note(const QString &name, const QString &what)
{
    const QString key = name.toLower() + QLatin1Char('|') + what;
    if (m_logged.contains(key))
        return;
    m_logged.insert(key);
    diaglog::failure(design().name, name, what);
}

void FillState::miss(const QString &name, const QString &what)
{
    note(name, what);
    if (strictMode())
        fail(QStringLiteral("%1: %2: %3").arg(design().name, name, what));
}

void FillState::fail(const QString &reason)
{
    if (m_failure.isEmpty())
        m_failure = reason;
}

void FillState::beginPass(const QVariant &total)
{
    page = 0;
    totalPages = total;
    totalReadInFooters = false;
    totalReadElsewhere = false;
    formatting = nullptr;
}

void FillState::totalPagesRead()
{
    if (formatting && formatting->kind == SectionKind::PageFooter && !footersGrow)
        totalReadInFooters = true;
    else
        totalReadElsewhere = true;
}

Pages run(Report::Private &report, QString *error)
{
    DataSources data(report);
    if (!data.fetch(error))
        return Pages();
    const RowSet rows = repeated(report.main.rows.value_or(RowSet()), report.recordCopies);
    FillState state(report, data); // one for every pass: what it logs, it logs once
    if (strictMode() && !report.bindingFaults.isEmpty())
        state.fail(report.bindingFaults.first());
    QVariant total; // what the pages read as their count: unknown at first
    for (int pass = 1;; ++pass) {
        state.beginPass(total);
        BandFormatter bands(state);
        DataWalk main(state, *report.design, rows);
        bands.main = &main;
        main.prepare();
        Paginator paginator(state, bands, main, report.pageLayout);
        paginator.run();
        const int count = paginator.pageCount();
        const bool settled = !state.totalReadElsewhere && (!state.totalReadInFooters || total == QVariant(double(count)));
        if (state.failure().isEmpty() && !settled && !state.totalReadElsewhere) {
            // Only page footers read the count: the bodies stand, the footers are made again.
            state.totalPages = double(count);
            paginator.remakeFooters();
        } else if (state.failure().isEmpty() && !settled && pass < kMaxPasses && total != QVariant(double(count))) {
            total = double(count);
            continue;
        }
        if (!state.failure().isEmpty()) {
            *error = state.failure();
            return Pages();
        }
        return Pages{report.pageLayout, paginator.takePages()};
    }
}

} // namespace tallyhost::report::fill
