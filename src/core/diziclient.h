#pragma once

#include <QObject>

#include <memory>

class QTcpSocket;

namespace tallyhost {

class Dedezeve;

// One connection slot of the server's pool: assembles requests from its socket, serves static files,
// hands dynamic requests to the server and writes the replies.
class DiziClient : public QObject {
    Q_OBJECT
public:
    DiziClient(Dedezeve &server, int index, QObject *parent = nullptr);
    ~DiziClient() override;

    int index() const;
    bool InUse() const;
    // Takes the connection; the slot owns the socket from now on.
    void Accept(QTcpSocket *socket);
    // Closes the connection at once, like the close routine.
    void Shutdown();

signals:
    // The slot is free again.
    void freed(int index);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost
