#include "mortuary_records/frmjenazah.h"

#include "core/koneksi.h"
#include "mortuary_records/documents.h"
#include "mortuary_records/frmrekammedis.h"

namespace tallyhost::mortuary_records {

namespace {

// The connection check prints nothing; a database that cannot be reached is told in "Error".
doc::Route connectionCheck()
{
    return {.selector = {.text = "cek-konek", .status = "Ok!!"}, .check = [](const dispatch::DispatchQuery &) {
                if (!Koneksi::isOpen())
                    dispatch::reportFailure(QStringLiteral("the database cannot be reached"));
            }};
}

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

QList<doc::Route> recordRoutes()
{
    QList<doc::Route> routes{connectionCheck()};
    for (const char *selector : kReportsWithoutDocument)
        routes << doc::Route{.selector = {.text = QString::fromLatin1(selector), .status = "Sedang Dicetak!!", .by = "3+3=7"}};
    return routes;
}

} // namespace

const doc::Module &frmJenazah::module()
{
    static const doc::Module table(
        {.name = "jenazah", .dispatcher = {.path = "\\printvb\\jenazah", .pairLimit = 5, .replyOnUnknownSelector = false}},
        {deathCertificate(), handOverLetter(), requestLetter()}, {connectionCheck()});
    return table;
}

QByteArray frmJenazah::Fungsi(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

const doc::Module &frmRekamMedis::module()
{
    static const doc::Module table({.name = "rekammedis", .dispatcher = {.path = "\\printvb\\rekammedis", .pairLimit = 5}},
                                   {outpatientResume(), inpatientResume(), bedCensus()}, recordRoutes());
    return table;
}

QByteArray frmRekamMedis::Fungsi(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::mortuary_records
