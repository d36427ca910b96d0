// An inpatient progress note of the first layout with every one of its 1,440 routed fields filled and
// each of its 144 entries signed (four signers with pictures, two lookups and a signature file per
// entry), through the e-record dispatcher with a recording printer: the preview (fill and window) and
// the direct print, each timed from the request's query to its reply bytes, with pages per second.
// Needs the test database: scripts/test-db start.
#include "../benchprocess.h"
#include "../benchdatabase.h"
#include "recordsbench.h"

#include "medical_records/formcatalogue.h"
#include "printing/printwindow.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>

using namespace tallyhost;

namespace {

using bench::run;
using bench::Timing;

QByteArray signaturePicture(int seed)
{
    QImage image(240, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(QColor(20, 40, 140), 3));
    for (int i = 0; i < 6; ++i)
        p.drawLine(20 + i * 35, 70 - (i + seed) % 3 * 15, 50 + i * 35, 30 + (i * seed) % 4 * 10);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// The patient, the ward and its visit, four signers, and one note of every routed field: each
// entry's first field names its signer, the others hold a line of text.
bool load(QSqlDatabase &db)
{
    const char *const setup[] = {
        bench::kProfileRow,
        "insert into ruangan_m (id, kdprofile, namaruangan) values (239901, 21, 'Ruang Bench')",
        "insert into pasien_m (id, kdprofile, nocm, namapasien, tgllahir, objectjeniskelaminfk) values"
        " (239901, 21, '23990001', 'Pasien Bench', '1960-01-01', null)",
        "insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, nocmfk) values"
        " ('23BPD1', 21, '2399000001', '2026-12-01 08:00:00', 239901)",
        "insert into antrianpasiendiperiksa_t (norec, noregistrasifk, tglregistrasi, objectruanganfk) values"
        " ('23BAPD1', '23BPD1', '2026-12-01 08:10:00', 239901)",
        "insert into emr_t (id, caption) values (443, 'CPPT Rawat Inap 1')",
        "insert into pegawai_m (id, kdprofile, namalengkap, nosip) select 239900 + n, 21, 'Petugas Bench ' || n,"
        " '503/SIP/' || n || '/2026' from generate_series(1, 4) n",
        "insert into emrpasien_t (norec, noemr, nocm, tglemr) values ('23B1', '23B1N', '23990001', now())",
    };
    for (const char *sql : setup)
        if (!run(db, QString::fromUtf8(sql)))
            return false;
    for (int n = 1; n <= 4; ++n)
        if (!run(db, QStringLiteral("insert into fotottd_m (id, foto) values (?, ?)"), {239900 + n, signaturePicture(n)}))
            return false;
    int entry = 0;
    QStringList signedSections;
    for (const medical_records::RouteEntry &route : medical_records::FormCatalogue::instance().find(QStringLiteral("frmCetakEmrCpptRanap"))->routing) {
        const auto [first, last] = route.numbers.ranges().first();
        for (qint64 id = first; id <= last; ++id) {
            const bool signer = !signedSections.contains(route.section);
            QString value = QStringLiteral("Catatan perkembangan pasien untuk isian %1, ditulis lengkap.").arg(id);
            if (signer) {
                signedSections << route.section;
                const int who = entry++ % 4;
                value = QStringLiteral("%1~Petugas Bench %2").arg(239901 + who).arg(who + 1);
            }
            if (!run(db, QStringLiteral("insert into emrd_t (id, emrfk, caption, type, nourut) values (?, 443, ?, ?, ?)"),
                     {id, QStringLiteral("Isian %1").arg(id), signer ? QStringLiteral("combobox") : QStringLiteral("textarea"), int(id % 1000)})
                || !run(db, QStringLiteral("insert into emrpasiend_t (norec, emrpasienfk, emrfk, emrdfk, value) values (?, '23B1N', 443, ?, ?)"),
                        {QStringLiteral("23B1-%1").arg(id), id, value}))
                return false;
        }
    }
    return true;
}

// The preview's pages, the window closed again; -1 when no window shows the note.
int previewPages(printing::RecordingPrinter &)
{
    printing::PrintWindow *w = printing::windows::current(QStringLiteral("frmCetakEmrCpptRanap"));
    if (!w)
        return -1;
    const int pages = w->reports().first()->pages().pageCount();
    w->close();
    return pages;
}

Timing timed(printing::RecordingPrinter &printer, const QString &view, int rounds)
{
    return bench::timedRequest(printer, QStringLiteral("cetak-emr-cppt-ranap=1&nocm=23990001&apd=23BAPD1&emr=23B1&view=%1").arg(view),
                               rounds, view == QLatin1String("false") ? bench::printedPages : previewPages);
}

} // namespace

int main(int argc, char **argv)
{
    bench::startProcess();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const QString buildDir = qEnvironmentVariableIsSet("BUILD_DIR") ? qEnvironmentVariable("BUILD_DIR") : QStringLiteral(BENCH_BUILD_DIR);
    const bench::BenchDatabase database(QStringLiteral("bench_progress_notes"), buildDir, QStringLiteral(BENCH_SOURCE_DIR), load);
    if (!database.ok())
        return 2;
    const std::unique_ptr<printing::RecordingPrinter> service = bench::recordsService();
    printing::RecordingPrinter &printer = *service;

    const Timing shown = timed(printer, QStringLiteral("true"), rounds);
    const Timing printed = timed(printer, QStringLiteral("false"), rounds);
    std::printf("inpatient progress note, 1,440 fields in 144 signed entries, preview: median %.0f ms, %d pages, %.0f pages/s\n",
                shown.ms, shown.pages, shown.pages / (shown.ms / 1000.0));
    std::printf("inpatient progress note, 1,440 fields in 144 signed entries, direct print: median %.0f ms, %d pages, %.0f pages/s%s\n",
                printed.ms, printed.pages, printed.pages / (printed.ms / 1000.0), shown.ok && printed.ok ? "" : " (SOME PRINTS FAILED)");
    return shown.ok && printed.ok ? 0 : 1;
}
