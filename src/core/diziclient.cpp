#include "core/diziclient.h"

#include "core/dedezeve.h"
#include "core/httputil.h"
#include "core/requestparser.h"
#include "core/tcpstream.h"
#include "platform/apperror.h"
#include "platform/diaglog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <vector>

namespace tallyhost {

namespace {

constexpr qint64 ChunkSize = 8192;
const QByteArray CRLF = QByteArrayLiteral("\r\n");

QString statusText(double status)
{
    if (status == 304) return QStringLiteral("304 Not Modified");
    if (status == 403) return QStringLiteral("403 Forbidden");
    if (status == 404) return QStringLiteral("404 Not Found");
    if (qFuzzyCompare(status, 500.13)) return QStringLiteral("500.13 Server busy");
    if (status == 501) return QStringLiteral("501 Not Implemented");
    return QStringLiteral("500 Internal Server Error");
}

// The error numbers the log has always carried for socket failures, from the system's.
int socketErrorNumber(int errnoValue)
{
    switch (errnoValue) {
    case ECONNRESET:
    case ECONNABORTED:
    case EPIPE:
    case ENOTCONN:
    case ESHUTDOWN: return 10053; // the peer went: closed without a log line
    case EACCES:
    case EPERM: return 10013;
    case ENOBUFS:
    case ENOMEM: return 10055;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case EAGAIN: return 10035;
    default: return 10050;
    }
}

// Inside root by whole path components.
bool insideFolder(const QString &path, const QString &root)
{
    if (path == root)
        return true;
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.startsWith(prefix);
}

} // namespace

struct DiziClient::Private final : TcpStream::Listener {
    DiziClient *q;
    Dedezeve &server;
    int index;
    TcpStream *stream = nullptr;
    // One timer for the two limits a connection has: its request head must arrive within the header
    // timeout, and it may wait without a complete request no longer than the idle timeout. It is
    // started only when a limit comes due before it would fire anyway; firing early, it waits on for
    // what is left. So a request costs no timer work at all.
    QTimer timer;
    QDeadlineTimer timerDue = QDeadlineTimer(QDeadlineTimer::Forever);
    QDeadlineTimer idleDeadline = QDeadlineTimer(QDeadlineTimer::Forever);
    QDeadlineTimer headDeadline = QDeadlineTimer(QDeadlineTimer::Forever);
    QElapsedTimer idleClock; // since the connection was taken or its last reply went
    quint64 generation = 0;  // counts connections, so a reply never reaches a later one
    bool inUse = false;
    bool closeAfterSend = false;
    bool busy = false;    // a request is being answered (its handler may wait in a modal window)
    bool sending = false; // a reply is on its way out
    bool firstRequest = true;
    RequestParser parser;
    QString httpVersion;
    RequestHeaders headers; // of the request being answered
    QByteArray response; // keeps its capacity between replies
    QString lastPath;    // of the last dynamic GET
    QString ip;
    int port = 0;
    // Reply in flight.
    std::unique_ptr<QFile> file;
    // The fixed parts of the last dynamic reply's header, kept as bytes: a handler answers with the
    // same status, type and extra lines nearly every time.
    struct DynamicHead {
        float status = -1;
        QString statusText, mime, extraHeaders;
        QByteArray serverBlock; // shares the server's bytes, so a block made again is told apart
        bool lastModified = false;
        QByteArray statusLine;  // " <status> <text>\r\nDate:"
        QByteArray beforeLength; // "\r\n[Content-Type:<mime>\r\n]Content-Length:"
        QByteArray afterLength;  // "\r\n" the server block, the extra lines, "\r\n"
    } dynamicHead;

    Private(DiziClient *owner, Dedezeve &srv, int idx) : q(owner), server(srv), index(idx) {}

    DiziEvent newEvent(int type) const
    {
        DiziEvent event;
        event.EventType = type;
        event.IP = ip;
        event.Port = port;
        return event;
    }

