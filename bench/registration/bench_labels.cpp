// Patient labels printed directly through the registration desk's dispatcher: a print of three copies
// timed from the request's query to its reply bytes, many times over (median, 99th percentile); then
// one print of 32767 copies, the most a request may ask for, with its time, its pages per second and
// the peak memory. The rows of one copy are read once whatever the count; the report repeats them.
#include "../benchprocess.h"
#include "../benchdatabase.h"

#include "platform/recordingprinter.h"
#include "core/savetofile.h"
#include "registration/frmpendaftaran.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace tallyhost;

namespace {

const QString kRows[] = {
    QString::fromUtf8(bench::kProfileRow),
    QStringLiteral("insert into jeniskelamin_m (id, jeniskelamin, reportdisplay) values (2, 'Perempuan', 'P')"),
    QStringLiteral("insert into pasien_m (id, kdprofile, nocm, namapasien, tgllahir, objectjeniskelaminfk) values"
                   " (111001, 21, '11000001', 'Siti Nurhaliza Binti Abdul Karim', '1990-03-05', 2)"),
    QStringLiteral("insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, nocmfk) values"
                   " ('pd-111001', 21, '1112190001', '2026-12-19 08:05', 111001)"),
};

bool loadRows(QSqlDatabase &db)
{
    return bench::runAll(db, kRows);
}

} // namespace

int main(int argc, char **argv)
{
    bench::startProcess();
    QApplication app(argc, argv);
    const int iterations = argc > 1 ? std::max(10, atoi(argv[1])) : 300;
    const bench::BenchDatabase database(QStringLiteral("bench_labels"), bench::buildDir(BENCH_BUILD_DIR),
                                        QStringLiteral(BENCH_SOURCE_DIR), &loadRows);
    if (!database.ok())
        return 2;
    bench::startService();
    SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("LabelPasien"),
                         QStringLiteral("Bench-Label"));
    printing::RecordingPrinter printer({QStringLiteral("Bench-Label")});
    const QByteArray expected("\xEF\xBB\xBF{\"Status\":\"Sedang Dicetak!!\",\"by\":\"vtk@lumen\"}");
    const auto print = [&](int copies) {
        return registration::frmPendaftaran::Pendaftaran(
            QStringLiteral("cetak-labelpasien=&noreg=1112190001&view=false&jumlah=%1").arg(copies));
    };

    const bench::Timings t = bench::timeRequests(iterations, [&] {
        const bool ok = print(3) == expected && printer.jobs().size() == 1 && printer.lastJob().pages.size() == 3;
        printer.clear();
        return ok;
    });
    int failures = t.failures;
    std::printf("patient labels, 3 copies, direct print, %d requests: median %.2f ms, p99 %.2f ms (target: median < 20 ms)%s\n",
                iterations, t.median(), t.p99(), failures ? " (SOME REQUESTS FAILED)" : "");

    const double before = bench::peakMegabytes();
    QElapsedTimer timer;
    timer.start();
    const QByteArray reply = print(32767);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const int pages = printer.hasJobs() ? int(printer.lastJob().pages.size()) : 0;
    if (reply != expected || pages != 32767)
        ++failures;
    std::printf("patient labels, 32767 copies, one request: %.1f s, %d pages, %.0f pages per second, peak memory %.0f MB"
                " (%.0f MB before)%s\n",
                seconds, pages, pages / seconds, bench::peakMegabytes(), before, failures ? " (FAILED)" : "");
    printer.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return failures ? 1 : 0;
}
