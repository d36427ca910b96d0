// A year of fee lines in the executive wing: 25,000 registrations in 2018 with four services each, every
// service with a doctor's fee line and a staff row, the doctors all paid whole days, previewed through
// "\printvb\kasir" ("cetak-laporan-ffs-vodivozi" with the employee type 2, so every line counts), timed
// from the request's query to its reply, which comes when the preview holds its pages. Prints the time,
// the pages, the pages per second and the peak memory; BENCH_PHASES=1 also times the query alone and
// gives the server's own time (BENCH_PLAN=1 its whole plan).
// Needs the test database: scripts/test-db start.
//   build/bench/ffs/bench_ffs [runs]
#include "../benchdatabase.h"

#include "cashier/frmkasir.h"
#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/recordingprinter.h"
#include "platform/report/report.h"
#include "printing/printsetup.h"
#include "printing/printwindow.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tallyhost;

namespace {

// Both constants serve only the printed count of service lines, 25000 * 4 = 100000. The statements
// in loadYear spell out 25000 and generate_series(0, 3) themselves, so a change of size has to be
// made in both places.
constexpr int kRegistrations = 25000;
constexpr int kServicesEach = 4;

// Registrations every 21 minutes through 2018 in the wing's 26 rooms, each with four services of 40
// products by 12 doctors.
bool loadYear(QSqlDatabase &db)
{
    // The order matters: later statements select from rows that earlier ones inserted, and analyze
    // comes last so the planner's statistics describe the full tables. Registration 25000 falls
    // 525000 minutes after 00:05 on 1 January, at 14:05 on 31 December, so the rows stay inside
    // the year the report asks for. PostgreSQL arrays count from 1, hence 1 + g % 26 for the room.
    // The alter database setting applies to sessions opened after it, not to the one loading the
    // rows.
    const char *const statements[] = {
        bench::kProfileRow,
        "insert into departemen_m (id, namadepartemen) values (18, 'Rawat Jalan')",
        "insert into ruangan_m (id, namaruangan, objectdepartemenfk) select r, 'Poli Eksekutif ' || r, 18 from unnest(array[491, 528,"
        " 534, 527, 532, 526, 529, 531, 530, 533, 510, 511, 512, 514, 517, 518, 524, 513, 516, 515, 519, 520, 521, 522, 523, 525]) r",
        "insert into kelompokpasien_m (id, kelompokpasien) values (1, 'Umum'), (2, 'BPJS')",
        "insert into pegawai_m (id, namalengkap, objecttypepegawaifk) select g, 'dr. Bench ' || g, 2 from generate_series(1, 12) g",
        "insert into jenisproduk_m (id, jenisproduk) values (100, 'Konsultasi')",
        "insert into detailjenisproduk_m (id, detailjenisproduk, objectjenisprodukfk) values (1, 'Konsultasi', 100)",
        "insert into produk_m (id, namaproduk, objectdetailjenisprodukfk) select g, 'Layanan Bench ' || g, 1 from generate_series(1, 40) g",
        "insert into pasien_m (id, nocm, namapasien) select g, lpad(g::text, 8, '0'), 'Pasien Bench ' || g from generate_series(1, 25000) g",
        "insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectkelompokpasienlastfk)"
        " select 'pd' || g, '18' || lpad(g::text, 8, '0'), timestamp '2018-01-01 00:05' + g * interval '21 minutes', g, 1 + g % 2"
        " from generate_series(1, 25000) g",
        "insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk)"
        " select 'apd' || g, 'pd' || g, (array[491, 528, 534, 527, 532, 526, 529, 531, 530, 533, 510, 511, 512, 514, 517, 518, 524,"
        " 513, 516, 515, 519, 520, 521, 522, 523, 525])[1 + g % 26] from generate_series(1, 25000) g",
        "insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual)"
        " select 'pp' || g || '-' || s, 'apd' || g, 1 + (g * 4 + s) % 40,"
        " timestamp '2018-01-01 00:10' + g * interval '21 minutes' + s * interval '4 minutes', 1, 50000 + 10000 * s"
        " from generate_series(1, 25000) g, generate_series(0, 3) s",
        "insert into pelayananpasiendetail_t (norec, pelayananpasien, produkfk, komponenhargafk, tglpelayanan, jumlah, hargajual)"
        " select 'ppd' || pp.norec, pp.norec, pp.produkfk, 35, pp.tglpelayanan, 1, pp.hargajual * 0.6 from pelayananpasien_t pp",
        "insert into pelayananpasienpetugas_t (norec, pelayananpasien, objectpegawaifk, objectjenispetugaspefk)"
        " select 'ppp' || pp.norec, pp.norec, 1 + abs(hashtext(pp.norec)) % 12, 4 from pelayananpasien_t pp",
        "do $$ begin execute format('alter database %I set max_parallel_workers_per_gather = 0', current_database()); end $$",
        "analyze pasiendaftar_t, antrianpasiendiperiksa_t, pelayananpasien_t, pelayananpasiendetail_t, pelayananpasienpetugas_t",
    };
    // Stops at the first statement that fails, since those after it build on its rows.
    for (const char *sql : statements)
        if (!bench::run(db, QString::fromUtf8(sql)))
            return false;
    return true;
}

} // namespace

// Loads the year, optionally times the phases one by one, then times whole preview requests. Exits
// with 2 when the database is not ready, 1 when a request failed, the warm-up included, and 0
// otherwise.
int main(int argc, char **argv)
{
    // Has to come before QApplication is constructed, which picks its platform plugin from this
    // variable. Offscreen needs no display; a value the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and max lifts that to 1, so at least one run is
    // timed and the median below has a value to read.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    const bench::BenchDatabase database(QStringLiteral("bench_ffs"), bench::buildDir(BENCH_BUILD_DIR), QStringLiteral(BENCH_SOURCE_DIR),
                                        &loadYear);
    if (!database.ok())
        return 2;
    // The printer named here is the one RecordingPrinter is given below; change the two together.
    SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("LaporanPenerimaan"),
                         QStringLiteral("Bench-Printer"));
    printing::RecordingPrinter printer({QStringLiteral("Bench-Printer")});
    bench::startService();

    if (qEnvironmentVariableIsSet("BENCH_PHASES")) {
        // The ten arguments go by position and carry the same values, in the same order, as the
        // fields of the request string further down. Keep them in step, or the phases would time a
        // different report from the whole request.
        const doc::Document *document = cashier::frmKasir::module().document(QStringLiteral("frmLaporanVodivoziFfs.CetakLaporan"));
        const dispatch::CallArgs args({QString(), QStringLiteral("2018-01-01"), QStringLiteral("2018-12-31"), QStringLiteral("Bench"),
                                       QStringLiteral("1"), QString(), QString(), QString(), QString(), QStringLiteral("2")},
                                      0);
        doc::PrintCall call(*document, args);
        Koneksi::ConnectionScope scope;
        document->before(call);
        if (const QString dump = qEnvironmentVariable("BENCH_SQL_FILE"); !dump.isEmpty()) {
            // The statement with its values written in, for EXPLAIN in psql.
            QString sql = call.query().sql;
            // Each pass fills the leftmost placeholder still there, so the values must come in the
            // order of the binds: "a = ? and b = ?" with 1 and x becomes "a = '1' and b = 'x'". A
            // quote inside a value is doubled, as SQL wants.
            for (const QVariant &v : call.values(call.query().binds))
                sql.replace(sql.indexOf(u'?'), 1, u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'');
            QFile f(dump);
            if (f.open(QIODevice::WriteOnly))
                f.write(sql.toUtf8());
            // The second file keeps the placeholders and lists the values below, one a line in
            // bind order.
            QFile raw(dump + QStringLiteral(".raw"));
            if (raw.open(QIODevice::WriteOnly)) {
                raw.write(call.query().sql.toUtf8() + "\n-- values\n");
                for (const QVariant &v : call.values(call.query().binds))
                    raw.write(v.toString().toUtf8() + "\n");
            }
        }
        // The server's own time, apart from carrying the rows over ODBC.
        const RowSet plan = Koneksi::ReadRs(QStringLiteral("explain (analyze, timing off, summary on) ") + call.query().sql,
                                            call.values(call.query().binds));
        // The plan arrives as one text line a row. Explain analyze really executes the statement,
        // so the server has already read these rows once when the query is timed next.
        for (int i = 0; i < plan.rowCount(); ++i)
            if (const QString line = plan.at(i, 0).toString(); qEnvironmentVariableIsSet("BENCH_PLAN") || line.contains(QLatin1String("Execution Time")))
                std::printf("server %s\n", qPrintable(line.trimmed()));
        // This time covers execution and fetching the rows into the RowSet; what exceeds the
        // server's Execution Time is mostly the carrying.
        QElapsedTimer t;
        t.start();
        const RowSet rows = Koneksi::ReadRs(call.query().sql, call.values(call.query().binds));
        std::printf("query %.0f ms, %d rows\n", t.nsecsElapsed() / 1e6, rows.rowCount());
        // Restarted so that the fill is timed without the query: loading the design, handing over
        // the rows and laying out the pages.
        t.restart();
        auto r = report::Report::fromDesign(document->design);
        r->setRows(rows);
        r->fill();
        std::printf("fill %.0f ms, %d pages\n", t.nsecsElapsed() / 1e6, r->pages().pageCount());
    }
    const QString query = QStringLiteral("cetak-laporan-ffs-vodivozi=&dari=2018-01-01&sampai=2018-12-31&user=Bench&ka=1&dokter="
                                         "&libur=&ruangan=&kelompok=&tipe=2");
    const QByteArray expected("\xEF\xBB\xBF{\"Status\":\"Cetak Laporan\",\"by\":\"mo@lumen\"}");
    std::vector<double> ms;
    int pages = 0;
    int failures = 0;
    // Starting at -1 makes runs + 1 requests: with 3 runs, four are sent and the last three are
    // timed.
    for (int i = -1; i < runs; ++i) { // the first run warms the caches and the pool
        QElapsedTimer timer;
        timer.start();
        const QByteArray reply = cashier::frmKasir::Kasir(query);
        // Taken before the checks and the closing of the window, so neither counts in the time.
        const double elapsed = timer.nsecsElapsed() / 1e6;
        printing::PrintWindow *window = printing::windows::current(QStringLiteral("frmLaporanVodivoziFfs"));
        // The right reply is not enough: the preview window must also exist and hold a report. A
        // failed run still adds its time to ms, and the closing line marks the result.
        if (reply != expected || !window || window->reports().isEmpty()) {
            ++failures;
            std::fprintf(stderr, "bench_ffs: unexpected reply %s\n", reply.constData());
        } else {
            pages = window->reports().first()->pages().pageCount();
            window->close();
        }
        // Objects given to deleteLater wait for an event loop, and main never starts one. Without
        // this, what one run leaves behind could stay in memory through the next and raise the
        // peak.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (i >= 0)
            ms.push_back(elapsed);
    }
    std::sort(ms.begin(), ms.end());
    // With 3 runs this is index 1, the middle one; with 4 it is index 2, the slower of the middle
    // two.
    const double median = ms[ms.size() / 2];
    std::printf("executive wing fee report, a year, %d service lines, %d pages, preview request to reply, %d runs: median %.0f ms "
                "(%.0f pages/s), fastest %.0f ms, slowest %.0f ms%s\n",
                kRegistrations * kServicesEach, pages, runs, median, pages / (median / 1000.0), ms.front(), ms.back(),
                failures ? " (SOME REQUESTS FAILED)" : "");
    std::printf("peak memory %.1f MB\n", bench::peakMegabytes());
    return failures ? 1 : 0;
}
