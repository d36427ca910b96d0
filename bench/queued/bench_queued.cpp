// Large bills asked for at once, as several tabs of a busy ward and a page that retries do: the service
// program (build/tallyhost) is stopped (SIGSTOP) while the requests are sent, each on a connection of
// its own, and let go (SIGCONT), so all of them are ready in one turn of its event loop and served
// one after another in it. Each bill prints directly through a raw queue of the private CUPS server
// whose printer is a listener here.
//
// Printed: for 1, 4 and 8 bills queued so, the peak of the service's resident memory (VmHWM, set back
// before each run) and the time until the last reply; with OLD_BUILD=DIR (a build folder of an
// earlier commit; OLD_REPORTS=DIR its designs, default its source folder's reports as they are now)
// that build's service on the same rows, in alternate runs. Target: 8 queued bills peak within 1.5
// times one bill's peak.
//
// Left out: the printer takes the bytes at once (no device, no driver queue or filter); the database
// is on the same machine with the bench's small tables; the requests carry no browser headers.
//
// Needs scripts/test-db start and scripts/test-cups start; run it from the build folder (or with
// TALLYHOST_BUILD_DIR set). Argument: [lines of the bill (100000)].
#include "../benchbilling.h"
#include "../benchdatabase.h"
#include "../benchprocess.h"
#include "../benchservice.h"

#include "cupsqueue.h"
#include "plainclient.h"

#include <QApplication>
#include <QElapsedTimer>

#include <csignal>
#include <memory>
#include <vector>

using namespace tallyhost;

namespace {

const QString kNoreg = bench::billNumber(1);
int g_lines = 100000;

// One registration of g_lines service lines.
bool loadBill(QSqlDatabase &db)
{
    return bench::loadBills(db, {g_lines});
}

struct Run {
    double peakMb = -1;
    double beforeMb = -1;
    double seconds = 0;
    bool ok = false;
};

// `count` bills queued while the service is stopped, then served in one turn; every job taken.
Run queued(bench::Service &service, test::CupsQueue &queue, int count)
{
    Run run;
    const auto idle = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    idle(11000); // past the service's own give-back when idle
    run.beforeMb = bench::residentMegabytes(service.pid());
    if (!bench::resetPeakMemory(service.pid()) || ::kill(pid_t(service.pid()), SIGSTOP) != 0)
        return run;
    std::vector<std::unique_ptr<test::PlainClient>> requests;
    for (int i = 0; i < count; ++i)
        requests.push_back(std::make_unique<test::PlainClient>(
            service.port(), test::PlainClient::get("/printvb/kasir?cetak-billing=1&noreg=" + kNoreg.toUtf8() + "&view=false")));
    QElapsedTimer timer;
    timer.start();
    ::kill(pid_t(service.pid()), SIGCONT);
    std::vector<bool> done(requests.size(), false);
    for (bool all = false; !all && timer.elapsed() < 1800000;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        all = true;
        for (size_t i = 0; i < requests.size(); ++i)
            all = (done[i] = done[i] || requests[i]->finished()) && all;
    }
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.ok = true;
    for (const auto &r : requests)
        run.ok = run.ok && r->sent() && r->body() == bench::kBillReplyBody;
    for (int i = 0; i < count; ++i) {
        QString why;
        if (queue.waitForJob(&why, 600000).isEmpty()) {
            std::fprintf(stderr, "benchmark: no job arrived: %s\n", qPrintable(why));
            run.ok = false;
        }
    }
    queue.forgetTakenJobs();
    run.peakMb = bench::statusMegabytes(service.pid(), "VmHWM:");
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    bench::startProcess();
    QApplication app(argc, argv);
    if (argc > 1)
        g_lines = std::max(100, atoi(argv[1]));

    const bench::BenchDatabase database(QStringLiteral("bench_queued"), bench::buildDir(BENCH_BUILD_DIR),
                                        QStringLiteral(BENCH_SOURCE_DIR), &loadBill);
    if (!database.ok())
        return 2;
    const std::unique_ptr<test::CupsQueue> printerQueue = bench::billingQueue();
    if (!printerQueue)
        return 2;
    test::CupsQueue &queue = *printerQueue;

    const auto services = bench::comparedServices(QStringLiteral(BENCH_BUILD_DIR), QStringLiteral(BENCH_SOURCE_DIR));
    for (const auto &service : services) {
        if (!service->ok())
            return 2;
        // Once before: the designs, fonts, the pooled connection and the bill's kept statement.
        QString why;
        if (service->printBill(kNoreg) < 0 || queue.waitForJob(&why, 600000).isEmpty()) {
            std::fprintf(stderr, "benchmark: %s did not print the bill %s\n", qPrintable(service->label()), qPrintable(why));
            return 1;
        }
        queue.forgetTakenJobs();
    }

    const int counts[] = {1, 4, 8};
    std::vector<std::vector<Run>> runs(services.size());
    int failures = 0;
    for (int count : counts)
        for (size_t who = 0; who < services.size(); ++who) {
            runs[who].push_back(queued(*services[who], queue, count));
            failures += runs[who].back().ok ? 0 : 1;
        }

    std::printf("%d-line bills queued in one turn of the service's event loop, printed through a CUPS raw queue:\n", g_lines);
    for (size_t who = 0; who < services.size(); ++who) {
        std::printf("  %s\n", qPrintable(services[who]->label()));
        for (size_t i = 0; i < runs[who].size(); ++i)
            std::printf("    %d queued: peak %7.1f MB resident (%.1f MB before), last reply after %6.1f s%s\n", counts[i],
                        runs[who][i].peakMb, runs[who][i].beforeMb, runs[who][i].seconds, runs[who][i].ok ? "" : "  FAILED");
        std::printf("    8 queued / 1: %.2f (target <= 1.5)\n",
                    runs[who][0].peakMb > 0 ? runs[who][2].peakMb / runs[who][0].peakMb : 0.0);
    }
    if (failures)
        std::printf("SOME RUNS FAILED (%d)\n", failures);
    return failures ? 1 : 0;
}