    void closeRoutine()
    {
        const bool wasInUse = inUse;
        ++generation;
        idleDeadline = QDeadlineTimer(QDeadlineTimer::Forever);
        headDeadline = QDeadlineTimer(QDeadlineTimer::Forever);
        if (stream)
            std::exchange(stream, nullptr)->dispose();
        port = 0;
        file.reset();
        parser.clear();
        response.resize(0);
        headers.clear();
        busy = false;
        sending = false;
        inUse = false;
        closeAfterSend = false;
        if (wasInUse)
            emit q->freed(index);
    }

    void armTimer()
    {
        const QDeadlineTimer next = std::min(idleDeadline, headDeadline);
        if (next.isForever() || (timer.isActive() && timerDue <= next))
            return;
        timer.start(int(std::max<qint64>(0, next.remainingTime())));
        timerDue = next;
    }

    void timeout()
    {
        timerDue = QDeadlineTimer(QDeadlineTimer::Forever);
        if (idleDeadline.hasExpired() || headDeadline.hasExpired())
            closeRoutine();
        else
            armTimer();
    }

    void send(const QByteArray &bytes)
    {
        sending = true;
        stream->write(bytes);
    }

    // A request head is timed from when its first byte is there to read, a connection's first one from
    // the connection; between requests, and while a body arrives, only the idle timeout runs.
    void timeHead()
    {
        const bool inHead = !parser.headComplete() && (firstRequest || !parser.empty());
        if (inHead == !headDeadline.isForever())
            return;
        headDeadline = inHead ? QDeadlineTimer(server.headerTimeoutMs()) : QDeadlineTimer(QDeadlineTimer::Forever);
        armTimer();
    }

    void malformed(const QString &text)
    {
        DiziEvent event = newEvent(DiziEvent::Request);
        event.EventSubtype = DiziEvent::MalformedRequest;
        event.Method = QStringLiteral("ERROR");
        event.Text = text;
        server.RaiseLogEvent(event, index);
        closeRoutine();
    }

    // Advances the parse as far as what arrived goes, answering each complete request in turn. A request
    // is never parsed while the one before it is answered.
    void parse()
    {
        const quint64 gen = generation;
        while (inUse && gen == generation && !sending && !busy) {
            const RequestParser::Step step = parser.next();
            if (step == RequestParser::Step::Malformed) {
                malformed(parser.fault());
                return;
            }
            if (step == RequestParser::Step::NeedMore) {
                if (stream->bytesAvailable() > 0) {
                    stream->takeInto(parser.input());
                    continue;
                }
                timeHead();
                // After the peer's end of stream a request not yet complete never will be.
                if (stream->peerFinished())
                    closeRoutine();
                return;
            }
            headDeadline = QDeadlineTimer(QDeadlineTimer::Forever);
            idleDeadline = QDeadlineTimer(QDeadlineTimer::Forever); // a request being answered waits for no one
            busy = true;
            processRequest(parser.request());
            if (gen != generation)
                return;
            busy = false;
            pump();
        }
    }

    // Hands the reply on for as long as the socket takes each piece whole; once everything has gone
    // the reply is finished. Otherwise the rest follows on bytesWritten.
    void pump()
    {
        while (sending && stream && stream->bytesToWrite() == 0) {
            if (file) {
                const QByteArray chunk = file->read(ChunkSize);
                if (!chunk.isEmpty()) {
                    stream->write(chunk);
                    continue;
                }
                file.reset();
            }
            finishReply();
        }
        if (sending) { // a reader that stops reading is not waited for forever
            idleDeadline.setRemainingTime(server.idleTimeoutMs());
            armTimer();
        }
    }

    void finishReply()
    {
        sending = false;
        if (closeAfterSend) {
            closeRoutine();
            return;
        }
        firstRequest = false;
        idleClock.restart();
        idleDeadline.setRemainingTime(server.idleTimeoutMs());
        headDeadline = QDeadlineTimer(QDeadlineTimer::Forever);
        armTimer();
        emit q->awaitingRequest(index);
    }

