#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QVarLengthArray>

namespace tallyhost {

// The header lines of one request, kept as the bytes that arrived. A name is looked up without regard
// to case (as its upper-cased text); of several headers of one name the last one counts. A value is the
// text after the ":" with the blanks before it removed, read as the whole header section reads: UTF-8
// when that is valid, else Windows-1252.
class RequestHeaders {
public:
    RequestHeaders() = default;
    RequestHeaders(const RequestHeaders &) = default;
    RequestHeaders(RequestHeaders &&) = default;
    RequestHeaders &operator=(const RequestHeaders &) = default;
    // Qt 6.4's QVarLengthArray, moved onto one that has grown beyond its built-in room, loses the
    // memory of that room; the fields go back to the built-in room before they are moved onto.
    RequestHeaders &operator=(RequestHeaders &&other) noexcept;

    bool contains(QLatin1StringView upperName) const { return find(upperName) >= 0; }
    // How many fields of the name arrived.
    qsizetype count(QLatin1StringView upperName) const;
    // The value of the header; empty when there is none or it has no ":".
    QString value(QLatin1StringView upperName) const;
    // The value as the bytes that arrived; found says whether the header is there at all.
    QByteArrayView rawValue(QLatin1StringView upperName, bool *found = nullptr) const;
    bool isEmpty() const { return m_fields.isEmpty(); }
    void clear();

private:
    friend class RequestParser;
    enum class Encoding : quint8 { Ascii, Utf8, Windows1252 };
    struct Field {
        qsizetype nameStart, nameLength, valueStart, valueLength;
        bool hasValue;
        bool asciiName;
    };
    qsizetype find(QLatin1StringView upperName) const;
    bool nameIs(const Field &field, QLatin1StringView upperName) const;
    QString text(qsizetype start, qsizetype length) const;

    QByteArray m_bytes; // shares the parser's buffer: no copy of what arrived
    QVarLengthArray<Field, 12> m_fields;
    Encoding m_encoding = Encoding::Ascii;
};

// A request line split into its three words.
struct RequestLine {
    QString method;  // upper-cased
    QString target;  // as received
    QString version; // upper-cased
    // False unless the line gives three words and the version reads "HTTP/<digit>.<digit>": the version
    // opens every status line of the connection, so nothing else may stand there.
    bool valid = false;

    static RequestLine parse(const QString &line);
    // The same for the line's bytes (read as the request line is: UTF-8 when valid, else
    // Windows-1252); a plain ASCII line is split without a detour through text.
    static RequestLine parse(QByteArrayView line);
};

// One request as it arrived on its connection. Its parts stay valid until the parser is asked for the
// next one.
struct ParsedRequest {
    QByteArray bytes; // shares the parser's buffer
    qsizetype lineStart = 0, lineLength = 0;
    RequestHeaders headers;
    qsizetype bodyStart = 0, bodyLength = 0;

    QByteArrayView requestLine() const { return QByteArrayView(bytes).sliced(lineStart, lineLength); }
    QByteArrayView body() const { return QByteArrayView(bytes).sliced(bodyStart, bodyLength); }
};

// Assembles the requests of one connection from the bytes that arrive on it, in place in one buffer. A
// line ends with LF, with or without a CR before it; the header section ends at the first empty line; a
// Content-Length gives the body. What no client sends (a CR inside a line, a folded header line, a second
// Host, Content-Length values that disagree) is refused as soon as it is seen, never waited on.
class RequestParser {
public:
    enum class Step {
        NeedMore,  // nothing complete yet
        Request,   // request() holds a complete request; the parser awaits the next one
        Malformed, // fault() holds the log text; nothing more is parsed until clear()
    };

    void append(const QByteArray &bytes);
    // The buffer bytes that arrive are to be appended to (TcpStream::takeInto).
    QByteArray &input();
    Step next();

    ParsedRequest &request() { return m_request; }
    const QString &fault() const { return m_fault; }

    // Nothing of a further request has arrived.
    bool empty() const { return m_state == State::RequestLine && m_buffer.size() == m_start; }
    // The current request's head has arrived whole; its body may still be awaited.
    bool headComplete() const { return m_state == State::Body; }
    void clear();

private:
    enum class State { RequestLine, Headers, Body, Failed };

    qsizetype lineEnd(qsizetype from) const;
    QByteArray lineFrom(qsizetype start) const;
    Step fail(const QString &text);
    Step takeRequestLine();
    Step takeHeaders();
    bool parseHeaders(qsizetype start, qsizetype end);
    void compact();

    // Offsets are into m_buffer. What lies before m_begin has been answered and is dropped when more
    // arrives; m_start is where parsing goes on.
    QByteArray m_buffer;
    qsizetype m_begin = 0;
    qsizetype m_start = 0;
    bool m_handedOut = false; // m_request is a request next() returned
    State m_state = State::RequestLine;
    qsizetype m_scanned = 0;   // how far m_buffer has been searched for the current line end
    qsizetype m_lineStart = 0; // start of the header line being looked at
    qint64 m_expectedBody = 0;
    ParsedRequest m_request;
    QString m_fault;
};

} // namespace tallyhost
