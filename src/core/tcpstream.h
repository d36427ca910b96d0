#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

struct sockaddr;

namespace tallyhost {

// One accepted connection, read and written on its descriptor. Unlike QTcpSocket it keeps its sending
// side open when the peer's end of stream arrives: a client that shuts its sending side down after its
// request (as scripts and "nc -N" do) still reads the reply. Writes go straight to the descriptor while
// nothing is queued.
class TcpStream : public QObject {
    Q_OBJECT
public:
    // Takes the descriptor. The peer's address is the one accept() gave, when given: a connection reset
    // while it waited has none to ask for any more.
    explicit TcpStream(qintptr descriptor, const sockaddr *peer = nullptr, QObject *parent = nullptr);
    ~TcpStream() override;

    QString peerAddress() const; // an IPv4 address mapped into IPv6 as IPv4; empty when unknown
    quint16 peerPort() const;
    bool isOpen() const;

    // Starts watching the descriptor; nothing is read before.
    void start();

    // At most this many bytes are read ahead; then the peer is held back by TCP until they are taken.
    void setReadLimit(qsizetype bytes);
    QByteArray readAll();
    qsizetype bytesAvailable() const;
    // The peer's end of stream has been read: nothing more will arrive.
    bool peerFinished() const;

    void write(const QByteArray &bytes);
    qsizetype bytesToWrite() const;

    // Closes at once; bytes not yet written are dropped.
    void close();

signals:
    void readyRead();
    void endOfStream();
    // Everything queued has been handed to the system. Not raised when write() could hand it all at once.
    void bytesWritten();
    // A failure of the connection; errnoValue is the system's number. The stream stays open until closed.
    void errorOccurred(int errnoValue, const QString &text);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost
