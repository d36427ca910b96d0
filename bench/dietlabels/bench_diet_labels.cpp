// The diet label at its largest copy count: one ordered meal printed 32767 times. The nutrition
// dispatcher reads the order line once, the report repeats its row for the copies, fills the pages
// and prints them on the recording printer; the same pages, previewed, are then painted as PDF as a
// printer paints them. Prints the times, the pages per second and the peak memory. Needs the test
// database: scripts/test-db start.
#include "../benchdatabase.h"
#include "../benchprocess.h"

#include "bridge/gizi/frmgizi.h"
#include "core/savetofile.h"
#include "platform/recordingprinter.h"
#include "platform/report/report.h"
#include "printing/printwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace tallyhost;

namespace {

// The demo hospital's rows, as the tests load them.
bool loadDemo(QSqlDatabase &db)
{
    const QDir demo(QStringLiteral(BENCH_SOURCE_DIR "/tests/fixtures/demo"));
    for (const QString &file : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile sql(demo.filePath(file));
        QSqlQuery statements(db);
        // Sent as they stand: a prepared text would read the demo's times ("08:30") as placeholders.
        if (!sql.open(QIODevice::ReadOnly) || !statements.exec(QString::fromUtf8(sql.readAll()))) {
            std::fprintf(stderr, "bench_diet_labels: %s: %s\n", qPrintable(file), qPrintable(statements.lastError().text()));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    bench::startProcess();
    QApplication app(argc, argv);
    const int copies = argc > 1 ? std::clamp(atoi(argv[1]), 1, 32767) : 32767;

    const bench::BenchDatabase database(QStringLiteral("bench_diet_labels"), bench::buildDir(BENCH_BUILD_DIR),
                                        QStringLiteral(BENCH_SOURCE_DIR), &loadDemo);
    if (!database.ok())
        return 2;
    SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("LabelGizi"), QStringLiteral("Bench-Label"));
    printing::RecordingPrinter printer({QStringLiteral("Bench-Label")});
    bench::startService();

    const QString request = QStringLiteral("cetak-label-gizi=,'20br-op-g1'&b=%1&c=") + QString::number(copies);
    const QByteArray expected("\xEF\xBB\xBF{\"Status\":\"Cetak Label Gizi\",\"by\":\"vtk@lumen\"}");
    bridge::frmGizi::gizi(request.arg(QStringLiteral("false")).replace(QString::number(copies), QStringLiteral("1"))); // warm up
    printer.clear();

    QElapsedTimer timer;
    timer.start();
    const QByteArray reply = bridge::frmGizi::gizi(request.arg(QStringLiteral("false")));
    const double printSeconds = timer.nsecsElapsed() / 1e9;
    const qsizetype printed = printer.hasJobs() ? printer.lastJob().pages.size() : 0;
    const bool ok = reply == expected && printed == copies;
    printer.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The same labels previewed, then painted page by page as a printer paints them.
    bridge::frmGizi::gizi(request.arg(QStringLiteral("true")));
    printing::PrintWindow *window = printing::windows::current(QStringLiteral("frmCetakLabelGizi"));
    double paintSeconds = 0;
    qsizetype painted = 0;
    if (window && !window->reports().isEmpty()) {
        const report::PageModel pages = window->reports().first()->pages();
        QTemporaryDir dir;
        timer.restart();
        pages.writePdf(dir.filePath(QStringLiteral("labels.pdf")));
        paintSeconds = timer.nsecsElapsed() / 1e9;
        painted = pages.pageCount();
        window->close();
    }

    std::printf("diet label, %d copies: request to reply (query, fill, print on the recording printer) %.2f s, %.0f labels/s;"
                " painting %lld pages as PDF %.2f s, %.0f pages/s; peak memory %.0f MB%s\n",
                copies, printSeconds, copies / printSeconds, static_cast<long long>(painted), paintSeconds,
                painted / std::max(paintSeconds, 1e-9), bench::peakMegabytes(), ok ? "" : " (THE PRINT FAILED)");
    return ok ? 0 : 1;
}
