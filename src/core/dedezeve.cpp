#include "core/dedezeve.h"

#include "core/diziclient.h"
#include "core/httputil.h"
#include "core/socketpoller.h"
#include "core/tcpstream.h"
#include "platform/apperror.h"
#include "platform/diaglog.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

#include <sys/socket.h>

namespace tallyhost {

namespace {

// "scheme://host[:port]" in lower case without the scheme's default port; empty when it is none.
QString normalOrigin(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A "\", an escape or a user part in the authority lets the reading here and a browser's differ on
    // which host is meant ("http://evil.example\@localhost" is evil.example to a browser). No browser
    // sends them in an origin, so such an authority is none.
    const qsizetype separator = trimmed.indexOf(QLatin1String("://"));
    if (separator >= 0) {
        const qsizetype start = separator + 3;
        qsizetype end = start;
        while (end < trimmed.size() && trimmed.at(end) != u'/' && trimmed.at(end) != u'?' && trimmed.at(end) != u'#')
            ++end;
        const QStringView authority = QStringView(trimmed).mid(start, end - start);
        if (authority.contains(u'\\') || authority.contains(u'%') || authority.contains(u'@'))
            return QString();
        // A host outside ASCII would be mapped to its international form, and a look-alike of an
        // allowed host could map onto it: browsers send that form themselves, so such a host is none.
        for (QChar c : authority)
            if (c.unicode() >= 0x80)
                return QString();
    }
    const QUrl url(trimmed);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return QString();
    const QString scheme = url.scheme().toLower();
    int port = url.port();
    if ((scheme == QLatin1String("http") && port == 80) || (scheme == QLatin1String("https") && port == 443))
        port = -1;
    QString host = url.host().toLower();
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return scheme + QStringLiteral("://") + host + (port < 0 ? QString() : QLatin1Char(':') + QString::number(port));
}

QString oneLine(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

int listenErrorNumber(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::AddressInUseError: return 10048;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketAddressNotAvailableError: return 10049;
    case QAbstractSocket::TemporaryError: return 10035;
    case QAbstractSocket::SocketResourceError: return 10055;
    default: return 10000 + 100 + int(error);
    }
}

// The error numbers of a failed accept, as the listening socket's errors have always been logged.
int acceptErrorNumber(int errnoValue)
{
    switch (errnoValue) {
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM: return listenErrorNumber(QAbstractSocket::SocketResourceError);
    case EACCES:
    case EPERM: return listenErrorNumber(QAbstractSocket::SocketAccessError);
    default: return listenErrorNumber(QAbstractSocket::UnknownSocketError);
    }
}

// Failures of one connection that accept() passes on; the listening socket is fine, so the next
// connection is taken as if nothing happened.
bool connectionGone(int errnoValue)
{
    switch (errnoValue) {
    case ECONNABORTED:
    case EPROTO:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETUNREACH: return true;
    default: return false;
    }
}

// At most this many connections wait for a slot; beyond them the system's listen queue holds the rest.
constexpr std::size_t MaxWaiting = 64;

} // namespace

ServerSettings ServerSettings::fromValues(const std::function<QString(const QString &key)> &read)
{
    ServerSettings s;
    auto text = [&](const char *key, QString &into) {
        const QString value = read(QLatin1String(key)).trimmed();
        if (!value.isEmpty())
            into = value;
    };
    auto number = [&](const char *key, int &into, int low, int high) {
        bool ok = false;
        const int value = read(QLatin1String(key)).trimmed().toInt(&ok);
        if (ok && value >= low && value <= high)
            into = value;
    };
    text("Listen", s.listen);
    number("Port", s.port, 0, 65535);
    // No origin holds a blank or a comma, so both separate: "http://a, http://b" is the list an
    // administrator means.
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QString origins = read(QStringLiteral("AllowedOrigins")).trimmed();
    if (!origins.isEmpty())
        s.allowedOrigins = origins.split(separators, Qt::SkipEmptyParts);
    text("AllowOrigin", s.accessControlAllowOrigin);
    text("PoweredBy", s.poweredBy);
    text("VDir", s.vdir);
    text("DefaultPage", s.defaultPage);
    number("MaxConnections", s.maxConnections, 1, 1000);
    number("IdleTimeout", s.idleTimeoutSeconds, 1, 24 * 3600);
    number("HeaderTimeout", s.headerTimeoutSeconds, 1, 24 * 3600);
    return s;
}

QStringList ServerSettings::notOrigins() const
{
    QStringList none;
    for (const QString &entry : allowedOrigins)
        if (entry != QLatin1String("*") && normalOrigin(entry).isEmpty())
            none << entry;
    return none;
}

struct Dedezeve::Private final : PollWatcher {
    Dedezeve *q;
    ServerSettings settings;
    QString vdirPath;
    QString serverHeader;
    QByteArray serverHeaderBytes;
    // The block up to the allowed origin, and the block of the last Origin answered with itself (as the
    // bytes that came): a page sends the same one with every request.
    QByteArray headerBeforeOrigin;
    QByteArray echoedOrigin, echoedBlock;
    QStringList allowed; // normalised; empty with "*"
    bool originCheck = true;
    // Decided once at listen time, and the last Host and Origin values found allowed (as the bytes that
    // came): a browser sends the same ones with every request.
    bool loopbackOnly = false;
    QByteArray allowedHost, allowedOrigin;
    // Listening is Qt's; accepting is ours, so that the peer's address comes from accept() itself: a
    // connection reset while it waited has none to ask for later.
    QTcpServer listener;
    quint64 acceptToken = 0; // the listening socket in the thread's SocketPoller
    bool accepting = false;
    std::deque<TcpStream *> waiting; // accepted, oldest first, not yet in a slot
    std::vector<std::unique_ptr<DiziClient>> pool;
    bool takeQueued = false;

