// Fill-and-render times of the report engine: (a) a one-page bill of 30 lines, (b) a 10,000-row list
// of about 250 pages, each filled from rows in memory and written as PDF; then the peak memory.
#include "platform/localzone.h"
#include "platform/report/report.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace tallyhost;
using namespace tallyhost::report;

namespace {

RowSet billRows()
{
    QList<QVariantList> rows;
    for (int i = 0; i < 30; ++i)
        rows << QVariantList{"2026120001", i % 3 ? QVariant() : QVariant("Kelas I"), i % 2 ? "Obat" : "Tindakan",
                             QStringLiteral("Layanan nomor %1").arg(i), i % 4 ? QVariant("dr. Ani") : QVariant(), 1250.5 * (i + 1)};
    return RowSet({"noregistrasi", "namakelas", "jenisproduk", "namaproduk", "dokter", "total"}, rows);
}

RowSet listRows()
{
    QList<QVariantList> rows;
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
    for (int i = 0; i < 10000; ++i)
        rows << QVariantList{QStringLiteral("Ruang %1").arg(i / 2000 + 1), QStringLiteral("%1").arg(100000 + i, 8, 10, QLatin1Char('0')),
                             QStringLiteral("PASIEN NOMOR %1").arg(i), start.addSecs(i * 600),
                             i % 7 ? QVariant(QStringLiteral("dr. Dokter %1").arg(i % 13)) : QVariant(), 15000.0 + i};
    return RowSet({"ruangan", "nocm", "namapasien", "tglregistrasi", "dokter", "biaya"}, rows);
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    localzone::readOnce(); // as the service does
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const auto bill = loadDesignFile(QStringLiteral(BENCH_BILL_DESIGN));
    const auto list = loadDesignFile(QStringLiteral(BENCH_LIST_DESIGN));
    const RowSet billData = billRows();
    const RowSet listData = listRows();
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

    // (b) the list.
    Report report(list);
    report.setRows(listData);
    timer.restart();
    if (!report.fill()) {
        std::fprintf(stderr, "list failed\n");
        return 1;
    }
    const double fillMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    report.exportPdf(pdf);
    const double pdfMs = timer.nsecsElapsed() / 1e6;
    const int listPages = report.pages().pageCount();
    const double total = (fillMs + pdfMs) / 1000.0;
    std::printf("(b) list of 10,000 rows, %d pages: fill %.0f ms, PDF %.0f ms, %.0f pages per second (fill alone %.0f; "
                "target >= 900)\n",
                listPages, fillMs, pdfMs, listPages / total, listPages / (fillMs / 1000.0));
    std::printf("peak memory %.1f MB (target < 60 MB)\n", peakMegabytes());
    return 0;
}
