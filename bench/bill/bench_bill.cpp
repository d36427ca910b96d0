// The direct print of a 30-line patient bill, timed from the request's query to its reply bytes (the
// cashier's dispatcher opens the connection, the bill reads its rows, fills its report, prints it on
// the recording printer and answers), against the fill alone of the same bill from the same rows in
// memory, in interleaved rounds: one print, then one fill. Prints both medians, their ratio and the
// print's 99th percentile. Needs the test database: scripts/test-db start (it reads
// $BUILD_DIR/testdb/connection.env and makes a database of its own from the template).
#include "../benchprocess.h"
#include "../benchdatabase.h"

#include "cashier/documents.h"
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

const QString kNoreg = QStringLiteral("2612300001");

using bench::run;

// A registration with 30 service lines under three visits, three doctors and four product kinds.
bool loadBill(QSqlDatabase &db)
{
    const char *const setup[] = {
        bench::kProfileRow,
        "insert into jeniskelamin_m (id, jeniskelamin, reportdisplay) values (1, 'Laki-laki', 'L')",
        "insert into ruangan_m (id, kdprofile, namaruangan) values (1, 21, 'IGD'), (2, 21, 'Radiologi'), (3, 21, 'Bangsal')",
        "insert into kamar_m (id, namakamar, objectruanganfk) values (1, 'Kamar 1', 3)",
        "insert into kelas_m (id, namakelas) values (1, 'Kelas I')",
        "insert into rekanan_m (id, namarekanan) values (1, 'Asuransi Bench')",
        "insert into pegawai_m (id, kdprofile, namalengkap) values (1, 21, 'dr. Satu'), (2, 21, 'dr. Dua'), (3, 21, 'dr. Tiga')",
        "insert into jenisproduk_m (id, jenisproduk) values (1, 'Pemeriksaan'), (2, 'Tindakan'), (3, 'Obat'), (4, 'Laboratorium')",
        "insert into detailjenisproduk_m (id, detailjenisproduk, objectjenisprodukfk) values (1, 'a', 1), (2, 'b', 2), (3, 'c', 3), (4, 'd', 4)",
        "insert into pasien_m (id, kdprofile, nocm, namapasien, objectjeniskelaminfk) values (1, 21, '00030001', 'Pasien Bench', 1)",
        "insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectkelasfk,"
        " objectpegawaifk, objectrekananfk) values ('pd-1', 21, '2612300001', '2026-12-20 08:00', 1, 3, 1, 1, 1)",
        "insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk, objectkamarfk, objectpegawaifk) values"
        " ('apd-1', 'pd-1', 1, null, 2), ('apd-2', 'pd-1', 2, null, 3), ('apd-3', 'pd-1', 3, 1, 1)",
    };
    for (const char *sql : setup)
        if (!run(db, QString::fromUtf8(sql)))
            return false;
    for (int i = 0; i < 30; ++i) {
        const QString product = QStringLiteral("Layanan nomor %1").arg(i + 1);
        if (!run(db, QStringLiteral("insert into produk_m (id, kdprofile, namaproduk, objectdetailjenisprodukfk) values (?, 21, ?, ?)"),
                 {100 + i, product, 1 + i % 4})
            || !run(db, QStringLiteral("insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah,"
                                       " hargajual, hargadiscount) values (?, ?, ?, timestamp '2026-12-20 08:00' + ? * interval '1 hour', ?, ?, ?)"),
                    {QStringLiteral("pp-%1").arg(i), QStringLiteral("apd-%1").arg(1 + i % 3), 100 + i, i, 1 + i % 3,
                     12500.0 * (i + 1), i % 5 ? QVariant(1000.0) : QVariant()}))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    bench::startProcess();
    QApplication app(argc, argv);
    const int iterations = argc > 1 ? std::max(10, atoi(argv[1])) : 500;

    const bench::BenchDatabase database(QStringLiteral("bench_bill"), bench::buildDir(BENCH_BUILD_DIR),
                                        QStringLiteral(BENCH_SOURCE_DIR), &loadBill);
    if (!database.ok())
        return 2;
    SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("Billing"), QStringLiteral("Bench-Printer"));
    bench::startService();
    printing::RecordingPrinter printer({QStringLiteral("Bench-Printer")});

    const QString query = QStringLiteral("cetak-billing=1&noreg=%1&view=false").arg(kNoreg);
    const QByteArray expected("\xEF\xBB\xBF{\"Status\":\"Cetak Billing!!\"}");

    // The same bill's rows, once, for the fill alone: the design, the letterhead, the arguments as
    // parameters and the rows, as the print has them.
    RowSet rows;
    {
        Koneksi::ConnectionScope scope;
        // The bill entry's own query, so the fill reads exactly the rows the print reads.
        rows = Koneksi::ReadRs(cashier::billDocuments().first().query.sql, {kNoreg});
    }
    const auto fillAlone = [&] {
        const std::unique_ptr<report::Report> report = report::Report::fromDesign(QStringLiteral("crBilling"));
        printing::setLetterhead(*report);
        report->setParameterValue(QStringLiteral("strNoregistrasi"), kNoreg);
        report->setParameterValue(QStringLiteral("view"), QStringLiteral("false"));
        for (const QString &name : report::parametersOf(report->design()))
            if (!report->hasParameterValue(name))
                report->setParameterValue(name, QVariant());
        report->setRows(rows);
        return report->fill() && report->pages().pageCount() >= 1;
    };

    std::vector<double> printMs, fillMs;
    printMs.reserve(iterations);
    fillMs.reserve(iterations);
    int failures = 0;
    for (int i = -20; i < iterations; ++i) { // the first twenty warm the caches and the pool
        QElapsedTimer timer;
        timer.start();
        const QByteArray reply = cashier::frmKasir::Kasir(query);
        const double printed = timer.nsecsElapsed() / 1e6;
        if (reply != expected || printer.jobs().size() != 1)
            ++failures;
        printer.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        timer.restart();
        if (!fillAlone())
            ++failures;
        const double filled = timer.nsecsElapsed() / 1e6;
        if (i >= 0) {
            printMs.push_back(printed);
            fillMs.push_back(filled);
        }
    }
    std::sort(printMs.begin(), printMs.end());
    std::sort(fillMs.begin(), fillMs.end());
    const double median = printMs[printMs.size() / 2];
    const double fillMedian = fillMs[fillMs.size() / 2];
    const double p99 = printMs[std::min(printMs.size() - 1, size_t(double(printMs.size()) * 0.99))];
    std::printf("bill of 30 lines, %d interleaved rounds: direct print request to reply median %.2f ms (p99 %.2f ms), "
                "fill alone from the rows in memory median %.3f ms\n",
                iterations, median, p99, fillMedian);
    std::printf("ratio print / fill %.1f (target <= 6)%s\n", median / fillMedian,
                failures ? " (SOME REQUESTS FAILED)" : "");
    return failures ? 1 : 0;
}
