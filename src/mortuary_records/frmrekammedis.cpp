/*
 * Joins three document entries with a list of routes that only answer, and passes each decoded
 * query to the module made of them. The module is built on the first call and shared by all later
 * ones.
 */
#include "mortuary_records/frmrekammedis.h"

#include "mortuary_records/documents.h"

namespace tallyhost::mortuary_records {

namespace {

// The hospital data and activity reports the web application offers: no document exists for them,
// so they answer their status and print nothing.
const char *const kReportsWithoutDocument[] = {
    "cetak-data-dasar-rumah-sakit",
    "cetak-data-fasilitas-tempat-tidur",
    "cetak-ketenagaan",
    "cetak-data-kegiatan-pelayanan-rs-cara-bayar",
    "cetak-data-kegiatan-pelayanan-rs-kegiatan-rujukan",
    "cetak-data-kegiatan-pelayanan-rs-kegiatan-pelayanan-rawat-darurat",
    "cetak-data-kegiatan-pelayanan-rs-kegiatan-radiologi",
    "cetak-data-kegiatan-pelayanan-rs-kegiatan-kesehatan-jiwa",
    "cetak-data-kegiatan-pelayanan-rs-kegiatan-pelayanan-khusus",
    "cetak-data-kegiatan-pelayanan-rs-pelayanan-rehabilitasi-medik",
    "cetak-data-kegiatan-pelayanan-rs-pemeriksaan-laboratorium",
    "cetak-data-kegiatan-pelayanan-rs-kegiatan-kesehatan-gigi-mulut",
    "cetak-data-kegiatan-pelayanan-rs-kegiatan-pembedahan",
    "cetak-data-kegiatan-pelayanan-rs-pengadaan-obat-penulisan-pelayanan-resep",
    "cetak-data-kegiatan-pelayanan-rs-kegiatan-keluarga-berencana",
};

// The connection check comes first, then one route for each name in the array. A route carries a
// selector and its answer but no document, so a further report of this kind needs only its name
// added there.
QList<doc::Route> recordRoutes()
{
    QList<doc::Route> routes{doc::connectionCheck()};
    for (const char *selector : kReportsWithoutDocument)
        routes << doc::Route{.selector = {.text = QString::fromLatin1(selector), .status = "Sedang Dicetak!!", .by = "3+3=7"}};
    return routes;
}

} // namespace

const doc::Module &frmRekamMedis::module()
{
    // Being static, the module outlives the call, so the returned reference stays valid. The limit
    // counts the selector's own pair, which leaves four for values.
    static const doc::Module table({.name = "rekammedis", .dispatcher = {.path = "\\printvb\\rekammedis", .pairLimit = 5}},
                                   {outpatientResume(), inpatientResume(), bedCensus()}, recordRoutes());
    return table;
}

QByteArray frmRekamMedis::Fungsi(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::mortuary_records
