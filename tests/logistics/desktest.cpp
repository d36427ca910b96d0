/*
 * Runs a real server for each test and checks what a query sent to it answers and prints. SetUp
 * loads the extra rows, attaches the router and starts listening; only then does get() have a port
 * to call. expectPrinted() builds on get() and the recording printer, while ok() and failed()
 * supply the replies to compare with.
 */
#include "desktest.h"

#include "httpget.h"

#include "core/koneksi.h"
#include "printing/printwindow.h"

#include <QFile>
#include <QUrl>

namespace tallyhost::test {

namespace {

void loadTestRows()
{
    static bool loaded = false; // once per program, after the demo rows
    if (loaded)
        return;
    QFile file(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/tests/logistics/rows.sql"));
    // Throwing leaves the flag false; SetUp turns the exception into a fatal failure.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("tests/logistics/rows.sql cannot be read");
    TestDatabase::instance().exec(QString::fromUtf8(file.readAll()));
    loaded = true;
}

} // namespace

DeskTest::DeskTest(const doc::Module &module, PrintEnvironment::Printer printer) : DocumentTest(module, Rows::Demo, printer) {}

DeskTest::~DeskTest() = default;

void DeskTest::SetUp()
{
    DocumentTest::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_NO_THROW(loadTestRows());
    ServerSettings settings;
    // Port 0 lets the system pick a free port, so the real number can be read only after
    // StartListening.
    settings.port = 0;
    settings.vdir = env.folder();
    m_server = std::make_unique<Dedezeve>(settings);
    router.attach(*m_server);
    m_server->StartListening();
    m_port = m_server->listeningPort();
    ASSERT_NE(m_port, 0);
}

std::string DeskTest::get(const QString &query)
{
    const QString path = QString(module.options().dispatcher.path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The pair separators stay as they are, while a blank is encoded: "b=1 2" is sent as
    // "b=1%202".
    const QByteArray target = path.toUtf8() + '?' + QUrl::toPercentEncoding(query, "=&,/-_.~");
    const QByteArray body = httpGetBody(m_port, target);
    settle();
    return (body.startsWith(kReplyMark) ? body.mid(kReplyMark.size()) : body).toStdString();
}

std::string DeskTest::ok(const char *by, const char *status)
{
    std::string json = std::string(R"({"Status":")") + status + '"';
    if (*by)
        json += std::string(R"(,"by":")") + by + '"';
    return json + '}';
}

// Drops the closing brace and leaves the error text open, so the result is a prefix to match, not
// complete JSON.
std::string DeskTest::failed(const char *by, const char *status)
{
    std::string json = ok(by, status);
    json.pop_back();
    return json + R"(,"Error":")";
}

void DeskTest::expectPrinted(const QList<PrintCase> &cases, const std::string &reply)
{
    for (const PrintCase &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        env.printer().clear();
        EXPECT_EQ(get(c.query), reply);
        // Stops at the first case with a wrong job count, since the text checks below read the
        // last job.
        ASSERT_EQ(env.printer().jobs().size(), 1);
        const QString text = printed();
        for (const QString &expected : c.printed)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in\n" << text.toStdString();
        for (const QString &unexpected : c.absent)
            EXPECT_FALSE(text.contains(unexpected)) << unexpected.toStdString() << " in\n" << text.toStdString();
    }
}

report::Report &DeskTest::previewReport(const QString &window) const
{
    printing::PrintWindow *shown = printing::windows::current(window);
    if (!shown || shown->reports().isEmpty())
        throw std::runtime_error(("no preview of " + window).toStdString());
    return *shown->reports().constFirst();
}

RowSet DeskTest::rows(const QString &sql, const QVariantList &values)
{
    // Stays open until the result has been built, then closes on return.
    Koneksi::ConnectionScope connection;
    return Koneksi::ReadRs(sql, values);
}

bool showsPicture(report::Report &report, const QString &object)
{
    // A picture item with the right name but a null image does not count.
    for (const report::Page &page : report.pages().pages())
        for (const report::PageItem &item : page.items)
            if (const auto *p = std::get_if<report::PictureItem>(&item); p && p->objectName == object && !p->image.isNull())
                return true;
    return false;
}

} // namespace tallyhost::test
