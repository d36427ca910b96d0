// The pharmacy queue ticket: the hospital's header, the queue number of the prescription and the
// patient's registration, on the ticket printer or in a preview whose printer is kept per user.
#include "pharmacy/documents.h"
#include "pharmacy/labelsequence.h"

#include "core/koneksi.h"

namespace tallyhost::pharmacy {

namespace {

// The prescription's queue row; the web application may write the number with "\" where the queue
// keeps "/".
constexpr auto kQueueSql = R"sql(
    select noantri, jenis, tglresep, noresep
    from antrianapotik_t
    where noresep = replace(?, '\', '/')
    order by norec
    limit 1
)sql";

// The registration with its patient (one address, the first), room, patient group and first visit.
constexpr auto kTicketSql = R"sql(
    select pd.noregistrasi, ps.nocm, ps.tgllahir, ps.namapasien, pd.tglregistrasi, jk.reportdisplay as jk,
           alm.alamatlengkap, alm.mobilephone2, ru.namaruangan as ruanganPeriksa, pg.namalengkap as namadokter,
           kp.kelompokpasien, apd.noantrian, pd.statuspasien, apr.noreservasi, apr.tanggalreservasi
    from pasiendaftar_t pd
    left join pasien_m ps on ps.id = pd.nocmfk
    left join lateral (select a.alamatlengkap, a.mobilephone2 from alamat_m a where a.nocmfk = ps.id order by a.id limit 1) alm on true
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    inner join ruangan_m ru on ru.id = pd.objectruanganlastfk
    left join pegawai_m pg on pg.id = pd.objectpegawaifk
    inner join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    inner join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    left join antrianpasienregistrasi_t apr on apr.noreservasi = pd.statusschedule
    where pd.noregistrasi = ?
    order by apd.tglregistrasi, apd.norec
    limit 1
)sql";

const doc::Step kTicketHeader{QStringLiteral("hospital texts"), [](doc::PrintCall &call) {
                                  const HospitalProfile &p = Koneksi::profile();
                                  const QString comma = QStringLiteral(", ");
                                  call.report().setText(QStringLiteral("txtNamaRS"), p.ProfileNamaLengkap);
                                  call.report().setText(QStringLiteral("txtAlamatRS"), p.ProfileAlamat + comma + p.ProfileKodePos);
                                  call.report().setText(QStringLiteral("txtTelpFax"), p.ProfileTelp + comma + p.ProfileFax);
                                  // The queue type and number ("A-12"); a missing part joins as nothing.
                                  call.report().setText(QStringLiteral("txtNoAntrian"), call.param(QStringLiteral("jenis")).toString()
                                                                                            + QLatin1Char('-')
                                                                                            + call.param(QStringLiteral("noantri")).toString());
                              }};

} // namespace

QList<doc::Document> queueTicketDocuments()
{
    printing::WindowSpec window;
    window.name = QStringLiteral("frmCetakAntrianFarmasi");
    window.printerKey = QStringLiteral("AntrianFarmasi");
    window.guardedButtons = true;
    window.perUserPrinter = true;
    window.rememberPerUserPrinter = true;
    // A prescription without a queue row has no ticket: nothing is printed and the reply says so. A
    // registration that is not found leaves the ticket with its header and number alone.
    return {
        {.function = "frmCetakAntrianFarmasi.cetakBuktiAntrianFarmasi",
         .args = {"noResep", "noRegistrasi", "view"},
         .selectors = {{.text = "cetak-buktiantrianfarmasi", .status = "Sedang Dicetak!!", .by = "ri@lumen", .calls = {"p0 to p2"}}},
         .window = window,
         .design = "Cr_cetakBuktiAntrianFarmasi",
         .query = {kTicketSql, {"noRegistrasi"}},
         .lookups = {{{kQueueSql, {"noResep"}}, QStringLiteral("no ticket: the prescription has no queue number")}},
         .steps = {kTicketHeader}},
    };
}

} // namespace tallyhost::pharmacy