    void written()
    {
        if (!sending)
            return;
        pump();
        if (!sending && stream) // text that arrived behind the request is parsed now
            parse();
    }

    QString header(const char *upperName) const { return headers.value(QLatin1StringView(upperName)); }

    void appendHeadLines(const QString &statusLine)
    {
        response.resize(0);
        httputil::appendUtf8(response, httpVersion);
        response += ' ';
        httputil::appendUtf8(response, statusLine);
        response += CRLF;
        response += "Date:";
        response += httputil::currentHttpDate();
        response += CRLF;
    }

    void appendServerBlock()
    {
        response += "Accept-Ranges:none\r\n";
        response += server.serverHeaderBytes(headers);
        response += CRLF;
    }

    // A status page; 304 and every reply to HEAD carry the header lines alone. A 304 also leaves out the
    // page's Content-Type and Content-Length: a cache takes them over into the stored reply of the file,
    // whose type and length they are not.
    void sendStatus(double status, bool headOnly)
    {
        const QString text = statusText(status);
        const bool noBody = headOnly || status == 304;
        appendHeadLines(text);
        if (status != 304) {
            response += "Content-Type:text/html\r\nContent-Length:";
            response += QByteArray::number(text.size() + 35);
            response += CRLF;
        }
        appendServerBlock();
        response += CRLF;
        if (!noBody) {
            response += "<html><body><h1>";
            response += text.toUtf8();
            response += "</h1></body></html>";
        }
        send(response);
    }

    const DynamicHead &dynamicHeadFor(const DynamicRequestArgs &r)
    {
        DynamicHead &h = dynamicHead;
        // A handler answers with the same texts nearly every time, often the very same ones.
        const auto same = [](const QString &a, const QString &b) {
            return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
        };
        const QByteArray &block = server.serverHeaderBytes(headers);
        if (h.status == r.RespStatus && h.serverBlock.isSharedWith(block) && same(h.statusText, r.RespStatusText)
            && same(h.mime, r.RespMIME) && same(h.extraHeaders, r.RespExtraHeaders))
            return h;
        h.status = r.RespStatus;
        h.statusText = r.RespStatusText;
        h.mime = r.RespMIME;
        h.extraHeaders = r.RespExtraHeaders;
        h.serverBlock = block;
        h.lastModified = !r.RespExtraHeaders.contains(QLatin1String("Last-Modified:"), Qt::CaseInsensitive);
        h.statusLine = ' ' + (QString::number(r.RespStatus) + QLatin1Char(' ') + r.RespStatusText).toUtf8() + CRLF + "Date:";
        h.beforeLength = CRLF;
        if (!r.RespMIME.isEmpty())
            h.beforeLength += "Content-Type:" + r.RespMIME.toUtf8() + CRLF;
        h.beforeLength += "Content-Length:";
        h.afterLength = CRLF + "Accept-Ranges:none\r\n" + block + CRLF;
        if (!r.RespExtraHeaders.isEmpty()) {
            h.afterLength += r.RespExtraHeaders.toUtf8();
            if (!r.RespExtraHeaders.endsWith(QLatin1String("\r\n")))
                h.afterLength += CRLF;
        }
        h.afterLength += CRLF;
        return h;
    }

    void sendDynamic(const DynamicRequestArgs &r)
    {
        const DynamicHead &h = dynamicHeadFor(r);
        const QByteArrayView date = httputil::currentHttpDate();
        response.resize(0);
        {
            httputil::ByteWriter reply(response);
            reply.addUtf8(httpVersion);
            reply.add(h.statusLine);
            reply.add(date);
            if (h.lastModified) {
                reply.add("\r\nLast-Modified:");
                reply.add(date);
            }
            reply.add(h.beforeLength);
            reply.addNumber(r.RespBody.size());
            reply.add(h.afterLength);
            // Header and body leave in one write: one segment on the wire for a small reply.
            reply.add(r.RespBody);
        }
        send(response);
    }

