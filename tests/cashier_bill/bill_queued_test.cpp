// Large bills asked for at once, as several tabs of a busy ward and a page that retries send them: the
// server serves every request that is ready in one turn of its event loop, and each print's rows,
// pages and window must be gone when its reply is out, so the prints of one turn need the memory of
// one print, not of all of them.
#include "billfixture.h"

#include "eventloop.h"
#include "plainclient.h"
#include "platform/heap.h"
#include "platform/printer.h"
#include "sanitizer.h"

#include <QFile>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

const QString kLargeNoreg = QStringLiteral("2612199003");
constexpr int kLines = 20000;

// The large registration: the patient and rooms of the fixture, many service lines under two visits.
constexpr auto kLargeBillRows = R"sql(
    insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, tglpulang, nocmfk, objectruanganlastfk,
                                objectkelasfk, objectpegawaifk, objectrekananfk) values
        ('pd-L', 21, '2612199003', '2026-12-19 07:00:00', null, 91, 12, 31, 51, 41);
    insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk, objectkamarfk, objectpegawaifk) values
        ('apd-L1', 'pd-L', 11, null, 52), ('apd-L2', 'pd-L', 12, 21, 53);
    insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual, hargadiscount)
        select 'pp-L' || n, case when n % 2 = 0 then 'apd-L1' else 'apd-L2' end, 81 + n % 3,
               timestamp '2026-12-19 07:00:00' + n * interval '1 second', 1 + n % 3, 12500 + (n % 40) * 2500,
               case when n % 5 <> 0 then 1000 end
        from generate_series(1, %1) n;
)sql";

// Makes every print's PDF, as the CUPS path does, and lets it go.
class PdfDroppingPrinter : public printing::ReportPrinter {
public:
    explicit PdfDroppingPrinter(printing::ReportPrinter *restore) : m_restore(restore) { printing::setActivePrinter(this); }
    ~PdfDroppingPrinter() override { printing::setActivePrinter(m_restore); }
    bool print(const printing::PageSource &pages, const printing::PrintRequest &, QString *error) override
    {
        QList<int> order;
        for (int i = 0; i < pages.pageCount(); ++i)
            order << i;
        const bool made = !printing::documentPdf(pages, order, QStringLiteral("bill")).isEmpty();
        if (!made && error)
            *error = QStringLiteral("no PDF");
        prints += made ? 1 : 0;
        return made;
    }
    bool printRaw(const QByteArray &, const QString &, const QString &, QString *) override { return false; }
    int prints = 0;

private:
    printing::ReportPrinter *m_restore;
};

// The process's resident memory and its high-water mark since the mark was last set back, in bytes.
qint64 statusBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

class BillQueuedTest : public BillServerTest {
protected:
    void SetUp() override
    {
        BillServerTest::SetUp();
        if (HasFatalFailure())
            return;
        db().exec(QString::fromUtf8(kLargeBillRows).arg(kLines));
    }

    // Sends `count` requests for the large bill before the server's loop runs, so all of them are
    // ready in its next turn, then lets it answer them; the peak of the resident memory over the
    // memory before, in bytes, and the replies' bodies.
    qint64 peakOfQueued(int count, QList<QByteArray> *bodies)
    {
        heap::giveBack();
        const qint64 before = statusBytes("VmRSS:");
        if (!resetPeak())
            return -1;
        std::vector<std::unique_ptr<PlainClient>> clients;
        for (int i = 0; i < count; ++i)
            clients.push_back(std::make_unique<PlainClient>(
                port, PlainClient::get("/printvb/kasir?cetak-billing=1&noreg=" + kLargeNoreg.toUtf8() + "&view=false")));
        std::vector<bool> done(clients.size(), false);
        spinUntil([&] {
            bool all = true;
            for (size_t i = 0; i < clients.size(); ++i)
                all = (done[i] = done[i] || clients[i]->finished()) && all;
            return all;
        }, 600000);
        for (auto &c : clients)
            *bodies << (c->sent() ? c->body() : QByteArray("not sent"));
        return statusBytes("VmHWM:") - before;
    }
};

} // namespace

TEST_F(BillQueuedTest, BillsQueuedInOneTurnPeakAtTheMemoryOfOne)
{
    if (kSanitizerAllocator)
        GTEST_SKIP() << "the address sanitizer's allocator keeps freed memory in quarantine, not the C library";
    PdfDroppingPrinter printer(&env.printer());
    const QByteArray reply = kBom + R"({"Status":"Cetak Billing!!"})";

    QList<QByteArray> bodies;
    peakOfQueued(1, &bodies); // the designs, fonts and the kept statement are made once
    bodies.clear();
    const qint64 one = peakOfQueued(1, &bodies);
    ASSERT_GT(one, 0) << "the peak of the resident memory cannot be read or set back";
    const qint64 four = peakOfQueued(4, &bodies);
    ASSERT_EQ(bodies, QList<QByteArray>(5, reply));
    EXPECT_EQ(printer.prints, 6);
    // One print's memory again, with room for what the C library keeps between prints: well under
    // the two prints' worth that a second print still held would add.
    EXPECT_LT(four, one * 3 / 2) << "one bill: " << one / 1048576 << " MB over before; four at once: " << four / 1048576
                                 << " MB";
}
