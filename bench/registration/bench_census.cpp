// The daily census of a large hospital printed directly through the registration desk's dispatcher:
// 10,000 patients still in the hospital registered on one day, one visit each, from the request to
// its reply bytes, with its pages per second and the peak memory.
#include "../benchdatabase.h"

#include "core/savetofile.h"
#include "platform/recordingprinter.h"
#include "registration/frmpendaftaran.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace tallyhost;

namespace {

// The patient, registration and visit inserts share this count, so each registration finds its
// patient and each visit its registration. Registrations are 8 seconds apart from midnight: the
// last, 80,000 seconds in, falls at 22:13:20. Above 10,792 patients some would pass the 23:59 at
// which the request's range ends.
constexpr int kPatients = 10000;

// The ids are tied together by arithmetic: patient g is 1200000 + g, its registration 'pd-b' || g,
// and 120001 + g % 20 stays within the 20 rooms and 20 doctors numbered 120001 to 120020. Changing
// one range means changing the inserts that point at it.
const QString kRows[] = {
    QString::fromUtf8(bench::kProfileRow),
    QStringLiteral("insert into jeniskelamin_m (id, jeniskelamin, reportdisplay) values (1, 'Laki-laki', 'L'), (2, 'Perempuan', 'P')"),
    QStringLiteral("insert into departemen_m (id, namadepartemen) values (16, 'Instalasi Rawat Inap'), (18, 'Instalasi Rawat Jalan')"),
    QStringLiteral("insert into ruangan_m (id, namaruangan, objectdepartemenfk) select 120000 + g, 'Ruang ' || g,"
                   " case when g % 2 = 0 then 16 else 18 end from generate_series(1, 20) g"),
    QStringLiteral("insert into kelompokpasien_m (id, kelompokpasien) values (1, 'Umum/Pribadi'), (2, 'BPJS')"),
    QStringLiteral("insert into pegawai_m (id, namalengkap) select 120000 + g, 'dr. Dokter Jaga ' || g from generate_series(1, 20) g"),
    QStringLiteral("insert into pasien_m (id, kdprofile, nocm, namapasien, tgllahir, objectjeniskelaminfk) select 1200000 + g, 21,"
                   " lpad(g::text, 8, '0'), 'Pasien Sensus Nomor ' || g, date '1950-01-01' + (g % 20000), 1 + g % 2"
                   " from generate_series(1, %1) g").arg(kPatients),
    QStringLiteral("insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, nocmfk, objectkelompokpasienlastfk)"
                   " select 'pd-b' || g, 21, '12' || lpad(g::text, 8, '0'), timestamp '2027-01-15 00:00' + g * interval '8 seconds',"
                   " 1200000 + g, 1 + g % 2 from generate_series(1, %1) g").arg(kPatients),
    QStringLiteral("insert into antrianpasiendiperiksa_t (norec, noregistrasifk, tglregistrasi, objectruanganfk, objectpegawaifk)"
                   " select 'apd-b' || g, 'pd-b' || g, timestamp '2027-01-15 00:00' + g * interval '8 seconds', 120001 + g % 20,"
                   " 120001 + g % 20 from generate_series(1, %1) g").arg(kPatients),
};

bool loadRows(QSqlDatabase &db)
{
    return bench::runAll(db, kRows);
}

} // namespace

int main(int argc, char **argv)
{
    // The QApplication constructor picks the platform plugin, so this default has to be set before
    // it; a value from the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // An argument that is no number reads as 0 and becomes one run, so the median below has a
    // value to take.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const bench::BenchDatabase database(QStringLiteral("bench_census"), bench::buildDir(BENCH_BUILD_DIR),
                                        QStringLiteral(BENCH_SOURCE_DIR), &loadRows);
    if (!database.ok())
        return 2;
    bench::startService();
    // The printer name has to match the one given to the recorder below.
    SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("Sensus"),
                         QStringLiteral("Bench-Sensus"));
    printing::RecordingPrinter printer({QStringLiteral("Bench-Sensus")});
    const QByteArray expected("\xEF\xBB\xBF{\"Status\":\"Sedang Dicetak!!\",\"by\":\"vtk@lumen\"}");

    int failures = 0;
    std::vector<double> seconds;
    int pages = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray reply = registration::frmPendaftaran::Pendaftaran(QStringLiteral(
            "cetak-sensus=&dari=2027-01-15 00:00&sampai=2027-01-15 23:59&ruang=&instalasi=&tipe=&staf=120001&view=false"));
        seconds.push_back(timer.nsecsElapsed() / 1e9);
        pages = printer.hasJobs() ? int(printer.lastJob().pages.size()) : 0;
        // The reply is compared byte for byte, its leading byte order mark included. Exactly one
        // job is expected because the recorder is emptied after each run.
        if (reply != expected || printer.jobs().size() != 1 || pages == 0)
            ++failures;
        printer.clear();
        // No event loop runs here, so objects handed to deleteLater() would otherwise pile up from
        // run to run and raise the peak memory.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::sort(seconds.begin(), seconds.end());
    // For an even count this is the upper of the two middle values: of 4 runs, the third fastest.
    const double median = seconds[seconds.size() / 2];
    std::printf("patient census, %d rows, direct print, %d runs: median %.2f s, %d pages, %.0f pages per second,"
                " peak memory %.0f MB%s\n",
                kPatients, runs, median, pages, pages / median, bench::peakMegabytes(), failures ? " (FAILED)" : "");
    return failures ? 1 : 0;
}
