// The least an HTTP server can do for the benchmark's request: one thread, one epoll set, every request
// answered with the same bytes (the service's reply to "/printvb/query?cetak"), keep-alive unless the
// request says "Connection: close". bench/http/run.sh compares the service with it when nginx is not
// installed. Usage: reference_server PORT (0: any free one); prints "listening on PORT".
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The text starts with the three bytes of a UTF-8 byte order mark, which count towards
// Content-Length. sizeof also counts the closing zero, hence the "- 1" in reply(): 30 bytes are
// announced and sent.
const char body[] = "\xEF\xBB\xBF{\"Status\":\"Sukses Dicetak\"}";

std::string reply()
{
    std::string head = "HTTP/1.1 200 ok\r\nDate:Sat, 19 Dec 2026 08:00:00 GMT\r\nLast-Modified:Sat, 19 Dec 2026 08:00:00 GMT\r\n"
                       "Content-Type:application/json\r\nContent-Length:"
                       + std::to_string(sizeof body - 1)
                       + "\r\nAccept-Ranges:none\r\nServer:reference\r\nAllow: GET\r\n\r\n";
    return head + body;
}

// Bytes received from one client and not yet answered, kept between events because a request may
// arrive in pieces.
struct Connection {
    std::string in;
};

// The search begins at the first line end, so the request line is never taken for a header. Case
// is ignored, but the spacing must be exactly one blank after the colon.
bool closeAsked(const std::string &head)
{
    for (size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2))
        if (strncasecmp(head.c_str() + at + 2, "connection: close", 17) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: reference_server PORT\n");
        return 2;
    }
    // Built once before serving, so answering a request costs no formatting.
    const std::string answer = reply();
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Lets the server bind its port again while connections of an earlier run linger in TIME_WAIT.
    const int one = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(std::atoi(argv[1])));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(listener, 511) != 0) {
        std::perror("reference_server");
        return 1;
    }
    // With port 0 the kernel picks the port at bind, so the real number has to be read back before
    // it is printed.
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener;
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, listener, &event);
    std::unordered_map<int, Connection> connections;
    std::printf("listening on %u\n", unsigned(ntohs(address.sin_port)));
    // Standard output to a pipe or file is fully buffered, so without the flush a script waiting
    // for this line would not see it. The socket is already listening, so the reader may connect
    // at once.
    std::fflush(stdout);
    epoll_event events[256];
    char buffer[16384];
    for (;;) {
        const int n = ::epoll_wait(epoll, events, 256, -1);
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listener) {
                // Takes every waiting client in one go; the listener is non-blocking, so accept4
                // fails when the queue is empty and ends the loop.
                for (;;) {
                    const int c = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                    if (c < 0)
                        break;
                    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    epoll_event e{};
                    e.events = EPOLLIN;
                    e.data.fd = c;
                    ::epoll_ctl(epoll, EPOLL_CTL_ADD, c, &e);
                    // Creates the empty buffer for the new descriptor.
                    connections[c];
                }
                continue;
            }
            Connection &connection = connections[fd];
            bool close = false;
            // Empties the socket before any request is looked at. EAGAIN and EINTR leave the
            // connection open; end of stream or another error marks it for closing.
            for (;;) {
                const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                if (got > 0) {
                    connection.in.append(buffer, size_t(got));
                    continue;
                }
                if (got == 0 || (errno != EAGAIN && errno != EINTR))
                    close = true;
                break;
            }
            // Answers each complete head in the buffer, so two requests received together get two
            // replies, and a partial one stays for the next event. Only the head is removed, which
            // suits requests without a body. Nothing more is answered once close is set.
            for (size_t end; !close && (end = connection.in.find("\r\n\r\n")) != std::string::npos;) {
                const bool last = closeAsked(connection.in.substr(0, end));
                connection.in.erase(0, end + 4);
                // A request that asks for closing still gets its answer first, because the send is
                // evaluated before last.
                if (::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL) < 0 || last)
                    close = true;
            }
            if (close) {
                ::close(fd);
                // The kernel reuses descriptor numbers, so a buffer left here would put its old
                // bytes in front of a later client's request. The reference taken above is invalid
                // from here on.
                connections.erase(fd);
            }
        }
    }
}
