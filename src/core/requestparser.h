#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace tallyhost {

// One request header: the name as sent (trailing blanks removed) and its value (leading blanks removed).
struct RequestHeader {
    QString name;
    QString value;
    bool hasValue = true; // false for a header line without ":"
};
// Keyed by the upper-cased name; a later header of the same name replaced an earlier one.
using RequestHeaders = QHash<QString, RequestHeader>;

// A request line split into its three words.
struct RequestLine {
    QString method;  // upper-cased
    QString target;  // as received
    QString version; // upper-cased
    // False unless the line gives three words and the version reads "HTTP/<digit>.<digit>": the version
    // opens every status line of the connection, so nothing else may stand there.
    bool valid = false;

    static RequestLine parse(const QString &line);
};

// One request as it arrived on its connection.
struct ParsedRequest {
    QByteArray requestLine;
    RequestHeaders headers;
    QByteArray body;
};

// Assembles the requests of one connection from the bytes that arrive on it. A line ends with LF, with
// or without a CR before it; the header section ends at the first empty line; a Content-Length gives the
// body. What no client sends (a CR inside a line, a folded header line, a second Host, Content-Length
// values that disagree) is refused as soon as it is seen, never waited on.
class RequestParser {
public:
    enum class Step {
        NeedMore,  // nothing complete yet
        Request,   // request() holds a complete request; the parser awaits the next one
        Malformed, // fault() holds the log text; nothing more is parsed until clear()
    };

    void append(const QByteArray &bytes);
    Step next();

    ParsedRequest &request() { return m_request; }
    const QString &fault() const { return m_fault; }

    // Nothing of a further request has arrived.
    bool empty() const { return m_state == State::RequestLine && m_buffer.isEmpty(); }
    // The current request's head has arrived whole; its body may still be awaited.
    bool headComplete() const { return m_state == State::Body; }
    void clear();

private:
    enum class State { RequestLine, Headers, Body, Failed };

    qsizetype lineEnd(qsizetype from) const;
    Step fail(const QString &text);
    Step takeRequestLine();
    Step takeHeaders();
    bool parseHeaders(const QByteArray &section);

    QByteArray m_buffer;
    State m_state = State::RequestLine;
    qsizetype m_scanned = 0;   // how far m_buffer has been searched for the current line end
    qsizetype m_lineStart = 0; // start of the header line being looked at
    qint64 m_expectedBody = 0;
    ParsedRequest m_request;
    QString m_fault;
};

} // namespace tallyhost
