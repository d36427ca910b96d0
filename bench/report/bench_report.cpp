// Fill-and-render times of the report engine: (a) a one-page bill of 30 lines, (b) a 10,000-row list
// of about 250 pages, each filled from rows in memory and written as PDF, the list in interleaved
// rounds beside the same pages laid out by hand and painted with plain QPainter on QPdfWriter and with
// plain cairo, its page rate given as a ratio of theirs; then the peak memory.
#include "../benchprocess.h"
#include "plainlist.h"

#include "platform/report/pagemodel.h"
#include "platform/report/report.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>
#include <sys/resource.h>

using namespace tallyhost;
using namespace tallyhost::report;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    bench::startProcess();
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const auto bill = loadDesignFile(QStringLiteral(BENCH_BILL_DESIGN));
    const auto list = loadDesignFile(QStringLiteral(BENCH_LIST_DESIGN));
    const RowSet billData = bench::billLines(30);
    const std::vector<bench::ListRow> plainData = bench::visitRows(10000);
    const RowSet listData = bench::asRowSet(plainData);
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));

    // (a) the bill: warm up once (fonts, caches), then the mean of many.
    {
        Report warm(bill);
        warm.setRows(billData);
        warm.exportPdf(pdf);
    }
    constexpr int rounds = 200;
    QElapsedTimer timer;
    timer.start();
    int pages = 0;
    for (int i = 0; i < rounds; ++i) {
        Report report(bill);
        report.setRows(billData);
        report.setText(QStringLiteral("Text5"), QStringLiteral("# SERATUS RIBU RUPIAH #"));
        if (!report.exportPdf(pdf)) {
            std::fprintf(stderr, "bill failed\n");
            return 1;
        }
        pages = report.pages().pageCount();
    }
    const double billMs = timer.nsecsElapsed() / 1e6 / rounds;
    // The fill alone, to tell the engine's share from the PDF writer's.
    timer.restart();
    for (int i = 0; i < rounds; ++i) {
        Report report(bill);
        report.setRows(billData);
        report.fill();
    }
    const double billFillMs = timer.nsecsElapsed() / 1e6 / rounds;
    std::printf("(a) bill of 30 lines, %d page: fill + PDF %.2f ms per report (fill %.2f ms; target < 5 ms)\n", pages,
                billMs, billFillMs);

    // (b) the list, in interleaved rounds: the engine (fill and PDF), then the same pages by hand on
    // QPainter/QPdfWriter, then with cairo.
    const int listRounds = qEnvironmentVariableIntValue("ROUNDS") > 0 ? qEnvironmentVariableIntValue("ROUNDS") : 5;
    std::vector<double> engineRate, fillRate, qtRate, cairoRate;
    int listPages = 0, qtPages = 0, cairoPages = 0;
    double fillMs = 0, pdfMs = 0;
    for (int round = 0; round < listRounds; ++round) {
        Report report(list);
        report.setRows(listData);
        timer.restart();
        if (!report.fill()) {
            std::fprintf(stderr, "list failed\n");
            return 1;
        }
        fillMs = timer.nsecsElapsed() / 1e6;
        timer.restart();
        if (!report.exportPdf(pdf)) {
            std::fprintf(stderr, "list PDF failed\n");
            return 1;
        }
        pdfMs = timer.nsecsElapsed() / 1e6;
        listPages = report.pages().pageCount();
        engineRate.push_back(listPages / ((fillMs + pdfMs) / 1000.0));
        fillRate.push_back(listPages / (fillMs / 1000.0));

        timer.restart();
        qtPages = bench::plainQtPdf(plainData, pdf);
        qtRate.push_back(qtPages / (timer.nsecsElapsed() / 1e9));
        if (bench::haveCairo()) {
            timer.restart();
            cairoPages = bench::plainCairoPdf(plainData, pdf);
            cairoRate.push_back(cairoPages / (timer.nsecsElapsed() / 1e9));
        }
    }
    const double engine = median(engineRate);
    std::printf("(b) list of 10,000 rows, %d pages, median of %d rounds: %.0f pages per second fill + PDF "
                "(last round: fill %.0f ms, PDF %.0f ms; fill alone %.0f pages per second)\n",
                listPages, listRounds, engine, fillMs, pdfMs, median(fillRate));
    std::printf("    plain QPainter on QPdfWriter, %d pages: %.0f pages per second; the engine at %.2f of it\n", qtPages,
                median(qtRate), engine / median(qtRate));
    if (bench::haveCairo())
        std::printf("    plain cairo, %d pages: %.0f pages per second; the engine at %.2f of it (target >= 2.0)\n",
                    cairoPages, median(cairoRate), engine / median(cairoRate));
    else
        std::printf("    plain cairo: not built (no cairo development files)\n");
    // (c) the layout check every real print runs over the pages it sent, beside their fill and PDF:
    // the fastest of several rounds of each, as other work on the machine only ever adds.
    for (const auto &[what, design, rows] : {std::tuple{"bill of 30 lines", bill, billData},
                                             std::tuple{"list of 10,000 rows", list, listData}}) {
        double madeMs = 1e30, checkMs = 1e30;
        int pageCount = 0, faults = 0;
        for (int round = 0; round < 5; ++round) {
            Report report(design);
            report.setRows(rows);
            timer.restart();
            report.fill();
            report.exportPdf(pdf);
            madeMs = std::min(madeMs, timer.nsecsElapsed() / 1e6);
            const PageModel &pages = report.pages();
            pageCount = pages.pageCount();
            timer.restart();
            faults = 0;
            for (int page = 0; page < pageCount; ++page)
                faults += int(pages.layoutFaults(page).size());
            checkMs = std::min(checkMs, timer.nsecsElapsed() / 1e6);
        }
        std::printf("(c) layout check of the %s, %d pages: %.2f ms, fill + PDF %.2f ms: %.0f%% more; %d faults\n", what,
                    pageCount, checkMs, madeMs, 100 * checkMs / madeMs, faults);
    }
    std::printf("peak memory %.1f MB (target < 60 MB)\n", peakMegabytes());
    return 0;
}
