// The server over real loopback sockets: raw request bytes in, status line, headers and body out.
#include "core/dedezeve.h"
#include "core/jnode.h"
#include "core/requestrouter.h"
#include "core/serverlog.h"
#include "platform/apperror.h"
#include "platform/diaglog.h"
#include "platform/heap.h"
#include "platform/heap_testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include "eventloop.h"
#include "plainclient.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <vector>

using namespace tallyhost;
using tallyhost::test::spinUntil;

namespace {

struct Reply {
    QByteArray statusLine;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const char *name) const
    {
        for (const auto &[n, v] : headers)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        return QByteArray();
    }
    bool has(const char *name) const
    {
        for (const auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
};

class Client {
public:
    explicit Client(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
        socket.connectToHost(QHostAddress::LocalHost, port);
        spinUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }

    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }

    // One reply off the front of what arrived; a reply without body (HEAD, 304) when bodyless.
    std::optional<Reply> reply(bool bodyless = false)
    {
        std::optional<Reply> out;
        spinUntil([&] {
            out = take(bodyless);
            return out.has_value() || closed;
        });
        if (!out)
            out = take(bodyless);
        return out;
    }

    bool waitClosed() { return spinUntil([this] { return closed; }); }

    // Shuts the sending side down once the request has gone, as "nc -N" does; the reply may still come.
    void halfClose()
    {
        socket.flush();
        ::shutdown(int(socket.socketDescriptor()), SHUT_WR);
    }

    // Leaves with a reset rather than an orderly close.
    void reset()
    {
        const linger hard{1, 0};
        ::setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        socket.abort();
    }

    // Every whole reply that arrived, in order.
    std::vector<Reply> replies()
    {
        std::vector<Reply> all;
        while (auto r = take(false))
            all.push_back(*r);
        return all;
    }

    QTcpSocket socket;
    QByteArray received;
    bool closed = false;

private:
    std::optional<Reply> take(bool bodyless)
    {
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0)
            return std::nullopt;
        Reply r;
        const QList<QByteArray> lines = received.left(end).split('\n');
        r.statusLine = lines.first().trimmed();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            r.headers.append({line.left(colon), line.mid(colon + 1)});
        }
        const qsizetype length = bodyless ? 0 : r.header("Content-Length").toLongLong();
        if (received.size() < end + 4 + length)
            return std::nullopt;
        r.body = received.mid(end + 4, length);
        received.remove(0, end + 4 + length);
        return r;
    }
};

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// While it lives, the process may open no further descriptor.
class DescriptorsUsedUp {
public:
    DescriptorsUsedUp()
    {
        const int next = ::open("/dev/null", O_RDONLY); // the lowest free descriptor
        if (next < 0)
            return;
        ::close(next);
        if (::getrlimit(RLIMIT_NOFILE, &saved) != 0)
            return;
        rlimit tight = saved;
        tight.rlim_cur = rlim_t(next);
        tightened = ::setrlimit(RLIMIT_NOFILE, &tight) == 0;
    }
    ~DescriptorsUsedUp() { release(); }
    bool active() const { return tightened; }
    void release()
    {
        if (std::exchange(tightened, false))
            ::setrlimit(RLIMIT_NOFILE, &saved);
    }

private:
    rlimit saved{};
    bool tightened = false;
};