    explicit Private(Dedezeve *owner) : q(owner) {}

    void descriptorReady(bool, bool, bool) override { acceptWaiting(); }

    void rebuild()
    {
        const QString beforeOrigin = QStringLiteral("Server:@lumens") + QStringLiteral("1") + QLatin1Char('.')
                                     + QStringLiteral("7") + QStringLiteral("\r\nX-Powered-By:") + oneLine(settings.poweredBy)
                                     + QStringLiteral("\r\nX-MESSAGE:Selamat menunaikan ibadah puasa")
                                     + QStringLiteral("\r\nAccess-Control-Allow-Origin: ");
        serverHeader = beforeOrigin + oneLine(settings.accessControlAllowOrigin);
        serverHeaderBytes = serverHeader.toUtf8();
        headerBeforeOrigin = beforeOrigin.toUtf8();
        echoedOrigin.clear();
        echoedBlock.clear();
        allowedOrigin.clear();
        const QStringList list =
            settings.allowedOrigins.isEmpty() ? QStringList{settings.accessControlAllowOrigin} : settings.allowedOrigins;
        allowed.clear();
        originCheck = !list.contains(QStringLiteral("*"));
        for (const QString &origin : list) {
            const QString normal = normalOrigin(origin);
            if (!normal.isEmpty())
                allowed.append(normal);
        }
    }

    DiziClient *newSlot()
    {
        const int index = int(pool.size());
        pool.push_back(std::make_unique<DiziClient>(*q, index));
        DiziClient *slot = pool.back().get();
        QObject::connect(slot, &DiziClient::freed, q, [this] {
            if (!waiting.empty())
                queueTake();
        });
        QObject::connect(slot, &DiziClient::awaitingRequest, q, [this] {
            if (!waiting.empty())
                queueTake();
        });
        return slot;
    }

    // A freed slot takes a waiting connection once the close that freed it has finished.
    void queueTake()
    {
        if (takeQueued)
            return;
        takeQueued = true;
        QMetaObject::invokeMethod(q, [this] {
            takeQueued = false;
            takePending();
        }, Qt::QueuedConnection);
    }

    void startAccepting()
    {
        listener.pauseAccepting(); // Qt's own accepting stays off
        loopbackOnly = listener.serverAddress().isLoopback();
        allowedHost.clear();
        accepting = true;
        acceptToken = SocketPoller::instance().add(int(listener.socketDescriptor()), this, true, false);
    }

    void stopAccepting()
    {
        if (acceptToken)
            SocketPoller::instance().remove(std::exchange(acceptToken, 0));
        accepting = false;
        listener.close();
        for (TcpStream *stream : std::exchange(waiting, {}))
            delete stream;
    }

    void updateAcceptor()
    {
        if (acceptToken && listener.isListening())
            SocketPoller::instance().update(acceptToken, accepting && waiting.size() < MaxWaiting, false);
    }

