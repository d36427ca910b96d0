#include "printing/dispatcher.h"

#include "core/jnode.h"
#include "core/koneksi.h"
#include "platform/apperror.h"
#include "platform/diaglog.h"
#include "platform/heap.h"
#include "platform/ini.h"
#include "platform/printer.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace tallyhost::dispatch {

namespace {

// Requests nest: one may be served while an earlier one waits in a modal box, so the failures of
// each live on a stack and a print function reports to the request that is innermost at that moment.
struct RequestState {
    QString path;
    QString selector;
    QStringList failures;
    const printing::PrintServerWait *prints = nullptr; // the request's jobs
    bool failedAfterPrinting = false; // a failure came once some of its jobs had printed
};

QList<RequestState *> &requestStack()
{
    static QList<RequestState *> stack;
    return stack;
}

class RequestScope {
public:
    explicit RequestScope(RequestState &state) : m_state(&state) { requestStack().append(m_state); }
    ~RequestScope() { requestStack().removeOne(m_state); }
    RequestScope(const RequestScope &) = delete;
    RequestScope &operator=(const RequestScope &) = delete;

private:
    RequestState *m_state;
};

QString describe(const std::exception &e)
{
    if (auto app = dynamic_cast<const AppError *>(&e))
        return app->description();
    return QString::fromUtf8(e.what());
}

void runStep(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &e) {
        reportFailure(e);
    } catch (...) {
        reportFailure(QStringLiteral("unexpected failure"));
    }
}

void record(const QString &clean)
{
    if (requestStack().isEmpty()) {
        diaglog::failure(QString(), QString(), clean);
        return;
    }
    RequestState *state = requestStack().last();
    if (state->prints && state->prints->jobsPrinted() > 0)
        state->failedAfterPrinting = true;
    diaglog::failure(state->path, state->selector, clean);
    if (!state->failures.contains(clean))
        state->failures << clean;
}

// A request that failed part way, after some of its jobs had printed, says how many printed in all,
// so the desk prints again only what is missing.
void notePrintedBeforeFailure(const RequestState &state)
{
    if (!state.failedAfterPrinting)
        return;
    const int printed = state.prints->jobsPrinted();
    record(printed == 1 ? QStringLiteral("1 job of this request printed")
                        : QStringLiteral("%1 jobs of this request printed").arg(printed));
}

} // namespace

QString CallArgs::operator[](int i) const
{
    if (i < 0 || i >= m_texts.size())
        throw AppError(AppError::InvalidArgument, QStringLiteral("the call has no argument at position %1").arg(i + 1));
    return m_texts.at(i);
}

std::optional<QList<NotationItem>> parseNotation(const QString &notation)
{
    static const QRegularExpression range(QStringLiteral("^p(\\d+)\\s+to\\s+p(\\d+)$"));
    static const QRegularExpression single(QStringLiteral("^p(\\d+)$"));
    QList<NotationItem> items;
    for (const QString &raw : notation.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString item = raw.trimmed();
        if (item == QLatin1String("copy")) {
            items.append(NotationItem{true, 0});
        } else if (auto m = range.match(item); m.hasMatch()) {
            const int from = m.captured(1).toInt(), to = m.captured(2).toInt();
            if (from > to)
                return std::nullopt;
            for (int i = from; i <= to; ++i)
                items.append(NotationItem{false, i});
        } else if (auto one = single.match(item); one.hasMatch()) {
            items.append(NotationItem{false, one.captured(1).toInt()});
        } else {
            return std::nullopt;
        }
    }
    return items;
}

bool isValidNotation(const QString &notation)
{
    return parseNotation(notation).has_value();
}

CallArgs gatherArgs(const DispatchQuery &query, const QString &notation)
{
    const std::optional<QList<NotationItem>> items = parseNotation(notation);
    if (!items)
        throw AppError(AppError::InvalidArgument, QStringLiteral("bad argument list \"%1\"").arg(notation));
    CallArgs args;
    for (const NotationItem &item : *items) {
        if (item.copyCount) {
            args.m_copies = query.copyCount();
            args.m_texts << QString();
        } else {
            args.m_texts << query.value(item.pair);
        }
    }
    return args;
}

