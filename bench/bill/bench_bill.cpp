// The direct print of a 30-line patient bill, timed from the request's query to its reply bytes:
// the cashier's dispatcher opens the connection, the bill reads its total, fills its report from its
// own (pooled) connection, prints it on the recording printer and answers. Prints the median and the
// 99th percentile. Needs the test database: scripts/test-db start (it reads
// $BUILD_DIR/testdb/connection.env and makes a database of its own from the template).
#include "../support/benchdatabase.h"

#include "cashier/frmkasir.h"
#include "core/savetofile.h"
#include "platform/recordingprinter.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tallyhost;

namespace {

const QString kNoreg = QStringLiteral("2612300001");

// A registration with 30 service lines under three visits, three doctors and four product kinds.
QList<QString> billRows()
{
    QList<QString> rows = {
        QStringLiteral("insert into profile_m (id, kdprofile, statusenabled, namaexternal, namalengkap, namapemerintahan, alamatlengkap,"
                       " fixedphone, faksimile, website, kodepos, alamatemail, namakota) values (21, 21, true, 'RS Bench',"
                       " 'Rumah Sakit Umum Bench', 'Pemerintah Kota Bench', 'Jl. Ukur No. 30', '021-1', '021-2', 'www.bench.test',"
                       " '10000', 'bench@bench.test', 'Kota Bench')"),
        QStringLiteral("insert into jeniskelamin_m (id, jeniskelamin, reportdisplay) values (1, 'Laki-laki', 'L')"),
        QStringLiteral("insert into ruangan_m (id, kdprofile, namaruangan) values (1, 21, 'IGD'), (2, 21, 'Radiologi'), (3, 21, 'Bangsal')"),
        QStringLiteral("insert into kamar_m (id, namakamar, objectruanganfk) values (1, 'Kamar 1', 3)"),
        QStringLiteral("insert into kelas_m (id, namakelas) values (1, 'Kelas I')"),
        QStringLiteral("insert into rekanan_m (id, namarekanan) values (1, 'Asuransi Bench')"),
        QStringLiteral("insert into pegawai_m (id, kdprofile, namalengkap) values (1, 21, 'dr. Satu'), (2, 21, 'dr. Dua'), (3, 21, 'dr. Tiga')"),
        QStringLiteral("insert into jenisproduk_m (id, jenisproduk) values (1, 'Pemeriksaan'), (2, 'Tindakan'), (3, 'Obat'), (4, 'Laboratorium')"),
        QStringLiteral("insert into detailjenisproduk_m (id, detailjenisproduk, objectjenisprodukfk) values (1, 'a', 1), (2, 'b', 2), (3, 'c', 3), (4, 'd', 4)"),
        QStringLiteral("insert into pasien_m (id, kdprofile, nocm, namapasien, objectjeniskelaminfk) values (1, 21, '00030001', 'Pasien Bench', 1)"),
        QStringLiteral("insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectkelasfk,"
                       " objectpegawaifk, objectrekananfk) values ('pd-1', 21, '2612300001', '2026-12-20 08:00', 1, 3, 1, 1, 1)"),
        QStringLiteral("insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk, objectkamarfk, objectpegawaifk) values"
                       " ('apd-1', 'pd-1', 1, null, 2), ('apd-2', 'pd-1', 2, null, 3), ('apd-3', 'pd-1', 3, 1, 1)"),
    };
    for (int i = 0; i < 30; ++i) {
        rows << QStringLiteral("insert into produk_m (id, kdprofile, namaproduk, objectdetailjenisprodukfk) values (%1, 21, 'Layanan nomor %2', %3)")
                    .arg(100 + i).arg(i + 1).arg(1 + i % 4);
        rows << QStringLiteral("insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual, hargadiscount)"
                               " values ('pp-%1', 'apd-%2', %3, timestamp '2026-12-20 08:00' + %1 * interval '1 hour', %4, %5, %6)")
                    .arg(i).arg(1 + i % 3).arg(100 + i).arg(1 + i % 3).arg(12500.0 * (i + 1), 0, 'f', 0)
                    .arg(i % 5 ? QStringLiteral("1000") : QStringLiteral("null"));
    }
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int iterations = argc > 1 ? std::max(10, atoi(argv[1])) : 500;

    const QString buildDir = qEnvironmentVariableIsSet("BUILD_DIR") ? qEnvironmentVariable("BUILD_DIR") : QStringLiteral(BENCH_BUILD_DIR);
    bench::BenchDatabase database("bench_bill", QStringLiteral(BENCH_SOURCE_DIR), buildDir);
    if (!database.ready() || !database.load(billRows()))
        return 2;
    SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("Billing"), QStringLiteral("Bench-Printer"));
    printing::RecordingPrinter printer({QStringLiteral("Bench-Printer")});

    const QString query = QStringLiteral("cetak-billing=1&noreg=%1&view=false").arg(kNoreg);
    const QByteArray expected("\xEF\xBB\xBF{\"Status\":\"Cetak Billing!!\"}");
    const bench::Timings t = bench::timeRequests(iterations, [&] {
        const bool ok = cashier::frmKasir::Kasir(query) == expected && printer.jobs().size() == 1;
        printer.clear();
        return ok;
    });
    std::printf("bill direct print, 30 lines, %d requests: median %.2f ms, p99 %.2f ms, max %.2f ms%s\n", iterations,
                t.median(), t.p99(), t.max(), t.failures ? " (SOME REQUESTS FAILED)" : "");
    return t.failures ? 1 : 0;
}
