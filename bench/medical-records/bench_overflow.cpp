// The direct print of one filled screening form of 40,000 value rows, of which all but a few have no
// object in the design and so print in the form section's overflow list, timed from the request's
// query to its reply bytes; then the same for a one-page form, and the page rate of both. Needs the
// test database: scripts/test-db start (it reads $BUILD_DIR/testdb/connection.env and makes a
// database of its own from the template).
#include "../benchprocess.h"
#include "../benchdatabase.h"
#include "recordsbench.h"


#include <QApplication>

#include <cstdio>

using namespace tallyhost;

namespace {

using bench::run;
using bench::Timing;

// A patient, the screening form's fields and two filled forms: 14B1 with `rows` value rows (the
// first ten on fields the design shows), 14B2 with those ten only.
bool load(QSqlDatabase &db, int rows)
{
    const char *const setup[] = {
        bench::kProfileRow,
        "insert into pasien_m (id, kdprofile, nocm, namapasien, tgllahir) values (149901, 21, '14990001', 'Pasien Bench', '1980-01-01')",
        "insert into alamat_m (id, nocmfk, alamatlengkap, kecamatan, kotakabupaten) values (149901, 149901, 'Jl. Bench 1', 'Ukur', 'Kota Bench')",
        "insert into emr_t (id, caption) values (21028, 'Skrining Pasien')",
        "insert into emrd_t (id, emrfk, caption, type, nourut) select 140100 + n, 21028, 'Isian ' || n, 'textarea', n"
        " from generate_series(1, 10) n",
        "insert into emrpasien_t (norec, noemr, nocm, tglemr) values ('14B1', '14B1N', '14990001', now()), ('14B2', '14B2N', '14990001', now())",
        "insert into emrpasiend_t (norec, emrpasienfk, emrfk, emrdfk, value) select '14B2-' || n, '14B2N', 21028, 140100 + n,"
        " 'nilai ' || n from generate_series(1, 10) n",
    };
    for (const char *sql : setup)
        if (!run(db, QString::fromUtf8(sql)))
            return false;
    return run(db, QStringLiteral("insert into emrd_t (id, emrfk, caption, type, nourut) select 145000000 + n, 21028,"
                                  " 'Pertanyaan tambahan nomor ' || n, 'textarea', n from generate_series(11, ?) n"), {rows})
        && run(db, QStringLiteral("insert into emrpasiend_t (norec, emrpasienfk, emrfk, emrdfk, value) select '14B1-' || n,"
                                  " '14B1N', 21028, case when n <= 10 then 140100 + n else 145000000 + n end,"
                                  " 'jawaban pasien untuk pertanyaan ' || n from generate_series(1, ?) n"), {rows});
}

Timing timed(printing::RecordingPrinter &printer, const QString &emr, int rounds)
{
    return bench::timedRequest(printer, QStringLiteral("cetak-emr-skrining-pasien=1&nocm=14990001&emr=%1&view=false").arg(emr), rounds,
                               bench::printedPages);
}

} // namespace

int main(int argc, char **argv)
{
    bench::startProcess();
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(100, atoi(argv[1])) : 40000;

    const QString buildDir = qEnvironmentVariableIsSet("BUILD_DIR") ? qEnvironmentVariable("BUILD_DIR") : QStringLiteral(BENCH_BUILD_DIR);
    const bench::BenchDatabase database(QStringLiteral("bench_overflow"), buildDir, QStringLiteral(BENCH_SOURCE_DIR),
                                        [rows](QSqlDatabase &db) { return load(db, rows); });
    if (!database.ok())
        return 2;
    const std::unique_ptr<printing::RecordingPrinter> service = bench::recordsService();
    printing::RecordingPrinter &printer = *service;

    const Timing small = timed(printer, QStringLiteral("14B2"), 50);
    const Timing big = timed(printer, QStringLiteral("14B1"), 3);
    std::printf("screening form, 10 value rows: median %.1f ms, %d page(s)\n", small.ms, small.pages);
    std::printf("screening form, %d value rows (%d in the overflow list): median %.0f ms, %d pages, %.0f pages/s%s\n", rows,
                rows - 10, big.ms, big.pages, big.pages / (big.ms / 1000.0), small.ok && big.ok ? "" : " (SOME PRINTS FAILED)");

    return small.ok && big.ok ? 0 : 1;
}
