#pragma once

#include "platform/apperror.h"
#include "printing/dispatchquery.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace tallyhost::dispatch {

// The arguments one call gathered, in the order its row names them; every one a text but the copy
// count, which keeps its place in the order too (its text is empty).
class CallArgs {
public:
    CallArgs() = default;
    CallArgs(QStringList texts, qint16 copies) : m_texts(std::move(texts)), m_copies(copies) {}
    // Throws AppError for a position past the arguments: no such read ever gives an empty text.
    QString operator[](int i) const;
    qint16 copies() const { return m_copies; }
    int size() const { return int(m_texts.size()); }

private:
    friend CallArgs gatherArgs(const DispatchQuery &query, const QString &notation);
    QStringList m_texts;
    qint16 m_copies = 0;
};

// One item of a notation: the copy count (made from p0), or the value of pair `pair`.
struct NotationItem {
    bool copyCount = false;
    int pair = 0;
};
// The items of a notation in order ("p1, copy, p2 to p4" gives p1, copy, p2, p3, p4); nothing when it
// is not well formed.
std::optional<QList<NotationItem>> parseNotation(const QString &notation);

using PrintFunction = std::function<void(const CallArgs &)>;

// One call of a row: its argument list in the tables' own notation ("p1, copy, p2 to p4", "p0 to p2,
// p5, p4"), where "copy" is the copy count made from p0, and the function it calls with them.
struct Call {
    QString args = {};
    PrintFunction function = {};
};

// A row that decides by the request which function it calls, and whether a reply is built at all.
using CustomStep = std::function<bool(const DispatchQuery &)>;

struct SelectorRow {
    QString selector = {};
    QString status = {};
    QString by = {};                // the reply's "by" after "Status"; empty: none
    QList<Call> calls = {};         // each call is its own step: a failing one does not stop the next
    bool reopenConnection = false;  // test the connection again right before the call
    CustomStep custom = {};         // in place of calls; returns false when no reply is built
    // The status chosen by the request, in place of `status`, for a row whose documents answer apart.
    std::function<QString(const DispatchQuery &)> statusOf = {};
};

struct DispatcherOptions {
    QString path = {};                          // the request path, for the diagnostic log
    int pairLimit = 10;                         // pairs after these are not read
    bool replyOnUnknownSelector = true;         // "Status" "Error"; false: an empty body
    int minimumPairs = 0;                       // a query with fewer pairs ends with an empty body, before its selector is read
    bool failureEmptiesReply = false;           // a failure ends the request with an empty body (logged), in place of "Error"
};

// The frame every module's dispatcher follows: the connection opened for the request, the query cut
// into pairs, the selector matched exactly against the table in order, the row's calls made (each
// guarded on its own), the reply object built, turned into bytes, the connection released.
// Failures never change the reply's "Status"; they add a member "Error" with a short reason and
// go to the diagnostic log.
class Dispatcher {
public:
    Dispatcher(DispatcherOptions options, QList<SelectorRow> rows);

    QByteArray dispatch(const QString &decodedQuery) const;

    const QList<SelectorRow> &rows() const { return m_rows; }

private:
    DispatcherOptions m_options;
    QList<SelectorRow> m_rows;
};

// Gathers a call's arguments from the query in the tables' notation. Throws AppError when a pair the
// notation names is missing or has no "=", or the copy count does not fit: the call is then not made.
CallArgs gatherArgs(const DispatchQuery &query, const QString &notation);

// True when the notation is well formed (the tables are checked once, at construction).
bool isValidNotation(const QString &notation);

// Raised by a row whose document is not built in this service.
[[noreturn]] void notAvailable(const QString &printFunction);

// An error whose text is the service's own (a setting's name, a document's name), never a value from
// the database or the request: it reaches the reply and the log as written, quotes included.
class PlainError : public AppError {
public:
    using AppError::AppError;
};

// Makes one call as a window's own code makes it, outside any request: the connection opened for it
// as for a request and the call guarded like a row's, and what it reported (what it threw, what a
// document that handles its own failure reported) given back as well as logged. Empty when nothing
// failed.
QStringList callOutsideRequest(const std::function<void()> &call);

// Print functions that handle their own failure (a message box, a silent end) still report it here,
// so the reply of the request being dispatched tells the client. Outside a dispatch it only logs.
// Quoted fragments are removed first (they may be patient data).
void reportFailure(const QString &reason);
// The same with an error's description (an AppError's own, else its what()); a PlainError keeps its
// quotes.
void reportFailure(const std::exception &error);

// A malformed value a print met, tolerated and printed around: it goes to the diagnostic log with the
// request it belongs to, never into the reply, whose "Error" says a print failed. Quoted fragments
// are removed first.
void noteTolerated(const QString &reason);

} // namespace tallyhost::dispatch
