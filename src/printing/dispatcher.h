#pragma once

#include "printing/dispatchquery.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace tallyhost::dispatch {

// The arguments one call gathered, in the order its row names them; every one a text but the copy count.
class CallArgs {
public:
    QString operator[](int i) const { return m_texts.value(i); }
    qint16 copies() const { return m_copies; }
    int size() const { return int(m_texts.size()); }

private:
    friend CallArgs gatherArgs(const DispatchQuery &query, const QString &notation);
    QStringList m_texts;
    qint16 m_copies = 0;
};

using PrintFunction = std::function<void(const CallArgs &)>;

// One call of a row: its argument list in the tables' own notation ("p1, copy, p2 to p4", "p0 to p2,
// p5, p4"), where "copy" is the copy count made from p0, and the function it calls with them.
struct Call {
    QString args;
    PrintFunction function;
};

// A row that decides by the request which function it calls, and whether a reply is built at all.
using CustomStep = std::function<bool(const DispatchQuery &)>;

struct SelectorRow {
    SelectorRow(QString selector, QString status, bool by, QList<Call> calls, bool reopenConnection = false)
        : selector(std::move(selector)), status(std::move(status)), by(by), calls(std::move(calls)),
          reopenConnection(reopenConnection)
    {}
    // A selector that answers its status and calls nothing.
    SelectorRow(QString selector, QString status, bool by)
        : selector(std::move(selector)), status(std::move(status)), by(by)
    {}
    SelectorRow(QString selector, QString status, bool by, CustomStep custom)
        : selector(std::move(selector)), status(std::move(status)), by(by), custom(std::move(custom))
    {}

    QString selector;
    QString status;
    bool by = false;
    QList<Call> calls;              // each call is its own step: a failing one does not stop the next
    bool reopenConnection = false;  // test the connection again right before the call
    CustomStep custom;              // in place of calls; returns false when no reply is built
};

struct DispatcherOptions {
    QString path;                               // the request path, for the diagnostic log
    int pairLimit = 10;                         // pairs after these are not read
    QString byText = QStringLiteral("mo@lumen");
    bool replyOnUnknownSelector = true;         // "Status" "Error"; false: an empty body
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

// Print functions that handle their own failure (a message box, a silent end) still report it here,
// so the reply of the request being dispatched tells the client. Outside a dispatch it only logs.
void reportFailure(const QString &reason);
// The same with an error's description (an AppError's own, else its what()).
void reportFailure(const std::exception &error);

} // namespace tallyhost::dispatch
