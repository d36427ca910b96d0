// The request parser and everything that answers a request, under arbitrary bytes. Each input is sent
// on a fresh connection of a slot of a listening server, in pieces whose size the first byte chooses;
// then the sending side is shut, and everything the slot answers is read until it closes. A slot that
// never closes, or a reply that does not open with "HTTP/<digit>.<digit> ", stops the run.
#include "core/dedezeve.h"
#include "core/diziclient.h"
#include "core/requestrouter.h"
#include "core/tcpstream.h"
#include "platform/diaglog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

using namespace tallyhost;

namespace {

struct Harness {
    QTemporaryDir dir;
    std::unique_ptr<Dedezeve> server;
    std::unique_ptr<RequestRouter> router;
    std::unique_ptr<DiziClient> slot;
};

Harness *harness = nullptr;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

[[noreturn]] void stop(const char *why)
{
    std::fprintf(stderr, "fuzz_request: %s\n", why);
    std::abort();
}

// Reads what the slot sent; true once it has closed its end.
bool drain(int peer, QByteArray &received)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
        if (n > 0) {
            if (received.size() < 1024 * 1024)
                received.append(buffer, n);
            continue;
        }
        if (n == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return false;
        return true; // reset: closed as well
    }
}

bool statusLineSound(const QByteArray &received)
{
    if (received.isEmpty())
        return true;
    if (received.size() < 9)
        return false;
    const char *p = received.constData();
    if (!received.startsWith("HTTP/") || p[5] < '0' || p[5] > '9' || p[6] != '.' || p[7] < '0' || p[7] > '9'
        || p[8] != ' ')
        return false;
    for (qsizetype i = 9; i < received.size() && p[i] != '\r'; ++i)
        if (uchar(p[i]) < 0x20)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_request";
    static char *argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    harness = new Harness;
    if (!harness->dir.isValid())
        stop("no temporary folder");
    const QString vdir = harness->dir.filePath(QStringLiteral("VDir"));
    writeFile(vdir + QStringLiteral("/index.htm"), "<p>home</p>");
    writeFile(vdir + QStringLiteral("/a.txt"), "hello");
    writeFile(vdir + QStringLiteral("/sub/page.html"), "<p>sub</p>");
    writeFile(vdir + QStringLiteral("/big.js"), QByteArray(3 * 8192 + 17, 'b'));
    writeFile(harness->dir.filePath(QStringLiteral("outside.txt")), "outside");
    diaglog::setFileName(harness->dir.filePath(QStringLiteral("tallyhost.log")));

    ServerSettings settings;
    settings.listen = QStringLiteral("127.0.0.1"); // listening on loopback turns the Host check on
    settings.port = 0;
    settings.vdir = vdir;
    harness->server = std::make_unique<Dedezeve>(settings);
    harness->router = std::make_unique<RequestRouter>();
    harness->router->attach(*harness->server);
    // No log file is opened: each event's line is still formatted, and nothing grows over a long run.
    harness->router->setDispatcher(QStringLiteral("\\printvb\\kasir"),
                                   [](const QString &query) { return query.toUtf8(); });
    harness->server->StartListening();
    harness->slot = std::make_unique<DiziClient>(*harness->server, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
        stop("no socket pair");
    const int peer = fds[1];
    harness->slot->Accept(new TcpStream(fds[0]));

    const size_t piece = size > 0 ? size_t(data[0]) + 1 : 1;
    if (size > 0) {
        ++data;
        --size;
    }
    QByteArray received;
    bool closed = false;
    size_t offset = 0;
    for (int round = 0; offset < size && !closed; ++round) {
        if (round > 100000)
            stop("the slot stopped taking input");
        const ssize_t n = ::send(peer, data + offset, std::min(piece, size - offset), MSG_NOSIGNAL);
        if (n > 0)
            offset += size_t(n);
        else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            break; // the slot has closed
        QCoreApplication::processEvents();
        closed = drain(peer, received);
    }
    ::shutdown(peer, SHUT_WR);
    for (int round = 0; !closed; ++round) {
        if (round > 100000)
            stop("the slot never closed after the end of stream");
        QCoreApplication::processEvents();
        closed = drain(peer, received);
    }
    QCoreApplication::processEvents();
    if (harness->slot->InUse())
        stop("the slot is still in use after its peer went");
    if (!statusLineSound(received))
        stop("a reply without a sound status line");
    ::close(peer);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