// Lets the server take whatever is on its sockets; on loopback everything sent has arrived by then.
void settle(int ms = 200)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override { start(ServerSettings()); }

    void start(ServerSettings settings)
    {
        ASSERT_TRUE(dir.isValid());
        const QString vdir = dir.filePath(QStringLiteral("VDir"));
        writeFile(vdir + QStringLiteral("/index.htm"), "<p>home</p>");
        writeFile(vdir + QStringLiteral("/a.txt"), "hello");
        writeFile(vdir + QStringLiteral("/empty.css"), "");
        writeFile(vdir + QStringLiteral("/sub/page.html"), "<p>sub</p>");
        writeFile(dir.filePath(QStringLiteral("VDir2/secret.txt")), "secret");
        writeFile(dir.filePath(QStringLiteral("outside.txt")), "outside");
        QFile::link(dir.filePath(QStringLiteral("outside.txt")), vdir + QStringLiteral("/link.txt"));
        QFile::link(vdir + QStringLiteral("/a.txt"), vdir + QStringLiteral("/inner.txt"));
        diaglog::setFileName(dir.filePath(QStringLiteral("tallyhost.log")));

        settings.port = 0;
        settings.vdir = vdir;
        server = std::make_unique<Dedezeve>(settings);
        router = std::make_unique<RequestRouter>();
        ASSERT_TRUE(router->openLog(dir.filePath(QStringLiteral("log.txt"))));
        router->attach(*server);
        QObject::connect(server.get(), &Dedezeve::LogEvent,
                         [this](const DiziEvent &e, int index) { events.push_back({e, index}); });
        router->setDispatcher(QStringLiteral("\\printvb\\kasir"), [this](const QString &query) {
            kasirQueries.append(query);
            JNode reply;
            reply.setValue(QStringLiteral("Status"), "Kasir");
            return replyBytes(&reply);
        });
        server->StartListening();
        port = server->listeningPort();
        ASSERT_NE(port, 0);
    }

    void TearDown() override { diaglog::setFileName(QString()); }

    std::optional<Reply> exchange(const QByteArray &request, bool bodyless = false)
    {
        Client client(port);
        client.send(request);
        return client.reply(bodyless);
    }

    QStringList logLines() const
    {
        QFile f(dir.filePath(QStringLiteral("log.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    QTemporaryDir dir;
    std::unique_ptr<Dedezeve> server;
    std::unique_ptr<RequestRouter> router;
    std::vector<std::pair<DiziEvent, int>> events;
    QStringList kasirQueries;
    quint16 port = 0;
};

const QByteArray BOM = "\xEF\xBB\xBF";
const QByteArray ServerBlock = "Server:@lumens1.7";

struct ExchangeCase {
    const char *name;
    QByteArray request;
    QByteArray statusLine;
    std::vector<std::pair<const char *, QByteArray>> headers; // a null value: the header must be absent
    QByteArray body;
    bool bodyless = false;
};

void PrintTo(const ExchangeCase &c, std::ostream *os) { *os << c.name; }

class Exchanges : public ServerTest, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(Exchanges, Answer)
{
    const ExchangeCase &c = GetParam();
    const auto reply = exchange(c.request, c.bodyless);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->statusLine.toStdString(), c.statusLine.toStdString());
    for (const auto &[name, value] : c.headers) {
        if (value.isNull())
            EXPECT_FALSE(reply->has(name)) << name;
        else
            EXPECT_EQ(reply->header(name).toStdString(), value.toStdString()) << name;
    }
    EXPECT_EQ(reply->body.toStdString(), c.body.toStdString());
    EXPECT_EQ(reply->header("Server").toStdString(), "@lumens1.7");
    EXPECT_EQ(reply->header("Access-Control-Allow-Origin").toStdString(), " http://localhost:1234");
    EXPECT_EQ(reply->header("X-MESSAGE").toStdString(), "Selamat menunaikan ibadah puasa");
    EXPECT_EQ(reply->header("Accept-Ranges").toStdString(), "none");
    EXPECT_TRUE(reply->header("Date").endsWith(" GMT"));
}

const QByteArray page403 = "<html><body><h1>403 Forbidden</h1></body></html>";
const QByteArray page404 = "<html><body><h1>404 Not Found</h1></body></html>";

INSTANTIATE_TEST_SUITE_P(
    Table, Exchanges,
    ::testing::Values(
        ExchangeCase{"QueryCetak", "GET /printvb/query?cetak HTTP/1.1\r\nHost: localhost:1237\r\n\r\n", "HTTP/1.1 200 ok",
                     {{"Content-Type", "application/json"}, {"Content-Length", "30"}, {"Allow", " GET"}},
                     BOM + R"({"Status":"Sukses Dicetak"})"},
        ExchangeCase{"QueryCapitalised", "GET /printvb/query?Cetak HTTP/1.1\r\n\r\n", "HTTP/1.1 200 ok",
                     {{"Content-Type", "application/json"}}, BOM + R"({"Status":"Error"})"},
        ExchangeCase{"QueryWithValue", "GET /printvb/query?cetak=1 HTTP/1.1\r\n\r\n", "HTTP/1.1 200 ok", {},
                     BOM + R"({"Status":"Error"})"},
        ExchangeCase{"QueryEmpty", "GET /printvb/query? HTTP/1.1\r\n\r\n", "HTTP/1.1 200 ok",
                     {{"Content-Length", "0"}, {"Content-Type", "application/json"}}, ""},
        ExchangeCase{"PathInOtherCase", "GET /printvb/Kasir?x=1 HTTP/1.1\r\n\r\n", "HTTP/1.1 200 ok",
                     {{"Content-Length", "0"}}, ""},
        ExchangeCase{"UnfilledDispatcher", "GET /printvb/farmasi?x=1 HTTP/1.1\r\n\r\n", "HTTP/1.1 200 ok",
                     {{"Content-Length", "0"}, {"Allow", " GET"}}, ""},
        ExchangeCase{"Post", "POST /printvb/query?cetak HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", "HTTP/1.1 405 Method Not Allowed",
                     {{"Content-Type", QByteArray()}, {"Content-Length", "0"}, {"Allow", " GET"}}, ""},
        ExchangeCase{"HeadWithQuery", "HEAD /printvb/query?cetak HTTP/1.1\r\n\r\n", "HTTP/1.1 501 Not Implemented",
                     {{"Content-Type", "text/html"}}, "", true},
        ExchangeCase{"DefaultPageHttp10", "GET / HTTP/1.0\r\n\r\n", "HTTP/1.0 200 Ok",
                     {{"Content-Type", "text/html"}, {"Content-Length", "11"}}, "<p>home</p>"},
        ExchangeCase{"TextFile", "GET /a.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 200 Ok", {{"Content-Type", "text/plain"}}, "hello"},
        ExchangeCase{"SymlinkInside", "GET /inner.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 200 Ok", {}, "hello"},
        ExchangeCase{"EmptyFile", "GET /empty.css HTTP/1.1\r\n\r\n", "HTTP/1.1 200 Ok",
                     {{"Content-Type", "text/css"}, {"Content-Length", "0"}}, ""},
        ExchangeCase{"SubFolderPage", "GET /sub/page.html HTTP/1.1\r\n\r\n", "HTTP/1.1 200 Ok", {}, "<p>sub</p>"},
        ExchangeCase{"DotDotEscape", "GET /../outside.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 403 Forbidden",
                     {{"Content-Type", "text/html"}, {"Content-Length", "48"}}, page403},
        ExchangeCase{"SiblingFolder", "GET /../VDir2/secret.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 403 Forbidden", {}, page403},
        ExchangeCase{"SymlinkOutside", "GET /link.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 403 Forbidden", {}, page403},
        ExchangeCase{"Missing", "GET /missing.htm HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found", {{"Content-Length", "48"}},
                     page404},
        ExchangeCase{"FolderWithoutSlash", "GET /sub HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found", {}, page404},
        ExchangeCase{"HeadFile", "HEAD /a.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 200 Ok", {{"Content-Length", "5"}}, "", true},
        ExchangeCase{"HeadMissing", "HEAD /nothing HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found", {}, "", true},
        ExchangeCase{"EmptyLinesBefore", "\r\n\r\nGET /printvb/query?cetak HTTP/1.1\r\n\r\n", "HTTP/1.1 200 ok", {},
                     BOM + R"({"Status":"Sukses Dicetak"})"},
        ExchangeCase{"ForeignHost", "GET /printvb/query?cetak HTTP/1.1\r\nHost: evil.example:1237\r\n\r\n",
                     "HTTP/1.1 403 Forbidden", {}, page403},
        ExchangeCase{"ForeignHostStatic", "GET /a.txt HTTP/1.1\r\nHost: 10.0.0.1\r\n\r\n", "HTTP/1.1 403 Forbidden", {},
                     page403},
        ExchangeCase{"LoopbackAddressHost", "GET /a.txt HTTP/1.1\r\nHost: 127.0.0.5:80\r\n\r\n", "HTTP/1.1 200 Ok", {},
                     "hello"},
        ExchangeCase{"Ipv6LoopbackHost", "GET /a.txt HTTP/1.1\r\nHost: [::1]:1237\r\n\r\n", "HTTP/1.1 200 Ok", {}, "hello"},
        ExchangeCase{"ForeignOrigin", "GET /printvb/query?cetak HTTP/1.1\r\nOrigin: http://evil.example\r\n\r\n",
                     "HTTP/1.1 403 Forbidden", {}, page403},
        ExchangeCase{"AllowedOrigin", "GET /printvb/query?cetak HTTP/1.1\r\nOrigin: http://LOCALHOST:1234\r\n\r\n",
                     "HTTP/1.1 200 ok", {}, BOM + R"({"Status":"Sukses Dicetak"})"},
        ExchangeCase{"ForeignReferer", "GET /printvb/query?cetak HTTP/1.1\r\nReferer: http://evil.example/page\r\n\r\n",
                     "HTTP/1.1 403 Forbidden", {}, page403},
        ExchangeCase{"AllowedReferer", "GET /printvb/query?cetak HTTP/1.1\r\nReferer: http://localhost:1234/a/b?c\r\n\r\n",
                     "HTTP/1.1 200 ok", {}, BOM + R"({"Status":"Sukses Dicetak"})"},
        ExchangeCase{"ForeignOriginPost", "POST /x HTTP/1.1\r\nOrigin: null\r\nContent-Length: 0\r\n\r\n",
                     "HTTP/1.1 403 Forbidden", {}, page403},
        ExchangeCase{"HeadersAnyCaseAndBlanks",
                     "GET /printvb/query?cetak HTTP/1.1\r\nhOsT \t:\t 127.0.0.1\r\n"
                     "oRiGiN \t:\thttp://localhost:1234\r\n\r\n",
                     "HTTP/1.1 200 ok", {}, BOM + R"({"Status":"Sukses Dicetak"})"},
        // Two Origins are refused, whichever comes last.
        ExchangeCase{"TwoOriginsAnyCase",
                     "GET /printvb/query?cetak HTTP/1.1\r\n"
                     "oRiGiN: http://evil.example\r\nOrigin:\thttp://localhost:1234\r\n\r\n",
                     "HTTP/1.1 403 Forbidden", {}, page403},
        // Line ends as a recipient may take them: a bare LF ends a line, so nothing sent after it reaches
        // the status line.
        ExchangeCase{"BareLineFeeds", "GET /a.txt HTTP/1.1\nHost: localhost\n\n", "HTTP/1.1 200 Ok", {}, "hello"},
        ExchangeCase{"MixedLineEnds", "\nGET /a.txt HTTP/1.1\r\nHost: localhost\n\r\n", "HTTP/1.1 200 Ok", {}, "hello"},
        ExchangeCase{"VersionFollowedByLineFeed", "GET /a.txt HTTP/1.1\nSet-Cookie: x=1\r\n\r\n", "HTTP/1.1 200 Ok",
                     {{"Set-Cookie", QByteArray()}}, "hello"},
        ExchangeCase{"SameLengthTwice", "POST /printvb/query HTTP/1.1\r\nContent-Length: 2\r\ncontent-length:2\r\n\r\nab",
                     "HTTP/1.1 405 Method Not Allowed", {{"Content-Length", "0"}}, ""},
        // An authority that QUrl and a browser read apart is no allowed origin.
        ExchangeCase{"OriginWithBackslashAndUser",
                     "GET /printvb/query?cetak HTTP/1.1\r\nOrigin: http://evil.com\\@localhost:1234\r\n\r\n",
                     "HTTP/1.1 403 Forbidden", {}, page403},
        ExchangeCase{"OriginWithEscape", "GET /printvb/query?cetak HTTP/1.1\r\nOrigin: http://%6cocalhost:1234\r\n\r\n",
                     "HTTP/1.1 403 Forbidden", {}, page403},
        ExchangeCase{"RefererWithUser",
                     "GET /printvb/query?cetak HTTP/1.1\r\nReferer: http://desk@localhost:1234/page\r\n\r\n",
                     "HTTP/1.1 403 Forbidden", {}, page403}),
    [](const auto &info) { return std::string(info.param.name); });

struct RefusedCase {
    const char *name;
    QByteArray request;
    const char *logged; // start of the event text
    int subtype;
};

void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

class Refused : public ServerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, ClosesWithoutReplyAndLogs)
{
    const RefusedCase &c = GetParam();
    Client client(port);
    QElapsedTimer clock;
    clock.start();
    client.send(c.request);
    ASSERT_TRUE(client.waitClosed());
    EXPECT_LT(clock.elapsed(), 5000) << "refused only by a timeout";
    EXPECT_TRUE(client.received.isEmpty());
    ASSERT_FALSE(events.empty());
    const DiziEvent &last = events.back().first;
    EXPECT_EQ(last.EventType, 2);
    EXPECT_EQ(last.EventSubtype, c.subtype);
    EXPECT_TRUE(last.Text.startsWith(QLatin1String(c.logged))) << last.Text.left(200).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, Refused,
    ::testing::Values(
        RefusedCase{"TwoWords", "GET /a.txt\r\n\r\n", "Bad Request Line: GET /a.txt", 2},
        RefusedCase{"OneWord", "HELLO\r\n\r\n", "Bad Request Line: HELLO", 2},
        RefusedCase{"Delete", "DELETE /a.txt HTTP/1.1\r\n\r\n", "/a.txt", -1},
        RefusedCase{"LettersLength", "POST /x HTTP/1.1\r\nContent-Length: abc\r\n\r\n",
                    "Bad Content-Length header value: abc", 2},
        RefusedCase{"NegativeLength", "POST /x HTTP/1.1\r\nContent-Length: -1\r\n\r\n",
                    "Bad Content-Length header value: -1", 2},
        RefusedCase{"HugeLength", "POST /x HTTP/1.1\r\nContent-Length: 8388609\r\n\r\n",
                    "Bad Content-Length header value: 8388609", 2},
        RefusedCase{"BeyondThirtyTwoBits", "POST /x HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n",
                    "Bad Content-Length header value: 99999999999", 2},
        RefusedCase{"EmptyLength", "POST /x HTTP/1.1\r\nContent-Length:\r\n\r\n", "Bad Content-Length header value: ", 2},
        RefusedCase{"HugeHeaderSection", "GET /a.txt HTTP/1.1\r\nX: " + QByteArray(70000, 'a'),
                    "Bad Content-Length header value: ", 2},
        RefusedCase{"HugeRequestLine", "GET /" + QByteArray(70000, 'a'), "Bad Content-Length header value: ", 2},
        // The version opens every status line of the connection: nothing but HTTP/<digit>.<digit>.
        RefusedCase{"VersionWithMore", "GET /a.txt HTTP/1.1 x\r\n\r\n", "Bad Request Line: GET /a.txt HTTP/1.1 x", 2},
        RefusedCase{"VersionNotHttp", "GET /a.txt XTTP/1.1\r\n\r\n", "Bad Request Line: GET /a.txt XTTP/1.1", 2},
        RefusedCase{"VersionWithoutDot", "GET /a.txt HTTP/11\r\n\r\n", "Bad Request Line: GET /a.txt HTTP/11", 2},
        RefusedCase{"VersionWithControl", "GET /a.txt HTTP/1.1\x0b\r\n\r\n", "Bad Request Line: GET /a.txt HTTP/1.1\x0b", 2},
        RefusedCase{"VersionMissing", "GET /a.txt \r\n\r\n", "Bad Request Line: GET /a.txt ", 2},
        // A bare CR is refused as soon as the byte after it shows it is one, never waited on.
        RefusedCase{"CarriageReturnInRequestLine", "GET /a.txt HTTP/1.1\rSet-Cookie: x=1\r\n\r\n",
                    "Bad Request Line: GET /a.txt HTTP/1.1\rSet-Cookie: x=1", 2},
        RefusedCase{"CarriageReturnsOnly", "GET /a.txt HTTP/1.1\rHost: localhost\r\r",
                    "Bad Request Line: GET /a.txt HTTP/1.1\rHost: localhost", 2},
        RefusedCase{"CarriageReturnInHeader", "GET /a.txt HTTP/1.1\r\nHost: localhost\rX: y\r\n\r\n",
                    "Bad header line: Host: localhost\rX: y", 2},
        // Header forms no client sends, each of which could pass a header by the checks unseen.
        RefusedCase{"FoldedHost", "GET /a.txt HTTP/1.1\r\n Host: evil.com\r\n\r\n", "Bad header line:  Host: evil.com", 2},
        RefusedCase{"FoldedContinuation", "GET /a.txt HTTP/1.1\r\nX-A: 1\r\n\tmore\r\n\r\n", "Bad header line: \tmore", 2},
        RefusedCase{"TwoHosts", "GET /a.txt HTTP/1.1\r\nHost: localhost\r\nhost: evil.com\r\n\r\n",
                    "Bad header line: host: evil.com", 2},
        RefusedCase{"TwoLengths", "POST /x HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
                    "Bad Content-Length header value: 1, 2", 2}),
    [](const auto &info) { return std::string(info.param.name); });

// Whole replies byte for byte, line order included; the date values are checked for their form and then
// stand as <date>.
struct RawCase {
    const char *name;
    QByteArray request; // ends with "Connection: close" so that the reply is all the server sends
    QByteArray reply;
};

void PrintTo(const RawCase &c, std::ostream *os) { *os << c.name; }

class RawReplies : public ServerTest, public ::testing::WithParamInterface<RawCase> {};

const QByteArray Block = "Server:@lumens1.7\r\nX-Powered-By:Tallyhost print service\r\n"
                         "X-MESSAGE:Selamat menunaikan ibadah puasa\r\n"
                         "Access-Control-Allow-Origin: http://localhost:1234\r\n";

TEST_P(RawReplies, AreExact)
{
    const RawCase &c = GetParam();
    Client client(port);
    client.send(c.request);
    ASSERT_TRUE(client.waitClosed());
    QString received = QString::fromUtf8(client.received);
    static const QRegularExpression date(
        QStringLiteral(R"((\r\n(Date|Last-Modified):)(Mon|Tue|Wed|Thu|Fri|Sat|Sun), \d\d )"
                       R"((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d{4} \d\d:\d\d:\d\d GMT(?=\r\n))"));
    received.replace(date, QStringLiteral("\\1<date>"));
    EXPECT_EQ(received.toStdString(), QString::fromUtf8(c.reply).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RawReplies,
    ::testing::Values(
        RawCase{"StatusPage", "GET /missing.htm HTTP/1.1\r\nConnection: close\r\n\r\n",
                "HTTP/1.1 404 Not Found\r\nDate:<date>\r\nContent-Type:text/html\r\nContent-Length:48\r\n"
                "Accept-Ranges:none\r\n" + Block + "\r\n<html><body><h1>404 Not Found</h1></body></html>"},
        RawCase{"StatusPageOfHead", "HEAD /x?y HTTP/1.0\r\nConnection: close\r\n\r\n",
                "HTTP/1.0 501 Not Implemented\r\nDate:<date>\r\nContent-Type:text/html\r\nContent-Length:54\r\n"
                "Accept-Ranges:none\r\n" + Block + "\r\n"},
        RawCase{"DynamicReply", "GET /printvb/query?cetak HTTP/1.1\r\nConnection: close\r\n\r\n",
                "HTTP/1.1 200 ok\r\nDate:<date>\r\nLast-Modified:<date>\r\nContent-Type:application/json\r\n"
                "Content-Length:30\r\nAccept-Ranges:none\r\n" + Block + "Allow: GET\r\n\r\n" + BOM
                    + R"({"Status":"Sukses Dicetak"})"},
        // A page of the allowed origin is answered with its own origin, which it compares with its own.
        RawCase{"DynamicReplyToAnAllowedOrigin",
                "GET /printvb/query?cetak HTTP/1.1\r\nOrigin: http://LocalHost:1234\r\nConnection: close\r\n\r\n",
                "HTTP/1.1 200 ok\r\nDate:<date>\r\nLast-Modified:<date>\r\nContent-Type:application/json\r\n"
                "Content-Length:30\r\nAccept-Ranges:none\r\n" + Block.left(Block.size() - 2) + "\r\nVary: Origin\r\n"
                    + "Allow: GET\r\n\r\n" + BOM + R"({"Status":"Sukses Dicetak"})"},
        RawCase{"PostRefused", "POST /printvb/query HTTP/1.1\r\nConnection: close\r\nContent-Length: 2\r\n\r\nab",
                "HTTP/1.1 405 Method Not Allowed\r\nDate:<date>\r\nLast-Modified:<date>\r\nContent-Length:0\r\n"
                "Accept-Ranges:none\r\n" + Block + "Allow: GET\r\n\r\n"},
        RawCase{"File", "GET /a.txt HTTP/1.1\r\nConnection: close\r\n\r\n",
                "HTTP/1.1 200 Ok\r\nDate:<date>\r\nLast-Modified:<date>\r\nContent-Type:text/plain\r\n"
                "Content-Length:5\r\nAccept-Ranges:none\r\n" + Block + "\r\nhello"},
        RawCase{"LowerCaseMethodAndVersion", "get /a.txt http/1.0\r\nConnection: close\r\n\r\n",
                "HTTP/1.0 200 Ok\r\nDate:<date>\r\nLast-Modified:<date>\r\nContent-Type:text/plain\r\n"
                "Content-Length:5\r\nAccept-Ranges:none\r\n" + Block + "\r\nhello"},
        RawCase{"LengthHeaderWithoutColon", "POST /x HTTP/1.1\r\nContent-Length\r\nConnection: close\r\n\r\n",
                "HTTP/1.1 405 Method Not Allowed\r\nDate:<date>\r\nLast-Modified:<date>\r\nContent-Length:0\r\n"
                "Accept-Ranges:none\r\n" + Block + "Allow: GET\r\n\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// A handler's own Last-Modified line replaces the server's, and extra headers without a final line end get one.
TEST_F(ServerTest, ExtraHeadersOfTheHandler)
{
    QObject::connect(server.get(), &Dedezeve::DynamicRequest, [](DynamicRequestArgs &r) {
        r.RespExtraHeaders = QStringLiteral("X-A: 1\r\nlast-modified: then");
        r.RespMIME.clear();
    });
    Client client(port);
    client.send("GET /printvb/query?cetak HTTP/1.1\r\nConnection: close\r\n\r\n");
    ASSERT_TRUE(client.waitClosed());
    const QByteArray head = client.received.left(client.received.indexOf("\r\n\r\n") + 4);
    EXPECT_FALSE(head.contains("\r\nLast-Modified:"));
    EXPECT_FALSE(head.contains("Content-Type"));
    EXPECT_TRUE(head.endsWith("Accept-Ranges:none\r\n" + Block + "X-A: 1\r\nlast-modified: then\r\n\r\n"))
        << head.toStdString();
}

// A server whose dynamic requests no one handles answers them "501 Not Implemented".
TEST(ServerWithoutHandler, AnswersDynamicRequestsNotImplemented)
{
    ServerSettings settings;
    settings.port = 0;
    Dedezeve server(settings);
    server.StartListening();
    for (const QByteArray &request : {QByteArray("GET /printvb/query?cetak HTTP/1.1\r\n\r\n"),
                                     QByteArray("POST /x HTTP/1.1\r\nContent-Length: 1\r\n\r\nz")}) {
        Client client(server.listeningPort());
        client.send(request);
        const auto reply = client.reply();
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->statusLine, "HTTP/1.1 501 Not Implemented");
        EXPECT_EQ(reply->body, "<html><body><h1>501 Not Implemented</h1></body></html>");
    }
}

// A peer that closes its end frees the slot and logs nothing; stopping the server closes the busy slots.
TEST_F(ServerTest, PeerCloseIsNotLoggedAndStopClosesBusySlots)
{
    {
        Client client(port);
        client.send("GET /a.txt HTTP/1.1\r\n\r\n");
        ASSERT_TRUE(client.reply().has_value());
        events.clear();
        client.socket.disconnectFromHost();
        ASSERT_TRUE(spinUntil([this] { return !server->slotInUse(0); }));
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.empty());

    Client kept(port);
    kept.send("GET /a.txt HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(kept.reply().has_value());
    ASSERT_TRUE(server->slotInUse(0));
    server->StopListening();
    EXPECT_FALSE(server->slotInUse(0));
    EXPECT_TRUE(kept.waitClosed());
    EXPECT_EQ(server->State(), 0);
}

TEST_F(ServerTest, KeepAliveUnlessConnectionClose)
{
    Client client(port);
    client.send("GET /printvb/query?cetak HTTP/1.1\r\nConnection: keep-alive\r\n\r\n");
    ASSERT_TRUE(client.reply().has_value());
    client.send("GET /a.txt HTTP/1.0\r\n\r\n"); // any version keeps it open
    auto second = client.reply();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->body, "hello");
    client.send("GET /a.txt HTTP/1.1\r\nConnection: cLoSe\r\n\r\n");
    auto third = client.reply();
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->body, "hello");
    EXPECT_TRUE(client.waitClosed());
}

TEST_F(ServerTest, RequestSplitAcrossManyPackets)
{
    const QByteArray request = "GET /printvb/kasir?a=1 HTTP/1.1\r\nHost: localhost\r\nX-Long: abc\r\n\r\n";
    Client client(port);
    for (char c : request) {
        client.send(QByteArray(1, c));
        QCoreApplication::processEvents();
    }
    auto reply = client.reply();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->body, BOM + R"({"Status":"Kasir"})");
    EXPECT_EQ(kasirQueries, QStringList{QStringLiteral("a=1")});
}

TEST_F(ServerTest, PipelinedRequestsAreAllAnsweredInOrder)
{
    Client client(port);
    client.send("POST /printvb/x HTTP/1.1\r\nContent-Length: 4\r\n\r\nbody"
                "GET /printvb/query?cetak HTTP/1.1\r\n\r\n"
                "GET /a.txt HTTP/1.1\r\n\r\n"
                "GET /printvb/query?nope HTTP/1.1\r\n\r\n");
    auto first = client.reply();
    auto second = client.reply();
    auto third = client.reply();
    auto fourth = client.reply();
    ASSERT_TRUE(first && second && third && fourth);
    EXPECT_EQ(first->statusLine, "HTTP/1.1 405 Method Not Allowed");
    EXPECT_EQ(second->body, BOM + R"({"Status":"Sukses Dicetak"})");
    EXPECT_EQ(third->body, "hello");
    EXPECT_EQ(fourth->body, BOM + R"({"Status":"Error"})");
}

// The lines of requests answered together go to the log together, whole and in order, before the
// event loop does anything else; a request whose handler waits (a modal window runs the loop again)
// finds the lines before it in the file already.
TEST_F(ServerTest, LinesOfRequestsAnsweredTogetherAreInTheLogBeforeAnythingWaits)
{
    QStringList seenWhileWaiting;
    router->setDispatcher(QStringLiteral("\\printvb\\tata-rekening"), [&](const QString &) {
        QEventLoop wait;
        QTimer::singleShot(30, &wait, &QEventLoop::quit);
        wait.exec();
        seenWhileWaiting = logLines();
        JNode reply;
        reply.setValue(QStringLiteral("Status"), "Rekening");
        return replyBytes(&reply);
    });
    const qsizetype before = logLines().size();
    Client client(port);
    client.send("GET /printvb/query?cetak HTTP/1.1\r\n\r\n"
                "GET /printvb/tata-rekening?tunggu HTTP/1.1\r\n\r\n"
                "GET /printvb/query?cetak HTTP/1.1\r\n\r\n");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(client.reply()) << i;
    ASSERT_EQ(seenWhileWaiting.size(), before + 1);
    EXPECT_TRUE(seenWhileWaiting.last().endsWith(QStringLiteral("/printvb/query/printvb/query?cetak")))
        << seenWhileWaiting.last().toStdString();
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), before + 3);
    EXPECT_TRUE(lines[before + 1].endsWith(QStringLiteral("/printvb/tata-rekening/printvb/tata-rekening?tunggu")))
        << lines[before + 1].toStdString();
    EXPECT_TRUE(lines[before + 2].endsWith(QStringLiteral("/printvb/query/printvb/query?cetak"))) << lines[before + 2].toStdString();
}

