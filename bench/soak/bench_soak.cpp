// The same 200-page document filled and printed over and over (bench/report's list of 8,370 rows, or
// with "bill" the bill of the report engine's tests with 10,500 service lines), as a
// workstation prints one long report all day: the resident memory after each print (it should stay
// within a few megabytes of what it was after the first), the peak of one print above the memory
// before it against the engine's own peak for the same pages (the fill and its page model alone), and
// the page rate end to end. With the private CUPS server of the tests running (scripts/test-cups start;
// TALLYHOST_BUILD_DIR names the build tree, default the current folder) each print goes through the
// system printer to a raw queue whose device is a listener of this program, and a print ends when the
// job has arrived whole; without it, each print writes the PDF to a file.
#include "../benchprocess.h"
#include "cupsqueue.h"
#include "../report/plainlist.h"

#include "platform/printer.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace tallyhost;

namespace {

constexpr int kRows = 8370; // 200 pages of the list

// Megabytes from a "Vm...:  1234 kB" line of /proc/self/status.
double statusMegabytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray wanted = QByteArray(key) + ':';
    // A /proc file has no size, so it is read whole rather than line by line up to its "end".
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double residentMegabytes() { return statusMegabytes("VmRSS"); }

// Starts a new peak: the kernel's high-water mark of resident memory goes back to what is resident now.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double peakMegabytes() { return statusMegabytes("VmHWM"); }

} // namespace

int main(int argc, char **argv)
{
    bench::startProcess();
    QApplication app(argc, argv);
    const int prints = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100;
    const bool bill = argc > 2 && qstrcmp(argv[2], "bill") == 0;
    const auto design = report::loadDesignFile(bill ? QStringLiteral(BENCH_BILL_DESIGN) : QStringLiteral(BENCH_LIST_DESIGN));
    const RowSet rows = bill ? bench::billLines(10500) : bench::asRowSet(bench::visitRows(kRows));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("soak.pdf"));

    QString reason;
    std::unique_ptr<test::CupsQueue> queue;
    if (test::TestCups::instance().available(&reason)) {
        queue = std::make_unique<test::CupsQueue>();
        if (!queue->isReady(&reason)) {
            std::fprintf(stderr, "soak: the raw queue cannot be made: %s\n", qPrintable(reason));
            return 1;
        }
    } else {
        std::printf("no private CUPS server (%s): each print writes the PDF to a file\n", qPrintable(reason));
    }

    // The engine's own peak: the fill and its pages, nothing printed.
    double before = residentMegabytes();
    resetPeak();
    int pageCount = 0;
    {
        report::Report r(design);
        r.setRows(rows);
        if (!r.fill(&reason)) {
            std::fprintf(stderr, "soak: the list does not fill: %s\n", qPrintable(reason));
            return 1;
        }
        pageCount = r.pages().pageCount();
    }
    const double enginePeak = peakMegabytes() - before;

    std::vector<double> resident, rates;
    double printPeak = 0;
    for (int i = 0; i < prints; ++i) {
        if (i == 0) {
            before = residentMegabytes();
            resetPeak();
        }
        QElapsedTimer timer;
        timer.start();
        {
            report::Report r(design);
            r.setRows(rows);
            bool ok = false;
            if (queue) {
                printing::PrintRequest request;
                request.printerName = queue->name();
                request.jobTitle = QStringLiteral("soak");
                ok = printing::systemPrinter().print(r.pages(), request, &reason) && !queue->waitForJob(&reason).isEmpty();
                queue->forgetTakenJobs();
            } else {
                ok = r.exportPdf(pdf, &reason);
            }
            if (!ok) {
                std::fprintf(stderr, "soak: print %d failed: %s\n", i + 1, qPrintable(reason));
                return 1;
            }
        }
        rates.push_back(pageCount / (timer.nsecsElapsed() / 1e9));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (i == 0)
            printPeak = peakMegabytes() - before;
        resident.push_back(residentMegabytes());
        if (i == 0 || (i + 1) % 10 == 0)
            std::printf("  after print %3d: resident %.1f MB\n", i + 1, resident.back());
    }
    const double first = resident.front();
    const double highest = *std::max_element(resident.begin() + 1, resident.end());
    std::sort(rates.begin(), rates.end());
    std::printf("%d prints of the %d-page %s %s\n", prints, pageCount, bill ? "bill" : "list",
                queue ? "through a CUPS raw queue, end to end" : "as PDF files");
    std::printf("resident after the first print %.1f MB, highest after it %.1f MB, after the last %.1f MB: "
                "grew %.1f MB (target <= 5)\n",
                first, highest, resident.back(), highest - first);
    std::printf("peak of the first print %.1f MB above the memory before it; the engine's own peak for the same "
                "pages %.1f MB: %.2f of it (target < 2)\n",
                printPeak, enginePeak, enginePeak > 0 ? printPeak / enginePeak : 0.0);
    std::printf("median %.0f pages per second%s\n", rates[rates.size() / 2], queue ? " (target >= 200)" : "");
    return 0;
}
