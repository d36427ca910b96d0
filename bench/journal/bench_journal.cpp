// The preview of an out-patient daily journal of 50,000 service lines, timed from the request's query
// to its reply: the accounting dispatcher runs the journal query, the report takes the rows and fills
// its pages, the preview window shows them. Prints the time, the pages per second (to set beside the
// report engine's list rate, bench/report) and the process's peak memory. Needs the test database:
// scripts/test-db start.
#include "../benchdatabase.h"

#include "core/koneksi.h"
#include "management/akuntansi/frmakuntansi.h"
#include "platform/report/report.h"
#include "printing/printwindow.h"

#include <QApplication>

using namespace tallyhost;

namespace {

using bench::run;

// Five hundred out-patients of one day with a hundred service lines each by default, spread over
// four clinics and three accounts mapped for any room.
bool loadJournal(QSqlDatabase &db, int lines)
{
    const int registrations = std::max(1, lines / 100);
    const char *const setup[] = {
        bench::kProfileRow,
        "insert into departemen_m (id, namadepartemen) values (16, 'Rawat Inap'), (18, 'Rawat Jalan')",
        "insert into ruangan_m (id, namaruangan, objectdepartemenfk) values (1, 'Poli Anak', 18), (2, 'Poli Gigi', 18),"
        " (3, 'Poli Mata', 18), (4, 'Poli Penyakit Dalam', 18)",
        "insert into jenisproduk_m (id, jenisproduk) values (1, 'Konsultasi'), (2, 'Tindakan'), (3, 'Laboratorium')",
        "insert into detailjenisproduk_m (id, detailjenisproduk, objectjenisprodukfk) values (1, 'a', 1), (2, 'b', 2), (3, 'c', 3)",
        "insert into produk_m (id, namaproduk, objectdetailjenisprodukfk) select n, 'Layanan nomor ' || n, 1 + n % 3"
        " from generate_series(1, 300) n",
        "insert into mapjurnalmanual (id, jpid, objectruanganfk, kdperkiraan, namaperkiraan, jenis) values"
        " (1, 1, 999, '41110010101', 'Pendt. Konsultasi', 'Pendapatan'), (2, 2, 999, '41110020101', 'Pendt. Tindakan', 'Pendapatan'),"
        " (3, 3, 999, '41110030101', 'Pendt. Laboratorium', 'Pendapatan')",
        "insert into pasien_m (id, nocm, namapasien) select n, lpad(n::text, 8, '0'), 'Pasien Nomor ' || n"
        " from generate_series(1, ?) n",
        "insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk)"
        " select 'pd' || n, '2701' || lpad(n::text, 6, '0'), timestamp '2027-01-10 07:00' + n * interval '1 minute', n, 1 + n % 4"
        " from generate_series(1, ?) n",
        "insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk)"
        " select 'apd' || n, 'pd' || n, 1 + n % 4 from generate_series(1, ?) n",
    };
    for (const char *sql : setup) {
        const QString text = QString::fromUtf8(sql);
        if (!run(db, text, text.contains(u'?') ? QVariantList{registrations} : QVariantList{}))
            return false;
    }
    return run(db, QStringLiteral("insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual,"
                                 " hargadiscount) select 'pp' || n, 'apd' || (1 + n % ?), 1 + n % 300,"
                                 " timestamp '2027-01-10 08:00' + (n % 600) * interval '1 minute', 1 + n % 3, 10000 + n % 90000,"
                                 " case when n % 7 = 0 then 500 end from generate_series(1, ?) n"),
                  {registrations, lines})
        && run(db, QStringLiteral("analyze"));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(100, atoi(argv[1])) : 50000;
    const bench::BenchDatabase database(QStringLiteral("bench_journal"), bench::buildDir(BENCH_BUILD_DIR),
                                        QStringLiteral(BENCH_SOURCE_DIR),
                                        [lines](QSqlDatabase &db) { return loadJournal(db, lines); });
    if (!database.ok())
        return 2;
    bench::startService();

    const QString query = QStringLiteral("cetak-jurnal=&a=2027-01-10&b=2027-01-10&c=18&d=&e=Bench&f=true");
    const double before = bench::peakMegabytes();
    QElapsedTimer timer;
    timer.start();
    const QByteArray reply = management::frmAkuntansi::akuntansi(query);
    const double ms = timer.nsecsElapsed() / 1e6;
    printing::PrintWindow *window = printing::windows::current(QStringLiteral("frmLaporanJurnalHarian"));
    if (reply != QByteArray("\xEF\xBB\xBF{\"Status\":\"Cetak Jurnal\"}") || !window || window->reports().isEmpty()) {
        std::fprintf(stderr, "the journal did not preview: %s\n", reply.constData());
        return 1;
    }
    const int pages = window->reports().first()->pages().pageCount();
    const double peak = bench::peakMegabytes();
    delete window;

    // The query and the fetch of its rows alone, to tell the database's share from the report's: the
    // statement the journal builds for the same request.
    const doc::Document *journal = management::frmAkuntansi::module().document(QStringLiteral("frmLaporanJurnalHarian.CetakLaporanJurnal"));
    const dispatch::CallArgs args({QString(), QStringLiteral("2027-01-10"), QStringLiteral("2027-01-10"), QStringLiteral("18"),
                                   QString(), QStringLiteral("Bench"), QStringLiteral("true")},
                                  0);
    doc::PrintCall call(*journal, args);
    journal->before(call);
    const QVariantList values = call.values(call.query().binds);
    timer.restart();
    int rows = 0;
    {
        Koneksi::ConnectionScope connection;
        rows = Koneksi::ReadRs(call.query().sql, values).rowCount();
    }
    const double fetchMs = timer.nsecsElapsed() / 1e6;
    std::printf("out-patient daily journal, %d service lines (%d journal lines), %d pages: preview in %.0f ms, %.0f pages per "
                "second (the query and its rows alone %.0f ms); peak memory %.1f MB (%.1f MB before the request)\n",
                lines, rows, pages, ms, pages / (ms / 1000.0), fetchMs, peak, before);
    return 0;
}