    void acceptWaiting()
    {
        for (int i = 0; i < 64 && waiting.size() < MaxWaiting; ++i) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            const int descriptor = ::accept4(int(listener.socketDescriptor()), reinterpret_cast<sockaddr *>(&peer),
                                             &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (descriptor < 0) {
                const int error = errno;
                if (error == EINTR || connectionGone(error))
                    continue;
                if (error == EAGAIN || error == EWOULDBLOCK)
                    break;
                acceptFailed(error);
                return;
            }
            waiting.push_back(new TcpStream(descriptor, reinterpret_cast<const sockaddr *>(&peer),
                                            TcpStream::Mode::AcceptedNonBlocking));
        }
        takePending();
    }

    // The listening socket failed: logged, and it listens no more until StartListening.
    void acceptFailed(int errnoValue)
    {
        DiziEvent event;
        event.EventType = DiziEvent::SocketError;
        event.EventSubtype = acceptErrorNumber(errnoValue);
        event.Text = QString::fromLocal8Bit(std::strerror(errnoValue));
        if (acceptToken)
            SocketPoller::instance().remove(std::exchange(acceptToken, 0));
        accepting = false;
        listener.close();
        q->RaiseLogEvent(event, -1);
    }

    // The lowest free slot, a new one while the pool is below its size, or else the slot that has
    // waited longest between requests, closed for the connection that waits.
    DiziClient *slotForWaiting()
    {
        for (auto &s : pool)
            if (!s->InUse())
                return s.get();
        if (int(pool.size()) < settings.maxConnections)
            return newSlot();
        DiziClient *oldest = nullptr;
        for (auto &s : pool)
            if (s->betweenRequests() && (!oldest || s->idleMs() > oldest->idleMs()))
                oldest = s.get();
        if (oldest)
            oldest->Shutdown();
        return oldest;
    }

    void takePending()
    {
        while (!waiting.empty()) {
            DiziClient *slot = slotForWaiting();
            if (!slot)
                break; // every slot has a request in progress: the connection waits for one to end
            TcpStream *stream = waiting.front();
            waiting.pop_front();
            slot->Accept(stream);
        }
        updateAcceptor();
    }
};

Dedezeve::Dedezeve(QObject *parent) : Dedezeve(ServerSettings(), parent) {}

Dedezeve::Dedezeve(const ServerSettings &settings, QObject *parent) : QObject(parent), d(std::make_unique<Private>(this))
{
    applySettings(settings);
    d->newSlot(); // slot 0 exists from the start
}

Dedezeve::~Dedezeve()
{
    d->stopAccepting();
    for (auto &slot : d->pool)
        slot->disconnect(this);
}

void Dedezeve::applySettings(const ServerSettings &settings)
{
    setMaxConnections(settings.maxConnections);
    if (settings.vdir != d->settings.vdir || d->vdirPath.isEmpty())
        setVDir(settings.vdir);
    const QString vdirPath = d->vdirPath;
    d->settings = settings;
    d->vdirPath = vdirPath;
    d->rebuild();
}

ServerSettings Dedezeve::settings() const { return d->settings; }

QString Dedezeve::DefaultPage() const { return d->settings.defaultPage; }
void Dedezeve::setDefaultPage(const QString &page) { d->settings.defaultPage = page; }
int Dedezeve::Port() const { return d->settings.port; }
void Dedezeve::setPort(int port) { d->settings.port = port; }
int Dedezeve::MaxConnections() const { return d->settings.maxConnections; }

void Dedezeve::setMaxConnections(int count)
{
    if (count < 1 || count > 1000)
        throw AppError(BadMaxConnections, QStringLiteral("MaxConnections must be 1 to 1000"));
    d->settings.maxConnections = count;
}

QString Dedezeve::ServerHeader() const { return d->serverHeader; }
int Dedezeve::State() const { return d->listener.isListening() ? 2 : 0; }
QString Dedezeve::VDir() const { return d->settings.vdir; }

void Dedezeve::setVDir(const QString &vdir)
{
    if (State() == 2)
        throw AppError(VDirWhileListening, QStringLiteral("Can't change VDir while listening"));
    d->settings.vdir = vdir;
    const QString absolute = vdir.isEmpty() ? QDir::currentPath() : ResolvePath(vdir);
    // Symbolic links are resolved once here, so containment is decided on real paths.
    const QString canonical = QFileInfo(absolute).canonicalFilePath();
    d->vdirPath = canonical.isEmpty() ? absolute : canonical;
}

QString Dedezeve::VDirPath() const { return d->vdirPath; }

quint16 Dedezeve::listeningPort() const
{
    return d->listener.isListening() ? d->listener.serverPort() : 0;
}

QString Dedezeve::EntityEncode(const QString &text) { return httputil::EntityEncode(text); }
QString Dedezeve::ExtensionToMIME(const QString &extension) { return httputil::ExtensionToMIME(extension); }

QString Dedezeve::ResolvePath(const QString &relativePath)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(relativePath));
}

