// The service register of a busy month: 10,000 register lines (2,500 registrations with four services
// each) printed directly through "\printvb\laporanPelayanan", timed from the request's query to its
// reply, which comes after the last page reached the (recording) printer. Prints the time, the pages,
// the pages per second and the peak memory. Needs the test database: scripts/test-db start (it reads
// $BUILD_DIR/testdb/connection.env and makes a database of its own from the template).
//   build/bench/service_reports/bench_service_reports [runs]
#include "../benchdatabase.h"
#include "../benchprocess.h"

#include "core/koneksi.h"
#include "core/savetofile.h"
#include "management/laporanpelayanan/frmlaporanpelayanan.h"
#include "management/laporanpelayanan/servicereports.h"
#include "platform/recordingprinter.h"
#include "platform/report/report.h"
#include "printing/printsetup.h"

#include <QApplication>
#include <QElapsedTimer>


#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tallyhost;

namespace {

// The two counts feed only the line total in the result. The SQL in loadMonth() has its own 2500
// and its own slots 0 to 3, so a change of size must be made in both places.
constexpr int kRegistrations = 2500;
constexpr int kServicesEach = 4;

// A month of registrations in four rooms with four services each, every service its own register
// line (a product of its own per registration slot).
bool loadMonth(QSqlDatabase &db)
{
    // Referenced rows come before the rows that name them. The last insert crosses the 2,500
    // registrations with slots 0 to 3: registration 1 gets products 1 + (4 + s) % 40, so 5 to 8,
    // and registration 10 gets 1 to 4, so products repeat every ten registrations but not within
    // one. Registration 2500 starts 42,500 minutes after March 1, 07:00, which is March 30, 19:20,
    // so its services still fall inside the month the request asks for. Slot 2 alone has a
    // discount; the other slots leave it null.
    const char *const statements[] = {
        bench::kProfileRow,
        "insert into jeniskelamin_m (id, jeniskelamin, reportdisplay) values (1, 'Laki-laki', 'L'), (2, 'Perempuan', 'P')",
        "insert into departemen_m (id, namadepartemen) values (18, 'Rawat Jalan')",
        "insert into ruangan_m (id, namaruangan, objectdepartemenfk) select g, 'Poli Bench ' || g, 18 from generate_series(1, 4) g",
        "insert into kelas_m (id, namakelas) values (1, 'Kelas I')",
        "insert into kelompokpasien_m (id, kelompokpasien) values (1, 'Umum'), (2, 'BPJS')",
        "insert into pegawai_m (id, namalengkap) select g, 'dr. Bench ' || g from generate_series(1, 8) g",
        "insert into jenisproduk_m (id, jenisproduk) values (1, 'Pemeriksaan'), (2, 'Tindakan')",
        "insert into detailjenisproduk_m (id, detailjenisproduk, objectjenisprodukfk) values (1, 'a', 1), (2, 'b', 2)",
        "insert into produk_m (id, namaproduk, objectdetailjenisprodukfk) select g, 'Layanan Bench ' || g, 1 + g % 2"
        " from generate_series(1, 40) g",
        "insert into pasien_m (id, nocm, namapasien, objectjeniskelaminfk) select g, lpad(g::text, 8, '0'),"
        " 'Pasien Bench ' || g, 1 + g % 2 from generate_series(1, 2500) g",
        "insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectkelasfk,"
        " objectpegawaifk, objectkelompokpasienlastfk) select 'pd' || g, '24030' || lpad(g::text, 5, '0'),"
        " timestamp '2024-03-01 07:00' + g * interval '17 minutes', g, 1 + g % 4, 1, 1 + g % 8, 1 + g % 2"
        " from generate_series(1, 2500) g",
        "insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk, objectkelasfk, objectpegawaifk)"
        " select 'apd' || g, 'pd' || g, 1 + g % 4, 1, 1 + g % 8 from generate_series(1, 2500) g",
        "insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual, hargadiscount)"
        " select 'pp' || g || '-' || s, 'apd' || g, 1 + (g * 4 + s) % 40,"
        " timestamp '2024-03-01 07:30' + g * interval '17 minutes' + s * interval '3 minutes', 1 + s % 3,"
        " 25000 + 5000 * s, case when s = 2 then 1000 end from generate_series(1, 2500) g, generate_series(0, 3) s",
    };
    // Later statements build on the rows of earlier ones, so the first failure ends the load.
    for (const char *sql : statements)
        if (!bench::run(db, QString::fromUtf8(sql)))
            return false;
    return true;
}

} // namespace

// Sets up the database and the printer, times the phases one by one if asked, then times whole
// requests. Exit code 2 means the database was not ready, 1 that at least one request went wrong.
int main(int argc, char **argv)
{
    bench::startProcess();
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and the clamp turns that into one run; the
    // median, the fastest and the slowest below need at least one time.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const QString buildDir = qEnvironmentVariableIsSet("BUILD_DIR") ? qEnvironmentVariable("BUILD_DIR") : QStringLiteral(BENCH_BUILD_DIR);
    const bench::BenchDatabase database(QStringLiteral("bench_service_reports"), buildDir, QStringLiteral(BENCH_SOURCE_DIR), &loadMonth);
    if (!database.ok())
        return 2;
    // The printer name here must be the one the recording printer below is made with.
    SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("RegisterPelayanan"),
                         QStringLiteral("Bench-Printer"));
    printing::startPrinting();
    printing::RecordingPrinter printer({QStringLiteral("Bench-Printer")});
    // The profile is read before the first timer starts, so this read is in none of the measured
    // times.
    Koneksi::OpenConnection();
    Koneksi::loadHospitalProfile();
    Koneksi::CloseConnection();

    // With BENCH_PHASES set, the same report is also taken apart into query, fill and page texts,
    // with the same values in the same order as the request below.
    if (qEnvironmentVariableIsSet("BENCH_PHASES")) {
        Koneksi::ConnectionScope scope;
        management::servicereports::Args a{{"dateFrom", "2024-03-01"}, {"dateTo", "2024-03-31"}, {"roomId", ""}, {"departmentId", ""},
                                           {"patientGroupId", ""}, {"doctorId", ""}, {"printedById", "1"}, {"view", "false"}};
        QElapsedTimer t;
        t.start();
        const auto p = management::servicereports::serviceRegister(a);
        const RowSet rows = Koneksi::ReadRs(p.data.text(), p.data.values());
        std::printf("query %.0f ms, %d rows\n", t.nsecsElapsed() / 1e6, rows.rowCount());
        // The clock restarts before the design is loaded, so loading it counts towards the fill.
        t.restart();
        auto r = report::Report::fromDesign(QStringLiteral("crBukuRegisterPelayananPasien"));
        r->setRows(rows);
        r->fill();
        std::printf("fill %.0f ms, %d pages\n", t.nsecsElapsed() / 1e6, r->pages().pageCount());
        t.restart();
        const report::PageModel pages = r->pages();
        // The texts are thrown away; the loop is there only for its time.
        for (int i = 0; i < pages.pageCount(); ++i)
            pages.pageTexts(i);
        std::printf("texts %.0f ms\n", t.nsecsElapsed() / 1e6);
    }
    const QString query = QStringLiteral("cetak-BukuRegisterPelayanan=&a=2024-03-01&b=2024-03-31&c=&d=&e=&f=&g=1&h=false");
    // The comparison is byte for byte, so the UTF-8 byte order mark at the front is part of the
    // expected reply.
    const QByteArray expected("\xEF\xBB\xBF{\"Status\":\"Cetak Buku Register Pelayanan!!\"}");
    std::vector<double> ms;
    int pages = 0;
    int failures = 0;
    // Starting at -1, 5 runs make six requests but only five times.
    for (int i = -1; i < runs; ++i) { // the first run warms the caches and the pool
        QElapsedTimer timer;
        timer.start();
        const QByteArray reply = management::frmLaporanPelayanan::laporanPelayanan(query);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        // One job is expected because clear() empties the recorder after each round; without that,
        // the second request would find two jobs and count as failed. A failed round leaves the
        // page count as it was, and a failed warm-up counts as a failure too.
        if (reply != expected || printer.jobs().size() != 1) {
            ++failures;
            std::fprintf(stderr, "bench_service_reports: unexpected reply %s\n", reply.constData());
        } else {
            pages = int(printer.lastJob().pages.size());
        }
        printer.clear();
        // No event loop runs here, so objects handed to deleteLater() wait for this call; without
        // it they would pile up from run to run. It comes after the time is taken.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (i >= 0)
            ms.push_back(elapsed);
    }
    std::sort(ms.begin(), ms.end());
    // With 5 runs this is index 2, the middle one; with 4 it is also index 2, the upper of the two
    // middle times.
    const double median = ms[ms.size() / 2];
    std::printf("service register, %d lines, %d pages, direct print request to reply, %d runs: median %.0f ms "
                "(%.0f pages/s), fastest %.0f ms, slowest %.0f ms%s\n",
                kRegistrations * kServicesEach, pages, runs, median, pages / (median / 1000.0), ms.front(), ms.back(),
                failures ? " (SOME REQUESTS FAILED)" : "");
    std::printf("peak memory %.1f MB\n", bench::peakMegabytes());

    return failures ? 1 : 0;
}