TEST_F(ServerTest, EachRequestOfAConnectionIsJudgedByItsOwnManyHeaders)
{
    // More headers than a request usually has, so each request's list grows beyond its first room.
    QByteArray many;
    for (int i = 0; i < 24; ++i)
        many += "X-Header-" + QByteArray::number(i) + ": " + QByteArray::number(i) + "\r\n";
    Client client(port);
    client.send("GET /a.txt HTTP/1.1\r\n" + many + "Host: localhost\r\n\r\n"
                "GET /a.txt HTTP/1.1\r\n" + many + "Host: evil.example\r\n\r\n");
    auto first = client.reply();
    auto second = client.reply();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->statusLine, "HTTP/1.1 200 Ok");
    EXPECT_EQ(first->body, "hello");
    EXPECT_EQ(second->statusLine, "HTTP/1.1 403 Forbidden");
}

TEST_F(ServerTest, QueryReachesDispatcherDecoded)
{
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {"a+b=c%2Fd", QStringLiteral("a b=c/d")},
        {"path=x/y", QStringLiteral("path=x\\y")},
        {"n=caf%C3%A9", QStringLiteral("n=caf\u00e9")},
        {"n=caf%E9", QStringLiteral("n=caf\u00e9")},
    };
    for (const auto &[query, decoded] : cases) {
        kasirQueries.clear();
        const auto reply = exchange("GET /printvb/kasir?" + query + " HTTP/1.1\r\n\r\n");
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(kasirQueries, QStringList{decoded}) << query.toStdString();
    }
}

