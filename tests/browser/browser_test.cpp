// The service's origin check as a real browser meets it: headless Chromium opens a page of the web
// application's origin, whose calls print, and a page of another origin, whose image and forms of
// the same print URL print nothing and are logged; with two origins allowed, a page of each prints
// once and reads its reply. Pages come from small web servers of the test; the service is the real
// one on a loopback port with the recording printer behind it.
#include "documenttest.h"
#include "servedrouter.h"

#include "cashier/frmkasir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <unistd.h>

namespace tallyhost::test {

namespace {

// One page for every path but the icon; each reply closes its connection.
class PageServer {
public:
    PageServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    // On 127.0.0.1 (which "localhost" reaches too); port 0: a free one.
    bool listen(quint16 port) { return m_server.listen(QHostAddress::LocalHost, port); }
    quint16 port() const { return m_server.serverPort(); }
    void setPage(const QByteArray &html) { m_page = html; }
    int pagesServed() const { return m_served; }

private:
    void serve(QTcpSocket *socket)
    {
        socket->setParent(&m_server);
        auto received = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            *received += socket->readAll();
            if (!received->contains("\r\n\r\n"))
                return;
            const QByteArray path = received->split(' ').value(1);
            const bool page = !path.startsWith("/favicon");
            const QByteArray body = page ? m_page : QByteArray();
            m_served += page ? 1 : 0;
            socket->write((page ? "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                                : "HTTP/1.1 404 Not Found\r\n")
                          + QByteArray("Content-Length: ") + QByteArray::number(body.size())
                          + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer m_server;
    QByteArray m_page;
    int m_served = 0;
};

class BrowserTest : public DocumentTest {
protected:
    BrowserTest() : DocumentTest(cashier::frmKasir::module()) {}

    void SetUp() override
    {
        m_chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (m_chromium.isEmpty())
            GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it): the origin check was not tried "
                            "in a browser";
        DocumentTest::SetUp();
        if (HasFatalFailure())
            return;
        // The web application's origin is http://localhost:1234, as the service ships; when that port
        // is taken here, another one, and the service is told so.
        ServerSettings settings;
        if (!m_application.listen(1234)) {
            ASSERT_TRUE(m_application.listen(0));
            settings.accessControlAllowOrigin = QStringLiteral("http://localhost:%1").arg(m_application.port());
        }
        ASSERT_TRUE(m_foreign.listen(0));
        m_service = std::make_unique<ServedRouter>(env.folder(), settings);
        app::registerDispatchers(m_service->router());
        ASSERT_TRUE(m_service->ready());
    }

    // The print URL of the demo hospital's bill, at the service as a page names it.
    QString printUrl(const QString &host) const
    {
        return QStringLiteral("http://%1:%2/printvb/kasir?cetak-billing=1&noreg=2612153001&view=false").arg(host).arg(m_service->port());
    }

    // Loads the page in headless Chromium, its scripts and requests run to their end, and gives the
    // page as the browser has it then; the browser's own output goes to *output.
    QString browse(const QString &url, QString *output)
    {
        QTemporaryDir profile;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.insert(QString::fromLatin1(name), profile.path());
        // The browser keeps the machine's clock when the suite runs on a shifted one: libfaketime slows
        // its every reading of the clock so far that a page no longer loads in time, and nothing the
        // page does here depends on the date.
        QStringList preload = environment.value(QStringLiteral("LD_PRELOAD")).split(u':', Qt::SkipEmptyParts);
        preload.removeIf([](const QString &library) { return library.contains(QLatin1String("faketime")); });
        if (preload.isEmpty())
            environment.remove(QStringLiteral("LD_PRELOAD"));
        else
            environment.insert(QStringLiteral("LD_PRELOAD"), preload.join(u':'));
        QStringList arguments = {QStringLiteral("--headless"), QStringLiteral("--disable-gpu"), QStringLiteral("--disable-quic"),
                                 QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
                                 QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                                 QStringLiteral("--user-data-dir=") + profile.filePath(QStringLiteral("profile")),
                                 // Time stands still while a request is open, so the page's fetch ends first.
                                 QStringLiteral("--virtual-time-budget=10000"), QStringLiteral("--dump-dom"), url};
        // Chromium's sandbox cannot start as root (the tests run as root in CI).
        if (::geteuid() == 0)
            arguments.prepend(QStringLiteral("--no-sandbox"));
        QProcess browser;
        browser.setProcessEnvironment(environment);
        browser.start(m_chromium, arguments);
        // The pages and the service answer on this thread: the event loop runs while the browser does.
        const bool ended = spinUntil([&] { return browser.state() == QProcess::NotRunning; }, 60000);
        if (!ended) {
            browser.kill();
            browser.waitForFinished(5000);
        }
        settle();
        *output = QString::fromLocal8Bit(browser.readAllStandardError()).right(3000);
        EXPECT_TRUE(ended) << "the browser did not end";
        EXPECT_EQ(browser.exitCode(), 0) << output->toStdString();
        return QString::fromUtf8(browser.readAllStandardOutput());
    }

    int refusalsLogged() const { return int(env.log().count(QStringLiteral("403 Forbidden: "))); }

    // The service again, with these origins allowed.
    void restartService(const QStringList &allowedOrigins)
    {
        m_service.reset();
        ServerSettings settings;
        settings.allowedOrigins = allowedOrigins;
        m_service = std::make_unique<ServedRouter>(env.folder(), settings);
        app::registerDispatchers(m_service->router());
        ASSERT_TRUE(m_service->ready());
    }

    // A page that prints the bill with fetch and puts what it read, or why it could not, in its title.
    static QByteArray printingPage(const QString &url)
    {
        return QStringLiteral(R"(<!doctype html><title>start</title>
<script>
fetch('%1').then(r => r.text()).then(t => { document.title = 'answered ' + t; }, e => { document.title = 'failed ' + e; });
</script>)").arg(url).toUtf8();
    }

    QString m_chromium;
    PageServer m_application, m_foreign;
    std::unique_ptr<ServedRouter> m_service;
};

} // namespace

TEST_F(BrowserTest, TheApplicationsPagePrintsAndAForeignPagesImageAndFormsPrintNothing)
{
    // The web application's page: a call with fetch, whose answer it reads, and an image of the print
    // URL, which carries the page's address as its Referer.
    m_application.setPage(QStringLiteral(R"(<!doctype html><title>start</title>
<img src="%1">
<script>
fetch('%1').then(r => r.text()).then(t => { document.title = 'answered ' + t; }, e => { document.title = 'failed ' + e; });
</script>)").arg(printUrl(QStringLiteral("localhost"))).toUtf8());
    QString output;
    const QString application = browse(QStringLiteral("http://localhost:%1/").arg(m_application.port()), &output);
    EXPECT_EQ(m_application.pagesServed(), 1);
    EXPECT_TRUE(application.contains(QStringLiteral(R"(<title>answered {"Status":"Cetak Billing!!"}</title>)")))
        << application.toStdString() << output.toStdString();
    ASSERT_EQ(env.printer().jobs().size(), 2) << env.log().toStdString();
    for (const printing::RecordedJob &job : env.printer().jobs())
        EXPECT_EQ(job.printerName, printerOf(QStringLiteral("Billing")));
    EXPECT_EQ(refusalsLogged(), 0) << env.log().toStdString();

    // A page of another origin that hides its address: the same URL as an image from the service's
    // two loopback names, as a form sent with GET and as one posted, each into a frame.
    const QString url = printUrl(QStringLiteral("localhost"));
    m_foreign.setPage(QStringLiteral(R"(<!doctype html><meta name="referrer" content="no-referrer"><title>foreign</title>
<img referrerpolicy="no-referrer" src="%1">
<img referrerpolicy="no-referrer" src="%2">
<iframe name="byget"></iframe><iframe name="bypost"></iframe>
<form id="get" method="get" target="byget" action="%3">
<input name="cetak-billing" value="1"><input name="noreg" value="2612153001"><input name="view" value="false"></form>
<form id="post" method="post" target="bypost" action="%1"><input name="cetak-billing" value="1"></form>
<script>document.getElementById('get').submit(); document.getElementById('post').submit();</script>)")
                          .arg(url, printUrl(QStringLiteral("127.0.0.1")), url.left(url.indexOf(QLatin1Char('?'))))
                          .toUtf8());
    const QString foreign = browse(QStringLiteral("http://127.0.0.1:%1/").arg(m_foreign.port()), &output);
    EXPECT_EQ(m_foreign.pagesServed(), 1);
    EXPECT_TRUE(foreign.contains(QStringLiteral("<title>foreign</title>"))) << foreign.toStdString() << output.toStdString();
    EXPECT_EQ(env.printer().jobs().size(), 2) << "a foreign page printed";
    const QString log = env.log();
    EXPECT_EQ(refusalsLogged(), 4) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("403 Forbidden: a request of Sec-Fetch-Site \"cross-site\" without Origin or Referer")), 2)
        << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("403 Forbidden: a request of Sec-Fetch-Site \"same-site\" without Origin or Referer")), 1)
        << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("403 Forbidden: origin \"null\" is not allowed")), 1) << log.toStdString();
}

