#include "platform/report/fill_p.h"

#include "platform/diaglog.h"
#include "platform/report/bands.h"
#include "platform/report/datasource.h"
#include "platform/report/datawalk.h"
#include "platform/report/pagination.h"
#include "platform/report/scope.h"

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

void FillLog::note(const QString &name, const QString &what)
{
    const QString key = name.toLower() + QLatin1Char('|') + what;
    if (m_logged.contains(key))
        return;
    m_logged.insert(key);
    diaglog::failure(m_designName, name, what);
}

void FillLog::miss(const QString &name, const QString &what)
{
    note(name, what);
    if (strictMode())
        fail(QStringLiteral("%1: %2: %3").arg(m_designName, name, what));
}

void FillLog::fail(const QString &reason)
{
    if (m_failure.isEmpty())
        m_failure = reason;
}

Pages run(Report::Private &report, QString *error)
{
    DataSources data(report);
    if (!data.fetch(error))
        return Pages();
    const RowSet rows = repeated(report.main.rows.value_or(RowSet()), report.recordCopies);
    FillLog log(report.design->name); // one for every pass: what it logs, it logs once
    if (strictMode() && !report.bindingFaults.isEmpty())
        log.fail(report.bindingFaults.first());
    QVariant total; // what the pages read as their count: unknown at first
    bool footersGrow = false; // known once a pass found a page footer grown
    for (int pass = 1;; ++pass) {
        DataWalk main(log, *report.design, rows);
        BandFormatter bands(log, report, data, main);
        // The rows are ordered before any page is made: what their keys read of a page is of none.
        const PageValues noPage{0, total};
        PageReads ordering;
        main.prepare(bands.scope(main, noPage, ordering));
        Paginator paginator(report, bands, main, total, footersGrow);
        paginator.run();
        const int count = paginator.pageCount();
        const bool readElsewhere = ordering.total || paginator.totalReadElsewhere();
        const bool settled = !readElsewhere && (!paginator.totalReadInFooters() || total == QVariant(double(count)));
        if (log.failure().isEmpty() && !settled && !readElsewhere) {
            // Only page footers read the count: the bodies stand, the footers are made again.
            paginator.remakeFooters();
        } else if (log.failure().isEmpty() && !settled && pass < kMaxPasses && total != QVariant(double(count))) {
            total = double(count);
            continue;
        }
        if (paginator.footerGrew() && log.failure().isEmpty()) {
            // A page footer grew where the body did not leave it the room: the same pass again with
            // every footer measured ahead (once at most: footers that grow are never found growing).
            footersGrow = true;
            --pass;
            continue;
        }
        if (!log.failure().isEmpty()) {
            *error = log.failure();
            return Pages();
        }
        return Pages{report.pageLayout, paginator.takePages()};
    }
}

} // namespace tallyhost::report::fill
