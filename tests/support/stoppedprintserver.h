#pragma once

// A print server that is not running, as a desk has one when CUPS is stopped: while an instance lives
// this process's print client is pointed at an address where nothing answers (no socket there, a
// socket nobody listens on, or a port nobody listens on), then back at the server it had.

#include <QByteArray>
#include <QTcpServer>
#include <QTemporaryDir>

#include <cups/cups.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tallyhost::test {

class StoppedPrintServer {
public:
    enum class Kind { NoSocket, RefusingSocket, RefusingPort };

    explicit StoppedPrintServer(Kind kind = Kind::NoSocket) : m_saved(cupsServer())
    {
        QByteArray address;
        switch (kind) {
        case Kind::NoSocket:
            address = m_dir.filePath(QStringLiteral("cups.sock")).toUtf8();
            break;
        case Kind::RefusingSocket: {
            // A server that ended leaves its socket file behind: a connection to it is refused.
            address = m_dir.filePath(QStringLiteral("stopped.sock")).toUtf8();
            const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un name{};
            name.sun_family = AF_UNIX;
            std::strncpy(name.sun_path, address.constData(), sizeof name.sun_path - 1);
            ::bind(descriptor, reinterpret_cast<const sockaddr *>(&name), sizeof name);
            ::close(descriptor);
            break;
        }
        case Kind::RefusingPort: {
            QTcpServer free;
            free.listen(QHostAddress::LocalHost, 0);
            address = "127.0.0.1:" + QByteArray::number(free.serverPort());
            break;
        }
        }
        cupsSetServer(address.constData());
    }
    ~StoppedPrintServer() { cupsSetServer(m_saved.constData()); }
    StoppedPrintServer(const StoppedPrintServer &) = delete;
    StoppedPrintServer &operator=(const StoppedPrintServer &) = delete;

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

} // namespace tallyhost::test