QString Dedezeve::URLDecode(const QString &urlEncoded) { return httputil::URLDecode(urlEncoded); }
QDateTime Dedezeve::UTCDateTime(const QDateTime &dateTime) { return httputil::UTCDateTime(dateTime); }
QDateTime Dedezeve::UTCParseString(const QString &utcString) { return httputil::UTCParseString(utcString); }
QString Dedezeve::UTCString(const QDateTime &dateTime) { return httputil::UTCString(dateTime); }

void Dedezeve::StartListening(int port, const QString &adapterIP)
{
    if (port >= 0)
        d->settings.port = port;
    // The start is logged whatever follows, before any failure is raised; it is made once the bind has
    // been tried, so it carries the port actually listened on (the one the system chose for port 0).
    std::optional<AppError> failure;
    if (State() == 2) {
        failure.emplace(AlreadyListening, QStringLiteral("Already listening"));
    } else {
        const QString addressText = adapterIP.isEmpty() ? d->settings.listen : adapterIP;
        const QHostAddress address(addressText);
        if (address.isNull())
            failure.emplace(10049, QStringLiteral("Not an address to listen on: ") + addressText);
        else if (!d->listener.listen(address, quint16(d->settings.port)))
            failure.emplace(listenErrorNumber(d->listener.serverError()),
                            QStringLiteral("Cannot listen on %1:%2: %3")
                                .arg(addressText)
                                .arg(d->settings.port)
                                .arg(d->listener.errorString()));
    }
    DiziEvent started;
    started.EventType = DiziEvent::Service;
    started.EventSubtype = DiziEvent::ServiceStarted;
    started.IP = adapterIP;
    started.Port = d->listener.isListening() ? d->listener.serverPort() : d->settings.port;
    started.Text = QStringLiteral("Dedezeve service started");
    RaiseLogEvent(started, -1);
    if (failure)
        throw *failure;
    d->startAccepting();
}

void Dedezeve::StopListening()
{
    d->stopAccepting();
    for (auto &slot : d->pool)
        if (slot->InUse())
            slot->Shutdown();
    DiziEvent stopped;
    stopped.EventType = DiziEvent::Service;
    stopped.EventSubtype = DiziEvent::ServiceStopped;
    stopped.Text = QStringLiteral("Dedezeve service stopped");
    RaiseLogEvent(stopped, -1);
}

