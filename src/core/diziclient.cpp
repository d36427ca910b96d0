#include "core/diziclient.h"

#include "core/dedezeve.h"
#include "core/httputil.h"
#include "platform/apperror.h"
#include "platform/diaglog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <cerrno>
#include <vector>

namespace tallyhost {

namespace {

constexpr qsizetype MaxHeaderSection = 64 * 1024;
constexpr qint64 MaxBody = 8 * 1024 * 1024;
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

// The error numbers the log has always carried for socket failures.
int socketErrorNumber(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::RemoteHostClosedError: return 10053;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::NetworkError: return 10050;
    case QAbstractSocket::TemporaryError: return 10035;
    default: return 10000 + int(error) + 100;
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

bool validContentLength(const QString &text, qint64 *length)
{
    const QString value = text.trimmed();
    if (value.isEmpty() || value.size() > 12)
        return false;
    for (QChar c : value)
        if (c < u'0' || c > u'9')
            return false;
    *length = value.toLongLong();
    return *length <= MaxBody;
}

QString remoteAddress(const QTcpSocket *socket)
{
    QHostAddress address = socket->peerAddress();
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        address = QHostAddress(v4);
    return address.toString();
}

} // namespace

struct DiziClient::Private {
    enum ParseState { RequestLineAwaited, HeaderAwaited, BodyAwaited, Busy };

    DiziClient *q;
    Dedezeve &server;
    int index;
    QTcpSocket *socket = nullptr;
    QTimer idle;
    quint64 generation = 0; // counts connections, so a reply never reaches a later one
    bool inUse = false;
    bool closeAfterSend = false;
    ParseState state = RequestLineAwaited;
    QByteArray receive;
    qsizetype scanned = 0; // how far receive has been searched for the end of the current line or section
    QByteArray requestLine;
    QString httpVersion;
    RequestHeaders headers;
    qint64 expectedBody = 0;
    QByteArray body;
    QByteArray response; // keeps its capacity between replies
    QString ip;
    int port = 0;
    // A closed socket is deleted only once no handler of this slot is on the stack: a modal wait
    // inside a handler may close the connection whose signal is still being delivered.
    int depth = 0;
    std::vector<QTcpSocket *> retired;
    struct Depth {
        Private *d;
        explicit Depth(Private *p) : d(p) { ++d->depth; }
        ~Depth()
        {
            if (--d->depth == 0)
                d->releaseRetired();
        }
    };
    void releaseRetired()
    {
        for (QTcpSocket *s : std::exchange(retired, {}))
            s->deleteLater();
    }
    // Reply in flight.
    std::unique_ptr<QFile> file;
    bool sending = false;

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
        idle.stop();
        if (socket) {
            QTcpSocket *s = socket;
            socket = nullptr;
            s->disconnect(q);
            if (s->state() != QAbstractSocket::UnconnectedState)
                s->disconnectFromHost();
            if (s->state() != QAbstractSocket::UnconnectedState)
                s->abort();
            retired.push_back(s);
            if (depth == 0)
                releaseRetired();
        }
        port = 0;
        file.reset();
        state = RequestLineAwaited;
        receive.clear();
        scanned = 0;
        response.resize(0);
        body.clear();
        headers.clear();
        sending = false;
        inUse = false;
        closeAfterSend = false;
        if (wasInUse)
            emit q->freed(index);
    }

    void send(const QByteArray &bytes)
    {
        sending = true;
        socket->write(bytes);
    }

    void restartIdle() { idle.start(server.idleTimeoutMs()); }

    // The receive side: take what arrived and advance the parse as far as it goes.
    void readAndParse()
    {
        if (!socket || sending || state == Busy)
            return;
        if (socket->bytesAvailable() > 0)
            receive.append(socket->readAll());
        parse();
    }

    void badLength(const QString &value)
    {
        DiziEvent event = newEvent(DiziEvent::Request);
        event.EventSubtype = DiziEvent::MalformedRequest;
        event.Method = QStringLiteral("ERROR");
        event.Text = QStringLiteral("Bad Content-Length header value: ") + value;
        server.RaiseLogEvent(event, index);
        closeRoutine();
    }

