#include "core/tcpstream.h"

#include "core/socketpoller.h"

#include <QHostAddress>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tallyhost {

namespace {

QString errorText(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

// The text of a peer's address. Connections mostly come from one address (the workstation's own
// browser), so the text made last time is kept and shared.
QString addressText(const sockaddr *peer)
{
    static thread_local sockaddr_storage last{};
    static thread_local QString lastText;
    const size_t length = peer->sa_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    const auto sameHost = [&] {
        if (peer->sa_family != last.ss_family)
            return false;
        if (peer->sa_family == AF_INET)
            return reinterpret_cast<const sockaddr_in *>(peer)->sin_addr.s_addr
                   == reinterpret_cast<const sockaddr_in *>(&last)->sin_addr.s_addr;
        const auto *a = reinterpret_cast<const sockaddr_in6 *>(peer);
        const auto *b = reinterpret_cast<const sockaddr_in6 *>(&last);
        return std::memcmp(&a->sin6_addr, &b->sin6_addr, sizeof a->sin6_addr) == 0 && a->sin6_scope_id == b->sin6_scope_id;
    };
    if (!lastText.isNull() && sameHost())
        return lastText;
    QHostAddress address(peer);
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        address = QHostAddress(v4);
    std::memcpy(&last, peer, length);
    lastText = address.toString();
    return lastText;
}

} // namespace

struct TcpStream::Private final : PollWatcher {
    TcpStream *q;
    int fd;
    QString address;
    quint16 port = 0;
    quint64 token = 0;
    Listener *listener = nullptr;
    QByteArray in;
    qsizetype readLimit = 64 * 1024;
    QByteArray out;
    qsizetype outDone = 0; // bytes of out already handed to the system
    bool open = true;
    bool finished = false; // the peer's end of stream has been read
    bool readFailed = false;
    bool writeFailed = false;
    // Calls of the stream's own on the stack; a stream disposed of meanwhile is deleted once they end.
    int dispatching = 0;
    bool disposed = false;

    Private(TcpStream *owner, int descriptor) : q(owner), fd(descriptor) {}

    bool wantRead() const { return open && !finished && !readFailed && in.size() < readLimit; }
    bool wantWrite() const { return open && !writeFailed && outDone < out.size(); }

    void updateWatch()
    {
        if (token)
            SocketPoller::instance().update(token, wantRead(), wantWrite());
    }

    void descriptorReady(bool readable, bool writable, bool) override
    {
        ++dispatching;
        if (writable)
            this->writable();
        if (readable && open)
            this->readable();
        if (--dispatching == 0 && disposed)
            delete q; // deletes this too: nothing may follow
    }

    void readable()
    {
        bool got = false;
        bool ended = false;
        int error = 0;
        char chunk[16 * 1024];
        while (in.size() < readLimit) {
            const qsizetype want = std::min<qsizetype>(qsizetype(sizeof chunk), readLimit - in.size());
            const ssize_t n = ::recv(fd, chunk, size_t(want), 0);
            if (n > 0) {
                in.append(chunk, n);
                got = true;
                if (n < want)
                    break;
                continue;
            }
            if (n == 0) {
                ended = finished = true;
                break;
            }
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                error = errno;
                readFailed = true;
            }
            break;
        }
        updateWatch();
        if ((got || ended) && listener) {
            listener->streamReadable();
            if (!open)
                return;
        }
        if (error && listener)
            listener->streamFailed(error, errorText(error));
    }

