/*
 * Brings the pharmacy's HTTP service up for each test and reads back what it did. SetUp runs the
 * base fixture, loads the shared rows once and starts the server; farmasi() then sends a request
 * to it. What the request printed or showed is collected as texts by labels() and previewLabels(),
 * while rows() goes to the database without HTTP.
 */
#include "pharmacytest.h"

#include "httpget.h"

#include "core/koneksi.h"
#include "platform/report/report.h"

#include <QFile>
#include <QUrl>
#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

void loadPharmacyRows()
{
    static bool loaded = false; // once per program: every suite reads the same rows
    if (loaded)
        return;
    QFile file(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/tests/pharmacy/rows.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("tests/pharmacy/rows.sql cannot be read");
    TestDatabase::instance().exec(QString::fromUtf8(file.readAll()));
    // Set only after the script has run, so a failed load is tried again by the next test.
    loaded = true;
}

} // namespace

void PharmacyTest::SetUp()
{
    DocumentTest::SetUp();
    // A fatal failure in the base only returns from the base, so it has to be checked here.
    if (HasFatalFailure())
        return;
    ASSERT_NO_THROW(loadPharmacyRows());
    ServerSettings settings;
    // Port 0 lets the system choose a free one, which can be read only after listening has begun.
    settings.port = 0;
    settings.vdir = env.folder();
    m_server = std::make_unique<Dedezeve>(settings);
    router.attach(*m_server);
    m_server->StartListening();
    m_port = m_server->listeningPort();
    ASSERT_NE(m_port, 0);
}

std::string PharmacyTest::farmasi(const QString &query)
{
    // The client percent-encodes what a URL cannot carry as it is.
    const QByteArray target = "/printvb/farmasi?" + QUrl::toPercentEncoding(query, "=&,/-_.~");
    const QByteArray body = httpGetBody(m_port, target);
    settle();
    // Without the mark the reply can be compared directly with ok().
    return (body.startsWith(kReplyMark) ? body.mid(kReplyMark.size()) : body).toStdString();
}

::testing::Matcher<std::string> PharmacyTest::failed(const char *status)
{
    return ::testing::StartsWith(std::string(R"({"Status":")") + status + R"(","Error":")");
}

RowSet PharmacyTest::rows(const QString &sql, const QVariantList &values)
{
    // Held in a named variable so that it lasts through the read.
    Koneksi::ConnectionScope connection;
    return Koneksi::ReadRs(sql, values);
}

QList<QStringList> PharmacyTest::labels() const
{
    QList<QStringList> all;
    for (const printing::RecordedJob &job : printer().jobs())
        for (const printing::RecordedPage &page : job.pages)
            all << page.texts;
    return all;
}

QStringList PharmacyTest::itemsOf(const QList<QStringList> &labels, const QStringList &names)
{
    QStringList items;
    for (const QStringList &label : labels)
        for (const QString &text : label)
            if (names.contains(text))
                items << text;
    return items;
}

QList<QStringList> PharmacyTest::previewLabels(const QString &window)
{
    QList<QStringList> all;
    for (printing::PrintWindow *w : shown(window))
        for (report::Report *r : w->reports()) {
            const report::PageModel &pages = r->pages();
            for (int i = 0; i < pages.pageCount(); ++i)
                all << pages.pageTexts(i);
        }
    return all;
}

} // namespace tallyhost::test