    void parse()
    {
        const quint64 gen = generation;
        while (inUse && gen == generation && !sending && state != Busy) {
            if (state == RequestLineAwaited) {
                qsizetype blank = 0; // empty lines before a request are skipped, all at once
                while (receive.size() - blank >= 2 && receive.at(blank) == '\r' && receive.at(blank + 1) == '\n')
                    blank += 2;
                if (blank) {
                    receive.remove(0, blank);
                    scanned = std::max<qsizetype>(0, scanned - blank);
                }
                const qsizetype at = receive.indexOf(CRLF, std::max<qsizetype>(0, scanned - 1));
                if (at < 0 || at > MaxHeaderSection) {
                    if (at > MaxHeaderSection || receive.size() > MaxHeaderSection)
                        badLength(QStringLiteral("(request line over 65536 bytes)"));
                    else
                        scanned = receive.size(); // a request sent a byte at a time is not searched again
                    return;
                }
                requestLine = receive.left(at);
                receive.remove(0, at + 2);
                scanned = 0;
                state = HeaderAwaited;
            }
            if (state == HeaderAwaited) {
                const qsizetype room = MaxHeaderSection - requestLine.size();
                QByteArray section;
                if (receive.startsWith(CRLF)) {
                    receive.remove(0, 2);
                } else {
                    const qsizetype at = receive.indexOf("\r\n\r\n", std::max<qsizetype>(0, scanned - 3));
                    if (at < 0 || at > room) {
                        if (at > room || receive.size() > room + 4)
                            badLength(QStringLiteral("(header section over 65536 bytes)"));
                        else
                            scanned = receive.size();
                        return;
                    }
                    section = receive.left(at);
                    receive.remove(0, at + 4);
                    scanned = 0;
                }
                parseHeaders(section);
                const auto length = headers.constFind(QStringLiteral("CONTENT-LENGTH"));
                expectedBody = 0;
                if (length != headers.constEnd() && length->hasValue) {
                    if (!validContentLength(length->value, &expectedBody)) {
                        badLength(length->value);
                        return;
                    }
                }
                state = BodyAwaited;
            }
            if (state == BodyAwaited) {
                if (receive.size() < expectedBody)
                    return;
                body = receive.left(expectedBody);
                receive.remove(0, expectedBody);
                state = Busy;
                idle.stop();
                processRequest();
            }
        }
    }

    void parseHeaders(const QByteArray &section)
    {
        headers.clear();
        if (section.isEmpty())
            return;
        const QString text = httputil::decodeText(section);
        qsizetype start = 0;
        while (start <= text.size()) {
            qsizetype end = text.indexOf(QLatin1String("\r\n"), start);
            if (end < 0)
                end = text.size();
            const QStringView line = QStringView(text).mid(start, end - start);
            start = end + 2;
            RequestHeader header;
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            QStringView name = colon < 0 ? line : line.left(colon);
            while (!name.isEmpty() && (name.back() == u' ' || name.back() == u'\t'))
                name.chop(1);
            header.name = name.toString();
            if (colon < 0) {
                header.hasValue = false;
            } else {
                QStringView value = line.mid(colon + 1);
                while (!value.isEmpty() && (value.front() == u' ' || value.front() == u'\t'))
                    value = value.mid(1);
                header.value = value.toString();
            }
            headers.insert(header.name.toUpper(), std::move(header));
        }
    }

    QString header(const char *upperName) const
    {
        const auto it = headers.constFind(QLatin1String(upperName));
        return it == headers.constEnd() ? QString() : it->value;
    }

    void appendHeadLines(const QString &statusLine)
    {
        response.resize(0);
        response += httpVersion.toLatin1();
        response += ' ';
        response += statusLine.toUtf8();
        response += CRLF;
        response += "Date:";
        response += httputil::UTCString(QDateTime::currentDateTimeUtc()).toLatin1();
        response += CRLF;
    }