    void sendFileHeader(const QFileInfo &info, const QString &path)
    {
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const QString type = httputil::ExtensionToMIME(dot < 0 ? path : path.mid(dot + 1));
        appendHeadLines(QStringLiteral("200 Ok"));
        response += "Last-Modified:";
        response += httputil::UTCString(info.lastModified()).toLatin1();
        response += "\r\nContent-Type:";
        response += type.toUtf8();
        response += "\r\nContent-Length:";
        response += QByteArray::number(info.size());
        response += CRLF;
        appendServerBlock();
        response += CRLF;
        send(response);
    }

    void serveStatic(const QString &target, bool head, DiziEvent &event)
    {
        QString path = target;
        if (path.endsWith(QLatin1Char('\\')))
            path += server.DefaultPage();
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString root = server.VDirPath();
        const QString lexical = QDir::cleanPath(root + path);
        if (!insideFolder(lexical, root)) {
            sendStatus(403, head);
            return;
        }
        const QFileInfo info(lexical);
        if (!info.exists()) {
            sendStatus(404, head);
            return;
        }
        if (!insideFolder(info.canonicalFilePath(), root)) {
            sendStatus(403, head);
            return;
        }
        if (!info.isFile()) { // a folder named without its closing "/", a device, a pipe
            sendStatus(404, head);
            return;
        }
        if (head) {
            sendFileHeader(info, path);
            return;
        }
        const QString since = header("IF-MODIFIED-SINCE");
        if (!since.isEmpty()) {
            QDateTime modified = info.lastModified().toUTC();
            modified.setTime(QTime(modified.time().hour(), modified.time().minute(), modified.time().second()));
            if (!(httputil::UTCParseString(since) < modified)) {
                sendStatus(304, false);
                return;
            }
        }
        auto opened = std::make_unique<QFile>(info.canonicalFilePath());
        errno = 0;
        if (!opened->open(QIODevice::ReadOnly)) {
            if (errno == EMFILE || errno == ENFILE) {
                // No descriptor free: logged as the static request it was, then as the shortage.
                server.RaiseLogEvent(event, index);
                event.EventSubtype = DiziEvent::NoFileFree;
                event.Text = QStringLiteral("Ran out of file numbers");
                sendStatus(500.13, false);
                return;
            }
            diaglog::failure(target, QString(), QStringLiteral("cannot open static file: ") + opened->errorString());
            sendStatus(500, false);
            return;
        }
        file = std::move(opened);
        sendFileHeader(info, path);
    }

    void processRequest(ParsedRequest &request)
    {
        const RequestLine words = RequestLine::parse(request.requestLine());
        headers = std::move(request.headers);
        if (!words.valid) {
            malformed(QStringLiteral("Bad Request Line: ") + httputil::decodeText(request.requestLine().toByteArray()));
            return;
        }
        DiziEvent event = newEvent(DiziEvent::Request);
        const quint64 gen = generation;
        const QString &method = words.method;
        QString target = words.target;
        if (headerIs("CONNECTION", "CLOSE"))
            closeAfterSend = true;
        httpVersion = words.version;
        event.Method = method;
        event.Text = target;
        event.HTTPVersion = httpVersion;
        target.replace(QLatin1Char('/'), QLatin1Char('\\'));
        const qsizetype question = target.indexOf(QLatin1Char('?'));

        const bool get = method == QLatin1String("GET");
        const bool head = method == QLatin1String("HEAD");
        const bool post = method == QLatin1String("POST");
        if (get || head || post) {
            event.EventSubtype = post ? DiziEvent::Post
                                 : (get && question >= 0) ? DiziEvent::DynamicGet
                                                          : DiziEvent::StaticRequest;
        }
        if ((get || head || post) && !server.hostAllowed(headers)) {
            diaglog::note(
                QStringLiteral("403 Forbidden: Host \"%1\" is not a loopback name").arg(header("HOST").left(200)));
            sendStatus(403, head);
        } else if ((get || head) && question < 0) {
            serveStatic(target, head, event);
        } else if (head) {
            sendStatus(501, true);
        } else if (get || post) {
            QString refusal;
            if (!server.originAllowed(headers, &refusal)) {
                diaglog::note(QStringLiteral("403 Forbidden: ") + refusal);
                sendStatus(403, false);
            } else {
                DynamicRequestArgs args;
                args.Method = method;
                if (post) {
                    args.URI = target;
                } else {
                    // A connection asks for the same path nearly every time: its text is kept.
                    if (QStringView(target).left(question) != lastPath)
                        lastPath = target.left(question);
                    args.URI = lastPath;
                }
                args.Params = post ? httputil::decodeText(request.body().toByteArray()) : target.mid(question + 1);
                args.ReqHeaders = headers;
                args.ClientIndex = index;
                server.RaiseDynamicRequest(args);
                // A modal window inside the handler lets the peer go meanwhile; its reply is dropped.
                if (gen != generation) {
                    server.RaiseLogEvent(event, index);
                    return;
                }
                if (args.RespStatus != 0)
                    sendDynamic(args);
                else
                    sendStatus(501, false);
            }
        } else {
            event.EventSubtype = DiziEvent::MethodNotServed;
            closeRoutine();
        }
        server.RaiseLogEvent(event, index);
        if (gen != generation)
            return;
        headers.clear();
    }

