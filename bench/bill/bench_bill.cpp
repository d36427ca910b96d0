// The direct print of a patient bill as the desk has it: the service program (build/tallyhost) runs
// on its own, the bill is asked for over HTTP, printed through a raw queue of the private CUPS server
// (scripts/test-cups start) whose printer is a listener here, and timed from the request's first byte
// to the reply's last. Beside it, in the same interleaved rounds, a bare CUPS client
// (bench_bill_cups_client: libcups alone) sends the same PDF to the same queue: once as one Print-Job
// request on a kept connection, once through libcups's usual cupsCreateJob calls. Each round waits
// until the queue's printer has the job before the next begins.
//
// Printed: the 30-line bill's median and 99th percentile against the bare client's (target: at most
// 1.3 times the Print-Job client) and the service's CPU time a print (its own work; the rest of its
// time is waiting for the database and for CUPS); the 10,000-line bill's median (with OLD_BUILD=DIR,
// a build folder of an earlier commit, its tallyhost is run beside this one on the same rows, in
// alternate rounds, with the designs of OLD_REPORTS, default its source folder's reports as they are
// now, so give the commit's own when they differ: target at most half its time); the service's
// resident memory before the 10,000-line bill and one second after each of MEMORY_PRINTS (20) of them
// (target: within 10 MB of before).
//
// Left out: the bare client reads no rows, fills no report and makes no PDF (it sends the service's
// own PDF of the bill), so the ratio holds the service's whole work against CUPS's part of it alone;
// the printer is a listener that takes the bytes at once (no device, no driver queue, no filter); the
// database is on the same machine with the bench's small tables; one request at a time.
//
// Needs scripts/test-db start and scripts/test-cups start; run it from the build folder (or with
// TALLYHOST_BUILD_DIR set). Arguments: [rounds of the 30-line bill (200)] [rounds of the 10,000-line
// bill (5)].
#include "../benchbilling.h"
#include "../benchdatabase.h"
#include "../benchprocess.h"
#include "../benchservice.h"

#include "cupsqueue.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <arpa/inet.h>
#include <cups/cups.h>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace tallyhost;
using bench::Service;
using bench::cpuMilliseconds;
using bench::residentMegabytes;

namespace {

const QString kSmallBill = bench::billNumber(1);
const QString kLargeBill = bench::billNumber(2);

// Two registrations: one of 30 service lines and one of 10,000.
bool loadBills(QSqlDatabase &db)
{
    return bench::loadBills(db, {30, 10000});
}

// bench_bill_cups_client, asked one job at a time.
class BareClient {
public:
    BareClient(const QString &program, const QString &queue, const QString &pdfFile)
    {
        m_process.setProgram(program);
        m_process.setArguments({queue, pdfFile});
        m_process.start();
        m_process.waitForStarted();
    }
    ~BareClient()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }
    // The job's time as the client measured it, in milliseconds; negative when it failed.
    double send(const char *how)
    {
        m_process.write(QByteArray(how) + '\n');
        m_process.waitForBytesWritten();
        while (!m_process.canReadLine() && m_process.waitForReadyRead(60000)) {
        }
        const QByteArray line = m_process.readLine().trimmed();
        bool ok = false;
        const double us = line.toDouble(&ok);
        if (!ok)
            std::fprintf(stderr, "benchmark: the bare client said %s\n", line.constData());
        return ok ? us / 1000 : -1;
    }

private:
    QProcess m_process;
};

struct Series {
    const char *name;
    std::vector<double> ms;
    int failures = 0;
    void add(double v)
    {
        if (v < 0)
            ++failures;
        else
            ms.push_back(v);
    }
    double quantile(double q) const
    {
        if (ms.empty())
            return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * q))];
    }
    double median() const { return quantile(0.5); }
};

void printSeries(const Series &s)
{
    std::printf("  %-52s median %9.2f ms   p99 %9.2f ms   (%zu rounds%s)\n", s.name, s.median(), s.quantile(0.99),
                s.ms.size(), s.failures ? ", SOME FAILED" : "");
}

double ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

} // namespace

int main(int argc, char **argv)
{
    bench::startProcess();
    QApplication app(argc, argv);
    const int smallRounds = argc > 1 ? std::max(10, atoi(argv[1])) : 200;
    const int largeRounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    const int memoryPrints = qEnvironmentVariableIsSet("MEMORY_PRINTS") ? qEnvironmentVariableIntValue("MEMORY_PRINTS") : 20;

    const bench::BenchDatabase database(QStringLiteral("bench_bill"), bench::buildDir(BENCH_BUILD_DIR),
                                        QStringLiteral(BENCH_SOURCE_DIR), &loadBills);
    if (!database.ok())
        return 2;
    const std::unique_ptr<test::CupsQueue> printerQueue = bench::billingQueue();
    if (!printerQueue)
        return 2;
    test::CupsQueue &queue = *printerQueue;

    const auto services = bench::comparedServices(QStringLiteral(BENCH_BUILD_DIR), QStringLiteral(BENCH_SOURCE_DIR));
    for (const auto &service : services)
        if (!service->ok())
            return 2;

    // Each print waits for its job at the printer and for CUPS to be done with it, so no round finds
    // CUPS still busy with the one before.
    const QByteArray queueName = queue.name().toUtf8();
    const auto received = [&queue, &queueName] {
        QString why;
        const bool ok = !queue.waitForJob(&why).isEmpty();
        if (!ok)
            std::fprintf(stderr, "benchmark: no job arrived: %s\n", qPrintable(why));
        queue.forgetTakenJobs();
        for (int i = 0; i < 2000; ++i) {
            cups_job_t *jobs = nullptr;
            const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queueName.constData(), 0, CUPS_WHICHJOBS_ACTIVE);
            cupsFreeJobs(active, jobs);
            if (active <= 0)
                break;
            QThread::usleep(500);
        }
        return ok;
    };

    // Warm up: the designs, fonts and pooled connections each service finds ready later.
    QByteArray pdf;
    for (const auto &service : services)
        for (int i = 0; i < 20; ++i) {
            if (service->printBill(kSmallBill) < 0) {
                std::fprintf(stderr, "benchmark: %s did not print the bill\n", qPrintable(service->label()));
                return 1;
            }
            QString why;
            const QByteArray job = queue.waitForJob(&why);
            if (job.isEmpty()) {
                std::fprintf(stderr, "benchmark: no job arrived: %s\n", qPrintable(why));
                return 1;
            }
            if (pdf.isEmpty())
                pdf = job; // the service's own PDF of the bill, for the bare client
            queue.forgetTakenJobs();
        }
    QTemporaryDir scratch;
    const QString pdfFile = scratch.filePath(QStringLiteral("bill.pdf"));
    {
        QFile f(pdfFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
            return 2;
    }
    BareClient bare(QStringLiteral(BENCH_BUILD_DIR "/bench/bill/bench_bill_cups_client"), queue.name(), pdfFile);
    for (const char *how : {"print-job", "create-job"})
        for (int i = 0; i < 10; ++i)
            if (bare.send(how) < 0 || !received())
                return 1;

    std::vector<Series> small;
    for (const auto &service : services)
        small.push_back(Series{services.size() > 1 && service != services.front() ? "30-line bill, OLD_BUILD, HTTP to reply"
                                                                                    : "30-line bill, this build, HTTP to reply", {}});
    Series printJob{"bare client, one Print-Job on a kept connection", {}};
    Series createJob{"bare client, cupsCreateJob + cupsStartDocument ...", {}};
    int failures = 0;
    std::vector<double> cpuBefore;
    for (const auto &service : services)
        cpuBefore.push_back(cpuMilliseconds(service->pid()));
    for (int round = 0; round < smallRounds; ++round) {
        // Who goes first changes every round.
        const int turns = int(services.size()) + 2;
        for (int k = 0; k < turns; ++k) {
            const int who = (round + k) % turns;
            if (who < int(services.size()))
                small[who].add(services[who]->printBill(kSmallBill));
            else if (who == int(services.size()))
                printJob.add(bare.send("print-job"));
            else
                createJob.add(bare.send("create-job"));
            failures += received() ? 0 : 1;
        }
    }

    // Its CPU against its time: what of a print is the service's own work and what is waiting (for
    // the database, for CUPS).
    std::vector<double> cpuPerPrint;
    for (size_t i = 0; i < services.size(); ++i)
        cpuPerPrint.push_back((cpuMilliseconds(services[i]->pid()) - cpuBefore[i]) / double(std::max(1, smallRounds)));

    std::vector<Series> large;
    for (const auto &service : services)
        large.push_back(Series{services.size() > 1 && service != services.front() ? "10,000-line bill, OLD_BUILD, HTTP to reply"
                                                                                    : "10,000-line bill, this build, HTTP to reply", {}});
    for (const auto &service : services) // once each before the rounds: the large rows' first read
        failures += service->printBill(kLargeBill) >= 0 && received() ? 0 : 1;
    for (int round = 0; round < largeRounds; ++round)
        for (size_t k = 0; k < services.size(); ++k) {
            const size_t who = (round + k) % services.size();
            large[who].add(services[who]->printBill(kLargeBill));
            failures += received() ? 0 : 1;
        }

    std::vector<double> resident;
    const qint64 pid = services.front()->pid();
    const auto idle = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    idle(1000);
    const double before = residentMegabytes(pid);
    for (int i = 0; i < memoryPrints; ++i) {
        failures += services.front()->printBill(kLargeBill) >= 0 && received() ? 0 : 1;
        idle(1000);
        resident.push_back(residentMegabytes(pid));
    }

    std::printf("direct bill prints, HTTP request to reply through a CUPS raw queue, interleaved rounds:\n");
    for (const Series &s : small)
        printSeries(s);
    for (size_t i = 0; i < services.size(); ++i)
        std::printf("  %-52s %9.2f ms of CPU a print (user + kernel, the service's process alone)\n",
                    i == 0 ? "30-line bill, this build" : "30-line bill, OLD_BUILD", cpuPerPrint[i]);
    printSeries(printJob);
    printSeries(createJob);
    for (const Series &s : large)
        printSeries(s);
    std::printf("\n%-60s %8s  %s\n", "ratio", "", "target");
    std::printf("%-60s %8.2f  <= 1.3\n", "30-line bill, this build / bare Print-Job client (median)",
                ratio(small[0].median(), printJob.median()));
    std::printf("%-60s %8.2f\n", "30-line bill, this build / bare cupsCreateJob client (median)",
                ratio(small[0].median(), createJob.median()));
    if (services.size() > 1) {
        std::printf("%-60s %8.2f\n", "30-line bill, this build / OLD_BUILD (median)", ratio(small[0].median(), small[1].median()));
        std::printf("%-60s %8.2f  <= 0.5\n", "10,000-line bill, this build / OLD_BUILD (median)",
                    ratio(large[0].median(), large[1].median()));
    }
    if (!resident.empty()) {
        std::printf("\nresident memory of this build's service: %.1f MB before the 10,000-line bill; 1 s after each of %d:",
                    before, memoryPrints);
        for (double mb : resident)
            std::printf(" %.1f", mb);
        std::printf("\nhighest %.1f MB, %.1f MB over before (target <= 10)\n", *std::max_element(resident.begin(), resident.end()),
                    *std::max_element(resident.begin(), resident.end()) - before);
    }
    int failed = failures + printJob.failures + createJob.failures;
    for (const Series &s : small)
        failed += s.failures;
    for (const Series &s : large)
        failed += s.failures;
    if (failed)
        std::printf("SOME REQUESTS FAILED (%d)\n", failed);
    return failed ? 1 : 0;
}
