// Load of one new connection per request: CONNECTIONS connections at a time, each connects, sends one
// GET with "Connection: close", reads the reply to its last byte (by its Content-Length), closes and
// starts over. wrk cannot do this fairly: it closes only when the reply says "Connection: close", so a
// server that just closes after its reply costs it a failed request each time. Prints
// "requests N seconds S rps R p99_us P errors E". Loopback only.
// Usage: connection_client PORT PATH CONNECTIONS SECONDS
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// One slot stands for one concurrent connection, and its index in the vector is what epoll hands
// back with each event. An fd of -1 marks the slot idle; the main loop ends once every slot is
// idle.
struct Slot {
    int fd = -1;
    Clock::time_point started;
    std::string in;
    bool sent = false;
};

// Starts looking after the first newline, so the status line is skipped, and compares names
// without regard to case. strtol passes over leading blanks, so "Content-Length:30" and
// "content-length: 30" both give 30. Without such a header the result is -1, which the caller also
// uses for a head that is still incomplete.
long contentLength(const std::string &head)
{
    for (size_t at = 0; (at = head.find('\n', at)) != std::string::npos;) {
        ++at;
        if (strncasecmp(head.c_str() + at, "content-length:", 15) == 0)
            return std::strtol(head.c_str() + at + 15, nullptr, 10);
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: connection_client PORT PATH CONNECTIONS SECONDS\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const std::string request = std::string("GET ") + argv[2] + " HTTP/1.1\r\nHost: 127.0.0.1:" + argv[1]
                                + "\r\nConnection: close\r\n\r\n";
    // Text that is not a number gives 0 from atoi, which is raised to 1, so at least one slot
    // exists.
    const int count = std::max(1, std::atoi(argv[3]));
    const double seconds = std::atof(argv[4]);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    // The vector keeps its size from here on; the references to slots held across open and finish
    // depend on that.
    std::vector<Slot> slots(static_cast<size_t>(count));
    std::vector<double> latencies;
    // Room for 1,048,576 samples up front, so that up to that many requests the vector does not
    // reallocate during the measurement.
    latencies.reserve(1 << 20);
    long errors = 0;
    const Clock::time_point begin = Clock::now();
    const Clock::time_point end = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));

    // Puts a fresh socket into slot i, clearing what the previous connection left. If connect
    // fails at once, the error is counted and the slot stays idle for the rest of the run.
    const auto open = [&](size_t i) {
        Slot &s = slots[i];
        s.in.clear();
        s.sent = false;
        s.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(s.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Taken before connect, so the latency includes the TCP handshake as well as the request
        // and its reply.
        s.started = Clock::now();
        // A non-blocking connect normally returns EINPROGRESS; its outcome arrives later as an
        // epoll event.
        if (::connect(s.fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0 && errno != EINPROGRESS) {
            ++errors;
            ::close(s.fd);
            s.fd = -1;
            return;
        }
        epoll_event e{};
        e.events = EPOLLOUT | EPOLLIN;
        e.data.u64 = i;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, s.fd, &e);
    };
    // Ends the connection of slot i, then opens the next one if time is left. After it returns,
    // the slot may already hold a new socket, so callers must not go on handling the old event.
    // Closing the descriptor also takes it out of the epoll set. Connections still under way at
    // the end time are completed and counted, but not replaced.
    const auto finish = [&](size_t i, bool ok) {
        Slot &s = slots[i];
        if (ok)
            latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - s.started).count());
        else
            ++errors;
        ::close(s.fd);
        s.fd = -1;
        if (Clock::now() < end)
            open(i);
    };

    for (size_t i = 0; i < slots.size(); ++i)
        open(i);
    epoll_event events[256];
    char buffer[16384];
    for (;;) {
        bool any = false;
        for (const Slot &s : slots)
            any = any || s.fd >= 0;
        if (!any)
            break;
        // The timeout only sends the loop round again. A result of 0 or -1 skips the event loop
        // below.
        const int n = ::epoll_wait(epoll, events, 256, 100);
        for (int k = 0; k < n; ++k) {
            const size_t i = events[k].data.u64;
            Slot &s = slots[i];
            if (s.fd < 0)
                continue;
            // The first writable event means the connect has ended, well or badly; a failed
            // connect shows up as a failing send. The request must go out in a single call, and a
            // short write counts as an error. MSG_NOSIGNAL keeps a reset connection from killing
            // the process with SIGPIPE.
            if (!s.sent && (events[k].events & EPOLLOUT)) {
                if (::send(s.fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
                    finish(i, false);
                    continue;
                }
                s.sent = true;
                epoll_event e{};
                // Epoll is level-triggered here, so a socket still watched for EPOLLOUT would wake
                // the loop continually while the reply is awaited.
                e.events = EPOLLIN;
                e.data.u64 = i;
                ::epoll_ctl(epoll, EPOLL_CTL_MOD, s.fd, &e);
            }
            if (!(events[k].events & (EPOLLIN | EPOLLHUP | EPOLLERR)))
                continue;
            bool closed = false;
            // Reads until the socket is empty. EINTR also leaves the loop, since epoll reports the
            // remaining bytes again; 0 or another error means the connection is over.
            for (;;) {
                const ssize_t got = ::recv(s.fd, buffer, sizeof buffer, 0);
                if (got > 0) {
                    s.in.append(buffer, size_t(got));
                    continue;
                }
                if (got == 0 || (errno != EAGAIN && errno != EINTR))
                    closed = true;
                break;
            }
            const size_t head = s.in.find("\r\n\r\n");
            const long length = head == std::string::npos ? -1 : contentLength(s.in.substr(0, head));
            // Completeness is tested before closed, so a reply that arrives together with the
            // server's close still counts as a success. With the blank line found at 200 and a
            // length of 30, the reply is whole at 200 + 4 + 30 = 234 bytes. A reply without a
            // length ends as an error when the peer closes.
            if (length >= 0 && s.in.size() >= head + 4 + size_t(length))
                finish(i, true);
            else if (closed)
                finish(i, false);
        }
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    std::sort(latencies.begin(), latencies.end());
    // With 250 samples, 247.5 is cut to index 247, the 248th smallest; a single sample gives index
    // 0. An empty run reports 0 instead of indexing an empty vector.
    const double p99 = latencies.empty() ? 0 : latencies[std::min(latencies.size() - 1, size_t(double(latencies.size()) * 0.99))];
    // The rate divides by the time really elapsed, including the wait for the last connections
    // after the end time. Failed requests appear only under errors.
    std::printf("requests %zu seconds %.2f rps %.0f p99_us %.0f errors %ld\n", latencies.size(), elapsed,
                double(latencies.size()) / elapsed, p99, errors);
    return 0;
}
