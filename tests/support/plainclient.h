#pragma once

// A client of the service on a loopback port made of plain sockets, outside any event loop: its
// request is ready at the server before the server's loop runs again, and its reply is read whenever
// the caller looks. Several of them sent one after another are all waiting when the server next
// looks.

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tallyhost::test {

class PlainClient {
public:
    // Connects (the connection is taken into the server's backlog) and sends the request at once.
    PlainClient(quint16 port, const QByteArray &request)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_sent = m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                 && ::send(m_fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size();
    }
    ~PlainClient()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PlainClient(const PlainClient &) = delete;
    PlainClient &operator=(const PlainClient &) = delete;

    // A GET of the target that asks the server to close the connection after its reply.
    static QByteArray get(const QByteArray &target)
    {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    }

    bool sent() const { return m_sent; }
    // Reads what has arrived; true once the server has closed the connection after its reply.
    bool finished()
    {
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n == 0)
                return true;
            if (n < 0)
                return false;
            m_reply.append(buffer, n);
        }
    }
    QByteArray reply() const { return m_reply; }
    QByteArray body() const { return m_reply.mid(m_reply.indexOf("\r\n\r\n") + 4); }

private:
    int m_fd = -1;
    bool m_sent = false;
    QByteArray m_reply;
};

} // namespace tallyhost::test