    // A header's value is the word, whatever its case.
    bool headerIs(const char *upperName, const char *upperWord) const
    {
        bool found = false;
        const QByteArrayView raw = headers.rawValue(QLatin1StringView(upperName), &found);
        if (!found)
            return false;
        const QLatin1StringView word(upperWord);
        for (char c : raw)
            if (uchar(c) >= 0x80)
                return header(upperName).toUpper() == word; // as text: letters outside ASCII may upper-case into it
        if (raw.size() != word.size())
            return false;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            if ((c >= 'a' && c <= 'z' ? char(c - 32) : c) != word.at(i).toLatin1())
                return false;
        }
        return true;
    }

    void streamReadable() override { parse(); }
    void streamWritten() override { written(); }
    void streamFailed(int errnoValue, const QString &text) override { socketError(errnoValue, text); }

    void socketError(int errnoValue, const QString &text)
    {
        if (!stream)
            return;
        const int number = socketErrorNumber(errnoValue);
        if (number == 10053) {
            closeRoutine();
            return;
        }
        DiziEvent event = newEvent(number == 10035 ? DiziEvent::SocketWarning : DiziEvent::SocketError);
        event.EventSubtype = number;
        event.Text = text;
        if (number != 10035)
            closeRoutine();
        server.RaiseLogEvent(event, index);
    }
};

DiziClient::DiziClient(Dedezeve &server, int index, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(this, server, index))
{
    d->timer.setSingleShot(true);
    connect(&d->timer, &QTimer::timeout, this, [this] { d->timeout(); });
}

DiziClient::~DiziClient()
{
    if (d->stream)
        std::exchange(d->stream, nullptr)->dispose();
}

int DiziClient::index() const { return d->index; }
bool DiziClient::InUse() const { return d->inUse; }

bool DiziClient::betweenRequests() const
{
    return d->inUse && !d->busy && !d->sending && !d->parser.headComplete();
}

qint64 DiziClient::idleMs() const { return d->idleClock.isValid() ? d->idleClock.elapsed() : 0; }

void DiziClient::Accept(TcpStream *stream)
{
    d->closeRoutine();
    d->inUse = true;
    d->firstRequest = true;
    d->stream = stream;
    stream->setReadLimit(64 * 1024); // while a request is answered, the peer is held back by TCP itself
    d->ip = stream->peerAddress();
    d->port = stream->peerPort();
    d->idleClock.start();
    d->idleDeadline.setRemainingTime(d->server.idleTimeoutMs());
    d->headDeadline.setRemainingTime(d->server.headerTimeoutMs());
    d->armTimer();
    stream->start(d.get());
}

void DiziClient::Shutdown()
{
    d->closeRoutine();
}

} // namespace tallyhost
