#pragma once

#include <QObject>

#include <memory>

namespace tallyhost {

class Dedezeve;
class TcpStream;

// One connection slot of the server's pool: assembles requests from its socket, serves static files,
// hands dynamic requests to the server and writes the replies.
class DiziClient : public QObject {
    Q_OBJECT
public:
    DiziClient(Dedezeve &server, int index, QObject *parent = nullptr);
    ~DiziClient() override;

    int index() const;
    bool InUse() const;
    // Holding a connection that has no request in progress: none being answered, none whose head has
    // arrived whole. Such a slot may be closed for a connection that waits.
    bool betweenRequests() const;
    // How long the connection has waited since it was taken or its last reply went.
    qint64 idleMs() const;
    // Takes the connection; the slot owns the stream from now on.
    void Accept(TcpStream *stream);
    // Closes the connection at once, like the close routine.
    void Shutdown();

signals:
    // The slot is free again.
    void freed(int index);
    // A reply has gone and the connection waits for its next request.
    void awaitingRequest(int index);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost
