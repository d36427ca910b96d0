// The counter's sales of a busy month: 10,000 sale lines (2,500 "OB" sales of four items each)
// printed directly on the daily sales report through "\printvb\farmasi", timed from the request's
// query to its reply, which comes after the last page reached the (recording) printer. Prints the
// time, the pages, the pages per second and the peak memory. Needs the test database:
// scripts/test-db start (it reads $BUILD_DIR/testdb/connection.env and makes a database of its own).
//   build/bench/pharmacy_counter/bench_daily_sales [runs]
#include "../benchdatabase.h"

#include "core/koneksi.h"
#include "core/savetofile.h"
#include "pharmacy/formfarmasi.h"
#include "platform/recordingprinter.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>

using namespace tallyhost;

namespace {

// These two constants only feed the line count in the printed result, 2500 * 4 = 10,000. The SQL
// below has its own literals, 2500 sales and items 0 to 3, so a change of size has to be made in
// both places.
constexpr int kSales = 2500;
constexpr int kItemsEach = 4;

// Fills the new database, stopping with false at the first statement that fails.
bool loadMonth(QSqlDatabase &db)
{
    // Sales are 17 minutes apart: number 2500 falls 42,500 minutes after 1 March 07:00, on 30
    // March at 19:20, still inside the month requested below. Each sale takes four neighbouring
    // products of the forty, wrapping at the end: sale 1 gets products 5 to 8. Prices run from
    // 2500 to 4000, and only the third item has a discount; the others hold null there.
    const char *const statements[] = {
        bench::kProfileRow,
        "insert into ruangan_m (id, namaruangan) values (1, 'Depo Bench')",
        "insert into pegawai_m (id, namalengkap) select g, 'Apt. Bench ' || g from generate_series(1, 4) g",
        "insert into loginuser_s (id, namauser, objectpegawaifk) values (1, 'kasir', 1)",
        "insert into satuanstandar_m (id, satuanstandar) values (1, 'Tablet')",
        "insert into jeniskemasan_m (id, jeniskemasan) values (1, 'Non Racikan')",
        "insert into produk_m (id, namaproduk) select g, 'Obat Bench ' || g from generate_series(1, 40) g",
        "insert into strukpelayanan_t (norec, nostruk, nostruk_intern, tglstruk, tglfaktur, namapasien_klien,"
        " objectruanganfk, objectpegawaipenanggungjawabfk, objectkelompoktransaksifk)"
        " select 'sp' || g, 'OB/2403/' || lpad(g::text, 5, '0'), '-', timestamp '2024-03-01 07:00' + g * interval '17 minutes',"
        " timestamp '2024-03-01 07:00' + g * interval '17 minutes', 'Pembeli Bench ' || g, 1, 1 + g % 4, 2"
        " from generate_series(1, 2500) g",
        "insert into strukpelayanandetail_t (norec, nostrukfk, objectprodukfk, qtyproduk, hargasatuan, hargadiscount,"
        " hargatambahan, objectjeniskemasanfk, objectsatuanstandarfk, resepke)"
        " select 'spd' || g || '-' || s, 'sp' || g, 1 + (g * 4 + s) % 40, 1 + s % 3, 2500 + 500 * s,"
        " case when s = 2 then 100 end, 0, 1, 1, s + 1 from generate_series(1, 2500) g, generate_series(0, 3) s",
    };
    for (const char *sql : statements)
        if (!bench::run(db, QString::fromUtf8(sql)))
            return false;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform when QApplication is constructed, so the default has to be set
    // before that. A platform already given in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // At least one run, since the result needs a median, a fastest and a slowest time.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const bench::BenchDatabase database(QStringLiteral("bench_daily_sales"), bench::buildDir(BENCH_BUILD_DIR),
                                        QStringLiteral(BENCH_SOURCE_DIR), &loadMonth);
    if (!database.ok())
        return 2;
    // The printer named in this setting is the same one the recording printer below offers; the
    // two names have to stay equal for the report's job to be counted there.
    SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("LaporanPenjualanHarianFarmasi"),
                         QStringLiteral("Bench-Printer"));
    printing::RecordingPrinter printer({QStringLiteral("Bench-Printer")});
    bench::startService();

    // The period covers the whole of March, so it takes in every sale loaded above.
    const QString query = QStringLiteral("cetak-RekapPenjualanHarianBebas=Bench&a=2024-03-01 00:00&b=2024-03-31 23:59&c=&d=&e=&f=false");
    const QByteArray expected("\xEF\xBB\xBF{\"Status\":\"Cetak Rekap Penjualan Harian Farmasi\"}");
    // Keeps the page count of the last good run, and stays 0 if none succeeds.
    int pages = 0;
    // One run counts as good only if the reply matches byte for byte, byte order mark included,
    // and exactly one job was recorded.
    const bench::Timings t = bench::timeRequests(runs, [&] {
        const QByteArray reply = pharmacy::FormFarmasi::Farmasi(query);
        const bool ok = reply == expected && printer.jobs().size() == 1;
        if (ok)
            pages = int(printer.lastJob().pages.size());
        else
            std::fprintf(stderr, "bench_daily_sales: unexpected reply %s\n", reply.constData());
        // Without this the next run would find two jobs and be counted as failed. It is done on
        // failure too, so one bad run does not spoil those after it.
        printer.clear();
        return ok;
    });
    // The page rate uses the median: 300 pages in 1500 ms would print as 200 pages/s. The first
    // and last entries of the timings are shown as the fastest and slowest run.
    std::printf("daily counter sales, %d lines, %d pages, direct print request to reply, %d runs: median %.0f ms "
                "(%.0f pages/s), fastest %.0f ms, slowest %.0f ms%s\n",
                kSales * kItemsEach, pages, runs, t.median(), pages / (t.median() / 1000.0), t.ms.front(), t.ms.back(),
                t.failures ? " (SOME REQUESTS FAILED)" : "");
    std::printf("peak memory %.1f MB\n", bench::peakMegabytes());
    // Exit code 1 means that a request failed, while 2 above means the database could not be set
    // up and nothing was timed.
    return t.failures ? 1 : 0;
}