Dispatcher::Dispatcher(DispatcherOptions options, QList<SelectorRow> rows)
    : m_options(std::move(options)), m_rows(std::move(rows))
{
    for (const SelectorRow &row : m_rows)
        for (const Call &call : row.calls)
            if (!isValidNotation(call.args))
                qFatal("dispatcher %s: bad argument list \"%s\" for %s", qPrintable(m_options.path),
                       qPrintable(call.args), qPrintable(row.selector));
}

QByteArray Dispatcher::dispatch(const QString &decodedQuery) const
{
    RequestState state{m_options.path, QString(), {}};
    RequestScope scope(state);
    const auto done = qScopeGuard(&heap::requestDone); // what a large print freed goes back soon after
    ini::ReadScope settings;             // each settings file is read once for the request
    Koneksi::ConnectionScope connection; // opens the shared connection when it is closed
    printing::PrintServerWait printServer; // the request's prints wait on the print server together
    state.prints = &printServer;

    if (decodedQuery.isEmpty())
        return QByteArray();

    const DispatchQuery query(decodedQuery, m_options.pairLimit);
    state.selector = query.selector();
    if (query.pairCount() < m_options.minimumPairs) {
        reportFailure(QStringLiteral("the request has fewer than %1 pairs").arg(m_options.minimumPairs));
        return QByteArray();
    }

    const SelectorRow *found = nullptr;
    for (const SelectorRow &row : m_rows) {
        if (row.selector == query.selector()) {
            found = &row;
            break;
        }
    }

    JNode reply;
    if (!found) {
        if (!m_options.replyOnUnknownSelector)
            return QByteArray();
        reply.setValue(QStringLiteral("Status"), QStringLiteral("Error"));
        return replyBytes(&reply);
    }

    bool buildReply = true;
    if (found->reopenConnection)
        runStep([] {
            if (!Koneksi::isOpen())
                Koneksi::OpenConnection();
        });
    if (found->custom) {
        runStep([&] { buildReply = found->custom(query); });
    } else {
        for (const Call &call : found->calls)
            runStep([&] { call.function(gatherArgs(query, call.args)); });
    }
    notePrintedBeforeFailure(state);
    if (!buildReply || (m_options.failureEmptiesReply && !state.failures.isEmpty()))
        return QByteArray();

    reply.setValue(QStringLiteral("Status"), found->statusOf ? found->statusOf(query) : found->status);
    if (!found->by.isEmpty())
        reply.setValue(QStringLiteral("by"), found->by);
    if (!state.failures.isEmpty())
        reply.setValue(QStringLiteral("Error"), state.failures.join(QStringLiteral("; ")));
    return replyBytes(&reply);
}

QStringList callOutsideRequest(const std::function<void()> &call)
{
    // A failure logs as one outside a request does: no path, no selector.
    RequestState state;
    RequestScope scope(state);
    ini::ReadScope settings;
    Koneksi::ConnectionScope connection;
    printing::PrintServerWait printServer;
    state.prints = &printServer;
    runStep(call);
    notePrintedBeforeFailure(state);
    return state.failures;
}

void notAvailable(const QString &printFunction)
{
    throw AppError(AppError::InvalidArgument,
                   QStringLiteral("the document %1 is not available yet").arg(printFunction));
}

void reportFailure(const QString &reason)
{
    record(diaglog::scrub(reason));
}

void noteTolerated(const QString &reason)
{
    const QString clean = diaglog::scrub(reason);
    const RequestState *state = requestStack().isEmpty() ? nullptr : requestStack().last();
    diaglog::failure(state ? state->path : QString(), state ? state->selector : QString(), clean);
}

void reportFailure(const std::exception &error)
{
    if (auto plain = dynamic_cast<const PlainError *>(&error))
        record(plain->description());
    else
        reportFailure(describe(error));
}

} // namespace tallyhost::dispatch