// The web application reached by its name and by its address: IT lists both origins, and a page of
// each prints once and reads the reply, so nobody clicks again. A page of an origin not listed prints
// nothing and reads nothing.
TEST_F(BrowserTest, APageOfEachAllowedOriginPrintsOnceAndReadsItsReply)
{
    PageServer byAddress, refused;
    ASSERT_TRUE(byAddress.listen(0));
    ASSERT_TRUE(refused.listen(0));
    const QString byName = QStringLiteral("http://localhost:%1").arg(m_application.port());
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(byAddress.port());
    restartService({byName, address});
    if (HasFatalFailure())
        return;

    struct Page {
        const char *name;
        PageServer &server;
        QString origin;
        QString serviceHost; // as the page names the service
        bool allowed;
    };
    const Page pages[] = {
        {"by the application's name", m_application, byName, QStringLiteral("localhost"), true},
        {"by the application's address", byAddress, address, QStringLiteral("127.0.0.1"), true},
        {"an origin not listed", refused, QStringLiteral("http://localhost:%1").arg(refused.port()),
         QStringLiteral("localhost"), false},
    };
    qsizetype printed = 0;
    for (const Page &page : pages) {
        SCOPED_TRACE(page.name);
        page.server.setPage(printingPage(printUrl(page.serviceHost)));
        const int refusals = refusalsLogged();
        QString output;
        const QString dom = browse(page.origin + QLatin1Char('/'), &output);
        if (page.allowed) {
            EXPECT_TRUE(dom.contains(QStringLiteral(R"(<title>answered {"Status":"Cetak Billing!!"}</title>)")))
                << dom.toStdString() << output.toStdString();
            ++printed;
            EXPECT_EQ(refusalsLogged(), refusals) << env.log().toStdString();
        } else {
            EXPECT_TRUE(dom.contains(QStringLiteral("<title>failed TypeError: Failed to fetch</title>")))
                << dom.toStdString() << output.toStdString();
            EXPECT_EQ(refusalsLogged(), refusals + 1) << env.log().toStdString();
            EXPECT_TRUE(env.log().contains(QStringLiteral("403 Forbidden: origin \"%1\" is not allowed").arg(page.origin)))
                << env.log().toStdString();
        }
        // Each allowed page printed the bill once: read, its answer asks for no second click.
        EXPECT_EQ(env.printer().jobs().size(), printed) << env.log().toStdString();
    }
}

} // namespace tallyhost::test