TEST_F(ServerTest, UndecodableQueryCallsNoDispatcher)
{
    const auto reply = exchange("GET /printvb/kasir?a%zz HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 ok");
    EXPECT_TRUE(reply->body.isEmpty());
    EXPECT_TRUE(kasirQueries.isEmpty());
}

TEST_F(ServerTest, ThrowingDispatcherAnswersEmptyAndServerGoesOn)
{
    router->setDispatcher(QStringLiteral("\\printvb\\gizi"),
                          [](const QString &) -> QByteArray { throw std::runtime_error("printer on fire"); });
    const auto reply = exchange("GET /printvb/gizi?label=1 HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 ok");
    EXPECT_EQ(reply->header("Content-Length"), "0");
    QFile diag(dir.filePath(QStringLiteral("tallyhost.log")));
    ASSERT_TRUE(diag.open(QIODevice::ReadOnly));
    EXPECT_TRUE(diag.readAll().contains("\\printvb\\gizi label: printer on fire"));
    EXPECT_TRUE(exchange("GET /printvb/query?cetak HTTP/1.1\r\n\r\n").has_value());
}

TEST_F(ServerTest, StaticFileGoesOutInChunks)
{
    QByteArray big;
    for (int i = 0; i < 8192 * 3 + 100; ++i)
        big += char('a' + i % 26);
    writeFile(dir.filePath(QStringLiteral("VDir/big.js")), big);
    writeFile(dir.filePath(QStringLiteral("VDir/exact.bin")), big.left(8192));
    auto reply = exchange("GET /big.js HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->header("Content-Type"), "application/javascript");
    EXPECT_EQ(reply->body, big);
    reply = exchange("GET /exact.bin HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->body, big.left(8192));
}

TEST_F(ServerTest, IfModifiedSince)
{
    Client client(port);
    client.send("GET /a.txt HTTP/1.1\r\n\r\n");
    const auto first = client.reply();
    ASSERT_TRUE(first.has_value());
    const QByteArray lastModified = first->header("Last-Modified");
    ASSERT_TRUE(lastModified.endsWith("GMT"));

    client.send("GET /a.txt HTTP/1.1\r\nIf-Modified-Since: " + lastModified + "\r\n\r\n");
    const auto notModified = client.reply(true);
    ASSERT_TRUE(notModified.has_value());
    EXPECT_EQ(notModified->statusLine, "HTTP/1.1 304 Not Modified");
    EXPECT_FALSE(notModified->has("Content-Length"));

    client.send("GET /a.txt HTTP/1.1\r\nIf-Modified-Since: Mon, 01 Jan 2001 00:00:00 GMT\r\n\r\n");
    const auto older = client.reply();
    ASSERT_TRUE(older.has_value());
    EXPECT_EQ(older->statusLine, "HTTP/1.1 200 Ok");
    EXPECT_EQ(older->body, "hello");
    EXPECT_TRUE(client.received.isEmpty()); // the 304 carried no body
}

// A request whose body is still awaited is in progress: its slot is never closed for a waiting
// connection. Freed slots are taken lowest first; with none free, the slot idle longest between requests
// is closed for the one that waits.
TEST_F(ServerTest, PoolTakesThirtyTwoAndReusesTheLowestFreeSlot)
{
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 32; ++i) {
        clients.push_back(std::make_unique<Client>(port));
        clients.back()->send("POST /printvb/query HTTP/1.1\r\nContent-Length: 1\r\n\r\n");
    }
    settle();
    EXPECT_EQ(server->slotCount(), 32);

    Client waiting(port);
    waiting.send("GET /printvb/query?cetak HTTP/1.1\r\n\r\n");
    settle();
    EXPECT_TRUE(waiting.received.isEmpty());
    EXPECT_FALSE(waiting.closed);
    EXPECT_EQ(server->slotCount(), 32);

    events.clear();
    clients[9]->socket.disconnectFromHost();
    clients[5]->socket.disconnectFromHost();
    const auto reply = waiting.reply();
    ASSERT_TRUE(reply.has_value());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().second, 5);
    EXPECT_EQ(events.back().first.Text, QStringLiteral("/printvb/query?cetak"));

    Client next(port);
    next.send("GET /printvb/query?cetak HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(next.reply().has_value());
    EXPECT_EQ(events.back().second, 9);
    EXPECT_EQ(server->slotCount(), 32);

    // Slots 5 and 9 now wait between requests, 5 the longer; the others still await their bodies.
    Client evictor(port);
    evictor.send("GET /a.txt HTTP/1.1\r\n\r\n");
    const auto evicted = evictor.reply();
    ASSERT_TRUE(evicted.has_value());
    EXPECT_EQ(evicted->body, "hello");
    EXPECT_EQ(events.back().second, 5);
    EXPECT_TRUE(waiting.waitClosed());
    EXPECT_FALSE(next.closed);
    clients[0]->send("x");
    const auto completed = clients[0]->reply();
    ASSERT_TRUE(completed.has_value());
    EXPECT_EQ(completed->statusLine, "HTTP/1.1 405 Method Not Allowed");
}

// Connections that hold slots without a request in progress never keep a new client waiting.
struct HolderCase {
    const char *name;
    int count;
    QByteArray first;   // sent when the holder connects
    bool answered;      // the holders the pool takes at once read the reply to it
    QByteArray dribble; // sent a byte at a time afterwards
};

void PrintTo(const HolderCase &c, std::ostream *os) { *os << c.name; }

class Holders : public ServerTest, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(Holders, NewClientIsAnsweredAtOnce)
{
    const HolderCase &c = GetParam();
    std::vector<std::unique_ptr<Client>> holders;
    for (int i = 0; i < c.count; ++i) {
        holders.push_back(std::make_unique<Client>(port));
        if (!c.first.isEmpty())
            holders.back()->send(c.first);
    }
    if (c.answered) { // those the pool took at once; the ones beyond it wait for a holder to make room
        for (size_t i = 0; i < holders.size() && i < 32; ++i)
            ASSERT_TRUE(holders[i]->reply().has_value()) << i;
    }
    qsizetype sent = 0;
    QTimer dribble;
    QObject::connect(&dribble, &QTimer::timeout, [&] {
        if (sent >= c.dribble.size())
            return;
        for (auto &h : holders)
            if (!h->closed)
                h->send(c.dribble.mid(sent, 1));
        ++sent;
    });
    dribble.start(300);
    settle(500);

    QElapsedTimer clock;
    clock.start();
    Client probe(port);
    probe.send("GET /printvb/query?cetak HTTP/1.1\r\n\r\n");
    const auto reply = probe.reply();
    ASSERT_TRUE(reply.has_value());
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(reply->body, BOM + R"({"Status":"Sukses Dicetak"})");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Holders,
    ::testing::Values(HolderCase{"Idle", 40, "", false, ""},
                      HolderCase{"KeepAlive", 40, "GET /printvb/query?cetak HTTP/1.1\r\n\r\n", true, ""},
                      HolderCase{"KeepAliveHead", 32, "HEAD /a.txt HTTP/1.1\r\n\r\n", false, ""},
                      HolderCase{"SlowSenders", 60, "G", false, "ET /a.txt HTTP/1.1\r\nX-Slow: 1\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// A slot whose handler still runs is not closed for a waiting connection, which is answered once
// that reply has gone.
TEST_F(ServerTest, SlotAnsweringARequestIsNeverClosedForAWaitingOne)
{
    server->StopListening();
    ServerSettings settings;
    settings.maxConnections = 1;
    server.reset();
    router.reset();
    start(settings);
    std::unique_ptr<Client> waiting;
    bool waitedUnanswered = false;
    router->setDispatcher(QStringLiteral("\\printvb\\remun"), [&](const QString &) {
        waiting = std::make_unique<Client>(port);
        waiting->send("GET /a.txt HTTP/1.1\r\n\r\n");
        settle();
        waitedUnanswered = waiting->received.isEmpty() && !waiting->closed;
        return QByteArray("printed");
    });
    Client printing(port);
    printing.send("GET /printvb/remun?x=1 HTTP/1.1\r\n\r\n");
    const auto printed = printing.reply();
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(printed->body, "printed");
    EXPECT_TRUE(waitedUnanswered);
    ASSERT_TRUE(waiting);
    const auto reply = waiting->reply();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->body, "hello");
    EXPECT_TRUE(printing.waitClosed()); // it waited between requests, so it made room
}

// The request head has a time limit of its own; between requests only the idle timeout runs.
TEST_F(ServerTest, HeaderTimeout)
{
    server->StopListening();
    ServerSettings settings;
    settings.headerTimeoutSeconds = 1;
    server.reset();
    router.reset();
    start(settings);

    Client silent(port); // a connection's first request is timed from the connection
    Client slow(port);
    Client kept(port);
    kept.send("GET /a.txt HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(kept.reply().has_value());
    Client tail(port); // the head that came behind a request is timed once that one is answered
    tail.send("GET /a.txt HTTP/1.1\r\n\r\nGET /a.t");
    ASSERT_TRUE(tail.reply().has_value());
    QTimer dribble;
    QObject::connect(&dribble, &QTimer::timeout, [&] { slow.send("a"); });
    dribble.start(150);
    slow.send("GET /a.txt HTTP/1.1\r\nX: ");
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(spinUntil([&] { return silent.closed && slow.closed && tail.closed; }, 6000));
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_TRUE(slow.received.isEmpty());
    EXPECT_FALSE(kept.closed);
    settle(300);
    kept.send("GET /a.txt HTTP/1.1\r\n\r\n");
    const auto later = kept.reply();
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->body, "hello");
}

// A client that shuts its sending side down after its request still reads every reply; a request that
// was not complete at its end of stream never runs.
struct HalfCloseCase {
    const char *name;
    QByteArray request;
    std::vector<QByteArray> bodies; // of the replies, in order; "<big>" for the large file
};

void PrintTo(const HalfCloseCase &c, std::ostream *os) { *os << c.name; }

class HalfClosed : public ServerTest, public ::testing::WithParamInterface<HalfCloseCase> {};

QByteArray bigFile()
{
    QByteArray big;
    for (int i = 0; i < 405 * 1024; ++i)
        big += char('a' + i % 26);
    return big;
}

TEST_P(HalfClosed, ReceivesEveryReply)
{
    const HalfCloseCase &c = GetParam();
    writeFile(dir.filePath(QStringLiteral("VDir/big.bin")), bigFile());
    Client client(port);
    client.send(c.request);
    client.halfClose();
    ASSERT_TRUE(client.waitClosed());
    const std::vector<Reply> replies = client.replies();
    ASSERT_EQ(replies.size(), c.bodies.size());
    for (size_t i = 0; i < replies.size(); ++i) {
        EXPECT_TRUE(replies[i].statusLine.startsWith("HTTP/1.1 200 ")) << i;
        EXPECT_TRUE(replies[i].body == (c.bodies[i] == "<big>" ? bigFile() : c.bodies[i])) << i;
    }
    EXPECT_TRUE(client.received.isEmpty());
    EXPECT_TRUE(kasirQueries.isEmpty());
}

const QByteArray Printed = BOM + R"({"Status":"Sukses Dicetak"})";

INSTANTIATE_TEST_SUITE_P(
    Table, HalfClosed,
    ::testing::Values(
        HalfCloseCase{"Dynamic", "GET /printvb/query?cetak HTTP/1.1\r\n\r\n", {Printed}},
        HalfCloseCase{"SmallFile", "GET /a.txt HTTP/1.1\r\n\r\n", {"hello"}},
        HalfCloseCase{"LargeFile", "GET /big.bin HTTP/1.1\r\n\r\n", {"<big>"}},
        HalfCloseCase{"PipelineOfThree",
                      "GET /printvb/query?cetak HTTP/1.1\r\n\r\nGET /a.txt HTTP/1.1\r\n\r\nGET /big.bin HTTP/1.1\r\n\r\n",
                      {Printed, "hello", "<big>"}},
        HalfCloseCase{"IncompleteLastRequest", "GET /a.txt HTTP/1.1\r\n\r\nGET /printvb/kasir?a=1 HTTP/1.1\r\nHo",
                      {"hello"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The address of a log line comes from accept(): a connection reset before it was taken still has one.
TEST_F(ServerTest, ConnectionResetBeforeItWasTakenIsLoggedWithItsAddress)
{
    const int raw = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(raw, 0);
    const sockaddr_in to = loopback(port);
    ASSERT_EQ(::connect(raw, reinterpret_cast<const sockaddr *>(&to), sizeof to), 0);
    const QByteArray request = "GET /a.txt HTTP/1.1\r\n\r\n";
    ASSERT_EQ(::send(raw, request.constData(), size_t(request.size()), 0), request.size());
    const linger hard{1, 0};
    ::setsockopt(raw, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(raw); // the server has run no event since the connect
    ASSERT_TRUE(spinUntil([this] {
        return std::any_of(events.begin(), events.end(), [](const auto &e) { return e.first.Text == "/a.txt"; });
    }));
    const auto logged = std::find_if(events.begin(), events.end(), [](const auto &e) { return e.first.Text == "/a.txt"; });
    EXPECT_EQ(logged->first.IP, QStringLiteral("127.0.0.1"));
    EXPECT_NE(logged->first.Port, 0);
}

// A connection that cannot be accepted for want of descriptors is a failure of the listening socket:
// logged, and listening ends.
TEST_F(ServerTest, AcceptWithoutFreeDescriptorStopsListening)
{
    // One request served first, so that the failing accept is the only thing that needs a descriptor
    // of its own (the sanitizer runtimes take one the first time they check a type).
    ASSERT_TRUE(exchange("GET /a.txt HTTP/1.1\r\n\r\n").has_value());
    ASSERT_TRUE(spinUntil([this] { return !server->slotInUse(0); }));
    const int raw = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(raw, 0);
    DescriptorsUsedUp usedUp;
    ASSERT_TRUE(usedUp.active());
    const sockaddr_in to = loopback(port);
    const bool connected = ::connect(raw, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0;
    events.clear();
    const bool logged = spinUntil([this] { return !events.empty(); }, 5000);
    usedUp.release();
    ::close(raw);
    ASSERT_TRUE(connected);
    ASSERT_TRUE(logged);
    EXPECT_EQ(events.front().first.EventType, DiziEvent::SocketError);
    EXPECT_EQ(events.front().first.EventSubtype, 10055);
    EXPECT_EQ(events.front().second, -1);
    EXPECT_EQ(server->State(), 0);
}

// A refused Host is quoted in the diagnostic log as far as a refused origin is, not whole.
TEST_F(ServerTest, RefusedHostIsCutInTheDiagnosticLog)
{
    const auto reply = exchange("GET /a.txt HTTP/1.1\r\nHost: " + QByteArray(65000, 'h') + "\r\n\r\n");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->statusLine, "HTTP/1.1 403 Forbidden");
    const QByteArray diag = tallyhost::test::readFile(dir.filePath(QStringLiteral("tallyhost.log")));
    EXPECT_TRUE(diag.contains("403 Forbidden: Host \"" + QByteArray(200, 'h') + "\" is not a loopback name"));
    EXPECT_LT(diag.size(), 1000);
}

// Who may make the service act from a browser: a page of the web application (its Origin, or for an
// image or a frame its Referer) and a tool, which sends none of these headers, reach the dispatcher;
// a request of any other page gets 403, reaches nothing and is logged.
TEST_F(ServerTest, OnlyTheWebApplicationsPagesAndToolsReachADispatcher)
{
    struct Case {
        const char *name;
        QByteArray request; // up to the blank line
        bool served;
    };
    const QByteArray print = "GET /printvb/kasir?cetak-billing=1&noreg=1&view=false HTTP/1.1\r\n";
    const Case cases[] = {
        {"a tool", print, true},
        {"the application's fetch", print + "Origin: http://localhost:1234\r\nSec-Fetch-Site: same-site\r\n", true},
        {"the application's image", print + "Referer: http://localhost:1234/kasir/\r\nSec-Fetch-Site: same-site\r\n", true},
        {"an address typed into the browser", print + "Sec-Fetch-Site: none\r\n", true},
        {"a page of the service's own", print + "Sec-Fetch-Site: same-origin\r\n", true},
        {"another site's image that hides its referrer", print + "Sec-Fetch-Site: cross-site\r\n", false},
        {"a page of another port that hides its referrer", print + "Sec-Fetch-Site: same-site\r\n", false},
        {"Fetch Metadata in other letters", print + "sec-fetch-site:  Cross-Site \r\n", false},
        {"another site's form posted without referrer",
         "POST /printvb/kasir HTTP/1.1\r\nSec-Fetch-Site: cross-site\r\nContent-Length: 1\r\n\r\nx", false},
        {"another site's fetch", print + "Origin: http://evil.example\r\nSec-Fetch-Site: cross-site\r\n", false},
        {"another site's image", print + "Referer: http://evil.example/\r\nSec-Fetch-Site: cross-site\r\n", false},
        {"two Origins, both allowed", print + "Origin: http://localhost:1234\r\nOrigin: http://localhost:1234\r\n", false},
        {"an Origin of a look-alike host", print + "Origin: http://\xEF\xBD\x8C" "ocalhost:1234\r\n", false},
        {"an Origin with a byte outside ASCII", print + "Origin: http://localhost:1234\xA0\r\n", false},
        {"a Referer of a look-alike host", print + "Referer: http://\xEF\xBD\x8C" "ocalhost:1234/kasir/\r\n", false},
    };
    const QString diagnostics = dir.filePath(QStringLiteral("tallyhost.log"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype asked = kasirQueries.size();
        const qsizetype logged = tallyhost::test::readFile(diagnostics).size();
        QByteArray request = c.request;
        if (!request.contains("\r\n\r\n"))
            request += "\r\n";
        const auto reply = exchange(request);
        ASSERT_TRUE(reply.has_value());
        const QByteArray newLog = tallyhost::test::readFile(diagnostics).mid(logged);
        if (c.served) {
            EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 ok");
            EXPECT_EQ(kasirQueries.size(), asked + 1);
            EXPECT_FALSE(newLog.contains("403 Forbidden")) << newLog.constData();
        } else {
            EXPECT_EQ(reply->statusLine, "HTTP/1.1 403 Forbidden");
            EXPECT_EQ(kasirQueries.size(), asked);
            EXPECT_TRUE(newLog.contains("403 Forbidden: ")) << newLog.constData();
        }
    }
    const QByteArray diag = tallyhost::test::readFile(diagnostics);
    EXPECT_TRUE(diag.contains("403 Forbidden: a request of Sec-Fetch-Site \"cross-site\" without Origin or Referer"));
    EXPECT_TRUE(diag.contains("403 Forbidden: two Origin headers"));
    // The site's own files stay for every page.
    const auto file = exchange("GET /a.txt HTTP/1.1\r\nSec-Fetch-Site: cross-site\r\n\r\n");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->body, "hello");
}

TEST_F(ServerTest, LogLinesOfStartRequestsAndStop)
{
    exchange("GET /printvb/query?cetak HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(spinUntil([this] { return !server->slotInUse(0); }));
    exchange("GET /a.txt HTTP/1.1\r\n\r\n");
    server->StopListening();
    router->closeLog();
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 4);
    const QString ts = QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d, )");
    // Every line of the run names the port the server listens on (any free one here).
    const auto line = [&](const QString &text) { return ts + QRegularExpression::escape(text.arg(port)) + '$'; };
    const QStringList expected = {
        line(QStringLiteral("-1, , 3, 0, , :%1Dedezeve service started")),
        line(QStringLiteral("0, , 2, 1, GET, 127.0.0.1:%1/printvb/query/printvb/query?cetak")),
        line(QStringLiteral("0, , 2, 0, GET, 127.0.0.1:%1/printvb/query/a.txt")),
        line(QStringLiteral("-1, , 3, 1, , :%1/printvb/queryDedezeve service stopped")),
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(QRegularExpression(expected[i]).match(lines[i]).hasMatch()) << lines[i].toStdString();
}

// The port in a line is the one the run listens on: 1237 by default, so the default lines read as
// ever; a run on another port says that one from its start on, the stop included.
TEST(ServerLogLines, CarryThePortListenedOn)
{
    QTemporaryDir dir;
    ServerLog log;
    ASSERT_TRUE(log.open(dir.filePath(QStringLiteral("log.txt"))));
    DiziEvent request;
    request.EventType = DiziEvent::Request;
    request.EventSubtype = DiziEvent::StaticRequest;
    request.Method = QStringLiteral("GET");
    request.IP = QStringLiteral("127.0.0.1");
    request.Port = 50123; // the client's own port, never the one logged
    request.Text = QStringLiteral("/a.txt");
    DiziEvent started;
    started.EventType = DiziEvent::Service;
    started.EventSubtype = DiziEvent::ServiceStarted;
    DiziEvent stopped;
    stopped.EventType = DiziEvent::Service;
    stopped.EventSubtype = DiziEvent::ServiceStopped;
    stopped.Text = QStringLiteral("Dedezeve service stopped");

    EXPECT_TRUE(ServerLog::formatLine(request, 0, QString()).endsWith(QStringLiteral("GET, 127.0.0.1:1237/a.txt")));
    EXPECT_EQ(log.port(), 1237);
    for (const int port : {1237, 8123}) {
        started.Port = port;
        log.writeEvent(started, -1, QString());
        log.writeEvent(request, 0, QString());
        log.writeEvent(stopped, -1, QString());
        EXPECT_EQ(log.port(), port);
    }
    log.close();
    QStringList lines = QString::fromUtf8(tallyhost::test::readFile(dir.filePath(QStringLiteral("log.txt")))).split(QStringLiteral("\r\n"));
    lines.removeLast();
    ASSERT_EQ(lines.size(), 6);
    const QStringList expected = {
        QStringLiteral("-1, , 3, 0, , :1237"), QStringLiteral("0, , 2, 0, GET, 127.0.0.1:1237/a.txt"),
        QStringLiteral("-1, , 3, 1, , :1237Dedezeve service stopped"), QStringLiteral("-1, , 3, 0, , :8123"),
        QStringLiteral("0, , 2, 0, GET, 127.0.0.1:8123/a.txt"), QStringLiteral("-1, , 3, 1, , :8123Dedezeve service stopped"),
    };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lines[i].mid(21), expected[i]);
}

TEST_F(ServerTest, IdleConnectionIsClosed)
{
    server->StopListening();
    ServerSettings settings;
    settings.idleTimeoutSeconds = 1;
    server.reset();
    router.reset();
    start(settings);
    Client client(port);
    client.send("GET /a.txt HTTP/1.1\r\nHost: loc"); // never completed
    EXPECT_TRUE(client.waitClosed());
    EXPECT_TRUE(client.received.isEmpty());
}

TEST_F(ServerTest, ControlErrors)
{
    try {
        server->StartListening();
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number(), Dedezeve::AlreadyListening);
        EXPECT_EQ(e.description(), QStringLiteral("Already listening"));
    }
    EXPECT_EQ(events.back().first.Text, QStringLiteral("Dedezeve service started"));
    try {
        server->setVDir(QStringLiteral("other"));
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number(), Dedezeve::VDirWhileListening);
        EXPECT_EQ(e.description(), QStringLiteral("Can't change VDir while listening"));
    }
    for (int bad : {0, 1001}) {
        try {
            server->setMaxConnections(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const AppError &e) {
            EXPECT_EQ(e.number(), Dedezeve::BadMaxConnections);
            EXPECT_EQ(e.description(), QStringLiteral("MaxConnections must be 1 to 1000"));
        }
    }
    server->setMaxConnections(1);
    server->setMaxConnections(1000);
    EXPECT_EQ(server->MaxConnections(), 1000);
}

TEST_F(ServerTest, OriginCheckCanBeTurnedOff)
{
    server->StopListening();
    ServerSettings settings;
    settings.allowedOrigins = {QStringLiteral("*")};
    server.reset();
    router.reset();
    start(settings);
    const auto reply = exchange("GET /printvb/query?cetak HTTP/1.1\r\nOrigin: http://elsewhere\r\n\r\n");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 ok");
}

// Every origin allowed to print reads its reply: a request whose one Origin is allowed is answered
// with that origin (as a browser writes it) and "Vary: Origin"; any other request keeps the fixed
// value, a refused page reads nothing, and a tool sees what it always saw.
TEST_F(ServerTest, EveryAllowedOriginIsAnsweredWithItself)
{
    struct Case {
        const char *name;
        QByteArray request; // up to the blank line
        QByteArray status;
        QByteArray allowOrigin; // the Access-Control-Allow-Origin value
        bool vary;
    };
    const QByteArray print = "GET /printvb/kasir?cetak-billing=1&noreg=1&view=false HTTP/1.1\r\n";
    const QByteArray fixed = "http://localhost:1234";
    const std::vector<std::pair<QStringList, std::vector<Case>>> runs = {
        {{QStringLiteral("http://kasir.rs.local"), QStringLiteral("http://10.1.2.3:8080")},
         {
             {"a tool", print, "HTTP/1.1 200 ok", fixed, false},
             {"the application by its name", print + "Origin: http://kasir.rs.local\r\n", "HTTP/1.1 200 ok",
              "http://kasir.rs.local", true},
             {"the application by its address", print + "Origin: http://10.1.2.3:8080\r\n", "HTTP/1.1 200 ok",
              "http://10.1.2.3:8080", true},
             {"an origin written otherwise", print + "Origin: HTTP://Kasir.RS.local:80\r\n", "HTTP/1.1 200 ok",
              "http://kasir.rs.local", true},
             {"the application's image", print + "Referer: http://10.1.2.3:8080/kasir/\r\n", "HTTP/1.1 200 ok", fixed,
              false},
             {"a file of the site for an allowed page", "GET /a.txt HTTP/1.1\r\nOrigin: http://kasir.rs.local\r\n",
              "HTTP/1.1 200 Ok", "http://kasir.rs.local", true},
             {"another site", print + "Origin: http://evil.example\r\n", "HTTP/1.1 403 Forbidden", fixed, false},
             {"a page of no origin", print + "Origin: null\r\n", "HTTP/1.1 403 Forbidden", fixed, false},
             {"the built-in origin, not listed", print + "Origin: http://localhost:1234\r\n", "HTTP/1.1 403 Forbidden",
              fixed, false},
             {"two allowed Origins", print + "Origin: http://kasir.rs.local\r\nOrigin: http://10.1.2.3:8080\r\n",
              "HTTP/1.1 403 Forbidden", fixed, false},
         }},
        {{QStringLiteral("*")},
         {
             {"any page where every origin may print", print + "Origin: http://anywhere.example:8000\r\n",
              "HTTP/1.1 200 ok", "http://anywhere.example:8000", true},
             {"a page of no origin", print + "Origin: null\r\n", "HTTP/1.1 200 ok", "null", true},
             {"an Origin outside ASCII", print + "Origin: http://\xEF\xBD\x8C" "ocalhost:1234\r\n", "HTTP/1.1 200 ok",
              fixed, false},
         }},
    };
    for (const auto &[origins, cases] : runs) {
        SCOPED_TRACE(origins.join(u' ').toStdString());
        server.reset();
        router.reset();
        ServerSettings settings;
        settings.allowedOrigins = origins;
        start(settings);
        // One connection: a page sends every request on the one it keeps, whatever came before.
        Client client(port);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            client.send(c.request + "\r\n");
            const auto reply = client.reply();
            ASSERT_TRUE(reply.has_value());
            EXPECT_EQ(reply->statusLine, c.status);
            EXPECT_EQ(reply->header("Access-Control-Allow-Origin"), " " + c.allowOrigin);
            EXPECT_EQ(reply->has("Vary"), c.vary);
            if (c.vary) {
                EXPECT_EQ(reply->header("Vary"), " Origin");
            }
        }
    }
}

TEST_F(ServerTest, HandlerSeesPathAndQueryWithBackslashes)
{
    std::vector<DynamicRequestArgs> seen;
    QObject::connect(server.get(), &Dedezeve::DynamicRequest, [&](DynamicRequestArgs &r) { seen.push_back(r); });
    ASSERT_TRUE(exchange("GET /printvb/kasir?a=x/y HTTP/1.1\r\n\r\n").has_value());
    ASSERT_TRUE(exchange("POST /printvb/kasir?q=1 HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc").has_value());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].URI, QStringLiteral("\\printvb\\kasir"));
    EXPECT_EQ(seen[0].Params, QStringLiteral("a=x\\y"));
    EXPECT_EQ(seen[1].Method, QStringLiteral("POST"));
    EXPECT_EQ(seen[1].URI, QStringLiteral("\\printvb\\kasir?q=1"));
    EXPECT_EQ(seen[1].Params, QStringLiteral("abc"));
    const auto logged = std::find_if(events.begin(), events.end(),
                                     [](const auto &e) { return e.first.EventSubtype == DiziEvent::DynamicGet; });
    ASSERT_NE(logged, events.end());
    EXPECT_EQ(logged->first.Text, QStringLiteral("/printvb/kasir?a=x/y"));
}

TEST_F(ServerTest, HandlerThatThrowsDoesNotStopTheServer)
{
    QObject::connect(server.get(), &Dedezeve::DynamicRequest,
                     [](DynamicRequestArgs &) { throw std::runtime_error("handler broke"); });
    const auto reply = exchange("GET /printvb/query?cetak HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 ok"); // the router had answered before the throw
    EXPECT_TRUE(exchange("GET /a.txt HTTP/1.1\r\n\r\n").has_value());
}

TEST_F(ServerTest, RequestsAreServedWhileADispatcherWaits)
{
    bool innerServed = false;
    router->setDispatcher(QStringLiteral("\\printvb\\remun"), [&](const QString &) {
        Client inner(port);
        inner.send("GET /printvb/query?cetak HTTP/1.1\r\n\r\n");
        innerServed = inner.reply().has_value();
        return QByteArray("done");
    });
    const auto reply = exchange("GET /printvb/remun?x=1 HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(innerServed);
    EXPECT_EQ(reply->body, "done");
}

TEST_F(ServerTest, PeerThatLeavesDuringAWaitNeverGetsAnotherConnectionsReply)
{
    auto outer = std::make_unique<Client>(port);
    std::unique_ptr<Client> inner;
    std::optional<Reply> innerReply;
    router->setDispatcher(QStringLiteral("\\printvb\\remun"), [&](const QString &) {
        outer->reset();
        spinUntil([&] { return !server->slotInUse(0); });
        inner = std::make_unique<Client>(port); // takes the freed slot 0
        inner->send("GET /a.txt HTTP/1.1\r\n\r\n");
        innerReply = inner->reply();
        return QByteArray("late");
    });
    outer->send("GET /printvb/remun?x=1 HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(spinUntil([&] { return innerReply.has_value(); }));
    EXPECT_EQ(innerReply->body, "hello");
    inner->send("GET /printvb/query?cetak HTTP/1.1\r\n\r\n");
    const auto next = inner->reply();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->body, BOM + R"({"Status":"Sukses Dicetak"})");
}

TEST_F(ServerTest, NoFreeFileDescriptorAnswersServerBusy)
{
    Client client(port);
    client.send("GET /printvb/query?cetak HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(client.reply().has_value());
    DescriptorsUsedUp usedUp;
    ASSERT_TRUE(usedUp.active());
    events.clear();
    client.send("GET /a.txt HTTP/1.1\r\n\r\n");
    const auto reply = client.reply();
    usedUp.release();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->statusLine, "HTTP/1.1 500.13 Server busy");
    EXPECT_EQ(reply->body, "<html><body><h1>500.13 Server busy</h1></body></html>");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first.EventSubtype, DiziEvent::StaticRequest);
    EXPECT_EQ(events[1].first.EventSubtype, DiziEvent::NoFileFree);
    EXPECT_EQ(events[1].first.Text, QStringLiteral("Ran out of file numbers"));
}

} // namespace

namespace {

int g_trims = 0;

} // namespace

// Giving freed memory back holds the C library's lock for as long as it walks the heap, so it never
// starts while a request is being answered or waits to be: it is put off until none does.
TEST_F(ServerTest, FreedMemoryGoesBackOnlyWhileNoRequestIsServedOrWaits)
{
    g_trims = 0;
    heap::testing::setTrim([] { ++g_trims; });
    const auto restore = qScopeGuard([] { heap::testing::setTrim(nullptr); });
    std::optional<int> trimsWhileServing;
    router->setDispatcher(QStringLiteral("\\printvb\\kasir"), [&](const QString &) {
        heap::requestDone();
        heap::testing::fireDueTrims(); // falls due while this request is being answered
        trimsWhileServing = g_trims;
        JNode reply;
        reply.setValue(QStringLiteral("Status"), "Kasir");
        return replyBytes(&reply);
    });

    heap::requestDone();
    test::PlainClient client(port, test::PlainClient::get("/printvb/kasir?cetak-billing=1"));
    ASSERT_TRUE(client.sent());
    // The request is ready and not yet served when the give-back falls due.
    heap::testing::fireDueTrims();
    EXPECT_EQ(g_trims, 0);
    EXPECT_FALSE(trimsWhileServing.has_value());

    ASSERT_TRUE(spinUntil([&] { return client.finished(); }));
    EXPECT_TRUE(client.reply().contains("\"Status\":\"Kasir\"")) << client.reply().toStdString();
    ASSERT_TRUE(trimsWhileServing.has_value());
    EXPECT_EQ(*trimsWhileServing, 0);
    // Nothing waits now: what was put off runs.
    heap::testing::fireDueTrims();
    EXPECT_GE(g_trims, 1);
}
