#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct sockaddr;

namespace tallyhost {

// One accepted connection, read and written on its descriptor. Unlike QTcpSocket it keeps its sending
// side open when the peer's end of stream arrives: a client that shuts its sending side down after its
// request (as scripts and "nc -N" do) still reads the reply. Writes go straight to the descriptor while
// nothing is queued; the descriptor is watched through the thread's SocketPoller.
class TcpStream {
public:
    // Who is told what happens on the stream. A listener may close and dispose of the stream from
    // inside any of these.
    class Listener {
    public:
        // New bytes are there to take, or the peer's end of stream has arrived.
        virtual void streamReadable() = 0;
        // Everything queued has been handed to the system. Not told when write() could hand it all at once.
        virtual void streamWritten() = 0;
        // A failure of the connection; errnoValue is the system's number. The stream stays open until closed.
        virtual void streamFailed(int errnoValue, const QString &text) = 0;

    protected:
        ~Listener() = default;
    };

    // Takes the descriptor. The peer's address is the one accept() gave, when given: a connection reset
    // while it waited has none to ask for any more. A descriptor accepted non-blocking is taken as it
    // is; any other is made non-blocking.
    enum class Mode { AsGiven, AcceptedNonBlocking };
    explicit TcpStream(qintptr descriptor, const sockaddr *peer = nullptr, Mode mode = Mode::AsGiven);
    ~TcpStream();
    TcpStream(const TcpStream &) = delete;
    TcpStream &operator=(const TcpStream &) = delete;

    QString peerAddress() const; // an IPv4 address mapped into IPv6 as IPv4; empty when unknown
    quint16 peerPort() const;
    bool isOpen() const;

    // Starts watching the descriptor for the listener; nothing is read before.
    void start(Listener *listener);

    // At most this many bytes are read ahead; then the peer is held back by TCP until they are taken.
    void setReadLimit(qsizetype bytes);
    // Appends every byte read so far to `into`; into an empty array they move without a copy.
    void takeInto(QByteArray &into);
    qsizetype bytesAvailable() const;
    // The peer's end of stream has been read: nothing more will arrive.
    bool peerFinished() const;

    void write(const QByteArray &bytes);
    qsizetype bytesToWrite() const;

    // Closes at once; bytes not yet written are dropped. The listener is told nothing more.
    void close();
    // Closes the stream and deletes it, once no call of the stream's own is on the stack any more.
    void dispose();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost
