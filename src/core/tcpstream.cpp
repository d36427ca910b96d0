#include "core/tcpstream.h"

#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>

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

} // namespace

struct TcpStream::Private {
    TcpStream *q;
    int fd;
    QString address;
    quint16 port = 0;
    std::unique_ptr<QSocketNotifier> reader;
    std::unique_ptr<QSocketNotifier> writer;
    QByteArray in;
    qsizetype readLimit = 64 * 1024;
    QByteArray out;
    qsizetype outDone = 0; // bytes of out already handed to the system
    bool open = true;
    bool finished = false; // the peer's end of stream has been read
    bool readFailed = false;

    Private(TcpStream *owner, int descriptor) : q(owner), fd(descriptor) {}

    void updateReader()
    {
        if (reader)
            reader->setEnabled(open && !finished && !readFailed && in.size() < readLimit);
    }

    void readable()
    {
        bool got = false;
        bool ended = false;
        int error = 0;
        while (in.size() < readLimit) {
            const qsizetype old = in.size();
            const qsizetype want = std::min<qsizetype>(16 * 1024, readLimit - old);
            in.resize(old + want);
            const ssize_t n = ::recv(fd, in.data() + old, size_t(want), 0);
            if (n > 0) {
                in.resize(old + n);
                got = true;
                if (n < want)
                    break;
                continue;
            }
            in.resize(old);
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
        updateReader();
        const QPointer<TcpStream> alive(q);
        if (got) {
            emit q->readyRead();
            if (!alive || !open)
                return;
        }
        if (ended) {
            emit q->endOfStream();
            if (!alive || !open)
                return;
        }
        if (error)
            emit q->errorOccurred(error, errorText(error));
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
            writer->setEnabled(false);
            emit q->errorOccurred(error, errorText(error));
            return;
        }
        outDone += sent;
        if (outDone < out.size())
            return;
        out.clear();
        outDone = 0;
        writer->setEnabled(false);
        emit q->bytesWritten();
    }
};

TcpStream::TcpStream(qintptr descriptor, const sockaddr *peer, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(this, int(descriptor)))
{
    const int flags = ::fcntl(d->fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(d->fd, F_SETFL, flags | O_NONBLOCK);
    sockaddr_storage stored{};
    if (!peer) {
        socklen_t length = sizeof stored;
        if (::getpeername(d->fd, reinterpret_cast<sockaddr *>(&stored), &length) == 0)
            peer = reinterpret_cast<const sockaddr *>(&stored);
    }
    if (peer && (peer->sa_family == AF_INET || peer->sa_family == AF_INET6)) {
        QHostAddress address(peer);
        bool mapped = false;
        const quint32 v4 = address.toIPv4Address(&mapped);
        if (mapped)
            address = QHostAddress(v4);
        d->address = address.toString();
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

void TcpStream::start()
{
    if (!d->open || d->reader)
        return;
    const int one = 1;
    ::setsockopt(d->fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one); // fails harmlessly on a local socket
    d->reader = std::make_unique<QSocketNotifier>(d->fd, QSocketNotifier::Read);
    d->writer = std::make_unique<QSocketNotifier>(d->fd, QSocketNotifier::Write);
    d->writer->setEnabled(d->outDone < d->out.size());
    connect(d->reader.get(), &QSocketNotifier::activated, this, [this] { d->readable(); });
    connect(d->writer.get(), &QSocketNotifier::activated, this, [this] { d->writable(); });
    d->updateReader();
}

void TcpStream::setReadLimit(qsizetype bytes)
{
    d->readLimit = std::max<qsizetype>(1, bytes);
    d->updateReader();
}

QByteArray TcpStream::readAll()
{
    QByteArray bytes = std::exchange(d->in, QByteArray());
    d->updateReader();
    return bytes;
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
    if (d->writer)
        d->writer->setEnabled(true);
}

qsizetype TcpStream::bytesToWrite() const { return d->out.size() - d->outDone; }

void TcpStream::close()
{
    if (!d->open)
        return;
    d->open = false;
    if (d->reader)
        d->reader->setEnabled(false);
    if (d->writer)
        d->writer->setEnabled(false);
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

} // namespace tallyhost