    // Hands on as much of the bytes as the system takes now; -1 with errno set on a failure.
    qsizetype sendSome(const char *data, qsizetype size)
    {
        qsizetype done = 0;
        while (done < size) {
            const ssize_t n = ::send(fd, data + done, size_t(size - done), MSG_NOSIGNAL);
            if (n > 0) {
                done += n;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            return -1;
        }
        return done;
    }

    void writable()
    {
        const qsizetype sent = sendSome(out.constData() + outDone, out.size() - outDone);
        if (sent < 0) {
            const int error = errno;
            writeFailed = true;
            updateWatch();
            if (listener)
                listener->streamFailed(error, errorText(error));
            return;
        }
        outDone += sent;
        if (outDone < out.size())
            return;
        out.clear();
        outDone = 0;
        updateWatch();
        if (listener)
            listener->streamWritten();
    }
};

TcpStream::TcpStream(qintptr descriptor, const sockaddr *peer, Mode mode)
    : d(std::make_unique<Private>(this, int(descriptor)))
{
    if (mode != Mode::AcceptedNonBlocking) {
        const int flags = ::fcntl(d->fd, F_GETFL);
        if (flags >= 0 && !(flags & O_NONBLOCK))
            ::fcntl(d->fd, F_SETFL, flags | O_NONBLOCK);
    }
    sockaddr_storage stored{};
    if (!peer) {
        socklen_t length = sizeof stored;
        if (::getpeername(d->fd, reinterpret_cast<sockaddr *>(&stored), &length) == 0)
            peer = reinterpret_cast<const sockaddr *>(&stored);
    }
    if (peer && (peer->sa_family == AF_INET || peer->sa_family == AF_INET6)) {
        d->address = addressText(peer);
        d->port = peer->sa_family == AF_INET ? ntohs(reinterpret_cast<const sockaddr_in *>(peer)->sin_port)
                                             : ntohs(reinterpret_cast<const sockaddr_in6 *>(peer)->sin6_port);
    }
}

TcpStream::~TcpStream()
{
    close();
}

QString TcpStream::peerAddress() const { return d->address; }
quint16 TcpStream::peerPort() const { return d->port; }
bool TcpStream::isOpen() const { return d->open; }

void TcpStream::start(Listener *listener)
{
    if (!d->open || d->token)
        return;
    d->listener = listener;
    const int one = 1;
    ::setsockopt(d->fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one); // fails harmlessly on a local socket
    d->token = SocketPoller::instance().add(d->fd, d.get(), d->wantRead(), d->wantWrite());
}

void TcpStream::setReadLimit(qsizetype bytes)
{
    d->readLimit = std::max<qsizetype>(1, bytes);
    d->updateWatch();
}

void TcpStream::takeInto(QByteArray &into)
{
    if (d->in.isEmpty())
        return;
    const bool wasFull = !d->wantRead();
    if (into.isEmpty()) {
        into.swap(d->in); // each keeps the other's room, so reading on allocates nothing
        d->in.resize(0);
    } else {
        into.append(d->in);
        d->in.resize(0);
    }
    if (wasFull)
        d->updateWatch();
}

qsizetype TcpStream::bytesAvailable() const { return d->in.size(); }
bool TcpStream::peerFinished() const { return d->finished; }

void TcpStream::write(const QByteArray &bytes)
{
    if (!d->open || bytes.isEmpty())
        return;
    if (bytesToWrite() > 0) {
        d->out.append(bytes);
        return;
    }
    const qsizetype sent = d->sendSome(bytes.constData(), bytes.size());
    if (sent == bytes.size())
        return;
    // The rest waits for the descriptor to take it; a failure is reported from there too, never from
    // inside write(), whose caller is in the middle of a reply.
    d->out = bytes;
    d->outDone = std::max<qsizetype>(0, sent);
    d->updateWatch();
}

qsizetype TcpStream::bytesToWrite() const { return d->out.size() - d->outDone; }

void TcpStream::close()
{
    if (!d->open)
        return;
    d->open = false;
    d->listener = nullptr;
    if (d->token)
        SocketPoller::instance().forgetClosing(std::exchange(d->token, 0));
    // Unread bytes would make the system answer the close with a reset; a reply just sent is kept
    // safer when they are read away first.
    char scratch[4096];
    for (int i = 0; i < 16 && ::recv(d->fd, scratch, sizeof scratch, MSG_DONTWAIT) > 0; ++i) {
    }
    ::close(d->fd);
    d->in.clear();
    d->out.clear();
    d->outDone = 0;
}

void TcpStream::dispose()
{
    close();
    if (d->dispatching > 0)
        d->disposed = true;
    else
        delete this;
}

} // namespace tallyhost