    void appendServerBlock()
    {
        response += "Accept-Ranges:none\r\n";
        response += server.ServerHeader().toUtf8();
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

    void sendDynamic(const DynamicRequestArgs &r)
    {
        appendHeadLines(QString::number(r.RespStatus) + QLatin1Char(' ') + r.RespStatusText);
        if (!r.RespExtraHeaders.contains(QLatin1String("Last-Modified:"), Qt::CaseInsensitive)) {
            response += "Last-Modified:";
            response += httputil::UTCString(QDateTime::currentDateTimeUtc()).toLatin1();
            response += CRLF;
        }
        if (!r.RespMIME.isEmpty()) {
            response += "Content-Type:";
            response += r.RespMIME.toUtf8();
            response += CRLF;
        }
        response += "Content-Length:";
        response += QByteArray::number(r.RespBody.size());
        response += CRLF;
        appendServerBlock();
        if (!r.RespExtraHeaders.isEmpty()) {
            response += r.RespExtraHeaders.toUtf8();
            if (!r.RespExtraHeaders.endsWith(QLatin1String("\r\n")))
                response += CRLF;
        }
        response += CRLF;
        // Header and body leave in one write: one segment on the wire for a small reply.
        response += r.RespBody;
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

    void processRequest()
    {
        const QString line = httputil::decodeText(requestLine);
        DiziEvent event = newEvent(DiziEvent::Request);
        const qsizetype firstBlank = line.indexOf(QLatin1Char(' '));
        const qsizetype secondBlank = firstBlank < 0 ? -1 : line.indexOf(QLatin1Char(' '), firstBlank + 1);
        if (secondBlank < 0) {
            event.EventSubtype = DiziEvent::MalformedRequest;
            event.Method = QStringLiteral("ERROR");
            event.Text = QStringLiteral("Bad Request Line: ") + line;
            server.RaiseLogEvent(event, index);
            closeRoutine();
            return;
        }
        const quint64 gen = generation;
        const QString method = line.left(firstBlank).toUpper();
        QString target = line.mid(firstBlank + 1, secondBlank - firstBlank - 1);
        const auto connection = headers.constFind(QStringLiteral("CONNECTION"));
        if (connection != headers.constEnd() && connection->value.toUpper() == QLatin1String("CLOSE"))
            closeAfterSend = true;
        httpVersion = line.mid(secondBlank + 1).toUpper();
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
            diaglog::note(QStringLiteral("403 Forbidden: Host \"%1\" is not a loopback name").arg(header("HOST")));
            sendStatus(403, head);
        } else if ((get || head) && question < 0) {
            serveStatic(target, head, event);
        } else if (head) {
            sendStatus(501, true);
        } else if (get || post) {
            QString refused;
            if (!server.originAllowed(headers, &refused)) {
                diaglog::note(QStringLiteral("403 Forbidden: origin \"%1\" is not allowed").arg(refused));
                sendStatus(403, false);
            } else {
                DynamicRequestArgs request;
                request.Method = method;
                request.URI = post ? target : target.left(question);
                request.Params = post ? httputil::decodeText(body) : target.mid(question + 1);
                request.ReqHeaders = headers;
                request.ClientIndex = index;
                server.RaiseDynamicRequest(request);
                // A modal window inside the handler lets the peer go meanwhile; its reply is dropped.
                if (gen != generation) {
                    server.RaiseLogEvent(event, index);
                    return;
                }
                if (request.RespStatus != 0)
                    sendDynamic(request);
                else
                    sendStatus(501, false);
            }
        } else {
            event.EventSubtype = DiziEvent::MethodNotServed;
            closeRoutine();
        }
        body.clear();
        server.RaiseLogEvent(event, index);
        if (gen != generation)
            return;
        headers.clear();
        state = RequestLineAwaited;
        if (sending)
            restartIdle(); // a reader that stops reading is not waited for forever
    }

    // Everything handed to the socket has left: send the next piece, or finish the reply.
    void sendComplete()
    {
        if (!socket || socket->bytesToWrite() > 0)
            return;
        restartIdle();
        if (file) {
            const QByteArray chunk = file->read(ChunkSize);
            if (!chunk.isEmpty()) {
                socket->write(chunk);
                return;
            }
            file.reset();
        }
        if (!sending)
            return;
        sending = false;
        if (closeAfterSend) {
            closeRoutine();
            return;
        }
        // Text that arrived behind the request is parsed now, not at the next arrival.
        readAndParse();
    }

    void socketError(QAbstractSocket::SocketError error)
    {
        if (!socket)
            return;
        const int number = socketErrorNumber(error);
        if (number == 10053) {
            closeRoutine();
            return;
        }
        DiziEvent event = newEvent(number == 10035 ? DiziEvent::SocketWarning : DiziEvent::SocketError);
        event.EventSubtype = number;
        event.Text = socket->errorString();
        if (number != 10035)
            closeRoutine();
        server.RaiseLogEvent(event, index);
    }
};

DiziClient::DiziClient(Dedezeve &server, int index, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(this, server, index))
{
    d->idle.setSingleShot(true);
    connect(&d->idle, &QTimer::timeout, this, [this] {
        Private::Depth depth(d.get());
        d->closeRoutine();
    });
}

DiziClient::~DiziClient()
{
    if (d->socket)
        d->socket->disconnect(this);
}

int DiziClient::index() const { return d->index; }
bool DiziClient::InUse() const { return d->inUse; }

void DiziClient::Accept(QTcpSocket *socket)
{
    d->closeRoutine();
    d->inUse = true;
    d->socket = socket;
    socket->setParent(this);
    socket->setReadBufferSize(64 * 1024); // while a reply is sent, the peer is held back by TCP itself
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    d->ip = remoteAddress(socket);
    d->port = socket->peerPort();
    d->receive.clear();
    connect(socket, &QTcpSocket::readyRead, this, [this] {
        Private::Depth depth(d.get());
        d->readAndParse();
    });
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        Private::Depth depth(d.get());
        d->sendComplete();
    });
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        Private::Depth depth(d.get());
        d->closeRoutine();
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        Private::Depth depth(d.get());
        d->socketError(e);
    });
    d->restartIdle();
    if (socket->state() != QAbstractSocket::ConnectedState) { // the peer left while it waited for a slot
        d->closeRoutine();
        return;
    }
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, [this, gen = d->generation] {
            Private::Depth depth(d.get());
            if (gen == d->generation)
                d->readAndParse();
        }, Qt::QueuedConnection);
}

void DiziClient::Shutdown()
{
    d->closeRoutine();
}

} // namespace tallyhost