// A handler that throws must not end the event loop: the failure is logged and the request goes on
// with what the handler left (no status: "501 Not Implemented").
void Dedezeve::RaiseDynamicRequest(DynamicRequestArgs &request)
{
    try {
        emit DynamicRequest(request);
    } catch (const AppError &e) {
        diaglog::failure(request.URI, QString(), e.description());
    } catch (const std::exception &e) {
        diaglog::failure(request.URI, QString(), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        diaglog::failure(request.URI, QString(), QStringLiteral("unknown failure in the request handler"));
    }
}

void Dedezeve::RaiseLogEvent(const DiziEvent &event, int clientIndex)
{
    try {
        emit LogEvent(event, clientIndex);
    } catch (const std::exception &e) {
        diaglog::failure(QString(), QString(), QStringLiteral("log handler: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        diaglog::failure(QString(), QString(), QStringLiteral("log handler failed"));
    }
}

namespace {

bool asciiBytes(QByteArrayView bytes)
{
    for (char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

bool hostIsLoopback(QString host)
{
    host = host.trimmed();
    if (host.startsWith(QLatin1Char('['))) {
        const qsizetype close = host.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        const QString rest = host.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(':')))
            return false;
        host = host.mid(1, close - 1);
    } else {
        const qsizetype colon = host.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            host = host.left(colon);
    }
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool Dedezeve::hostAllowed(const RequestHeaders &headers) const
{
    if (!d->loopbackOnly)
        return true;
    bool found = false;
    const QByteArrayView raw = headers.rawValue(QLatin1StringView("HOST"), &found);
    if (!found)
        return true; // no Host at all: not a browser page
    if (!d->allowedHost.isNull() && raw == d->allowedHost)
        return true;
    if (!hostIsLoopback(headers.value(QLatin1StringView("HOST"))))
        return false;
    if (asciiBytes(raw)) // bytes outside ASCII may read otherwise in another request's header section
        d->allowedHost = raw.toByteArray();
    return true;
}

bool Dedezeve::originAllowed(const RequestHeaders &headers, QString *refusal) const
{
    if (!d->originCheck)
        return true;
    const auto refuse = [refusal](const QString &why) {
        if (refusal)
            *refusal = why;
        return false;
    };
    // Two would leave it to the last one which page asked, as two Host headers would which host.
    if (headers.count(QLatin1StringView("ORIGIN")) > 1)
        return refuse(QStringLiteral("two Origin headers"));
    QLatin1StringView name("ORIGIN");
    bool found = false;
    QByteArrayView raw = headers.rawValue(name, &found);
    const bool fromOrigin = found;
    if (!found) {
        name = QLatin1StringView("REFERER");
        raw = headers.rawValue(name, &found);
    }
    if (!found) {
        // A tool or a script sends neither header and no Fetch Metadata either. A browser always
        // says where a request comes from: one from a page of another site that hid its referrer (an
        // image, a frame, a form) is refused like that site's Origin would be.
        const QLatin1StringView siteKey("SEC-FETCH-SITE");
        if (!headers.contains(siteKey))
            return true;
        const QString site = headers.value(siteKey).trimmed();
        if (site.compare(QLatin1String("same-origin"), Qt::CaseInsensitive) == 0
            || site.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
            return true;
        return refuse(QStringLiteral("a request of Sec-Fetch-Site \"%1\" without Origin or Referer").arg(site.left(200)));
    }
    if (!d->allowedOrigin.isNull() && raw == d->allowedOrigin)
        return true;
    const QString origin = headers.value(name);
    // An Origin is plain ASCII as browsers send it; anything else is refused, never read as a host
    // it may look like (a Referer's host is held to that by normalOrigin).
    const bool plain = asciiBytes(raw);
    const QString normal = plain || !fromOrigin ? normalOrigin(origin) : QString();
    if (!normal.isEmpty() && d->allowed.contains(normal)) {
        if (plain)
            d->allowedOrigin = raw.toByteArray();
        return true;
    }
    return refuse(QStringLiteral("origin \"%1\" is not allowed").arg(origin.left(200)));
}

const QByteArray &Dedezeve::serverHeaderBytes(const RequestHeaders &headers) const
{
    // A request without Origin (a tool, an image, a page of the service's own) and one whose Origin is
    // refused or cannot be named get the fixed block, as every reply always had.
    const QLatin1StringView name("ORIGIN");
    bool found = false;
    const QByteArrayView raw = headers.rawValue(name, &found);
    if (!found || headers.count(name) != 1)
        return d->serverHeaderBytes;
    if (!d->echoedOrigin.isNull() && raw == d->echoedOrigin)
        return d->echoedBlock;
    if (!asciiBytes(raw))
        return d->serverHeaderBytes;
    // The origin as a browser writes it, so its comparison holds. A page of no origin ("null": a file,
    // a sandboxed frame) prints only where every origin may, and then reads its reply as any page does.
    QString origin = normalOrigin(QString::fromLatin1(raw));
    if (origin.isEmpty() && !d->originCheck && raw.trimmed() == "null")
        origin = QStringLiteral("null");
    if (origin.isEmpty() || (d->originCheck && !d->allowed.contains(origin)))
        return d->serverHeaderBytes;
    d->echoedOrigin = raw.toByteArray();
    d->echoedBlock = d->headerBeforeOrigin + origin.toLatin1() + "\r\nVary: Origin";
    return d->echoedBlock;
}

int Dedezeve::idleTimeoutMs() const { return d->settings.idleTimeoutSeconds * 1000; }
int Dedezeve::headerTimeoutMs() const { return d->settings.headerTimeoutSeconds * 1000; }

int Dedezeve::slotCount() const { return int(d->pool.size()); }

bool Dedezeve::slotInUse(int index) const
{
    return index >= 0 && index < int(d->pool.size()) && d->pool[size_t(index)]->InUse();
}

} // namespace tallyhost
