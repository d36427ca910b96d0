// The slips the desk hands out at registration: the desk and online registration slips, the tracer
// that goes with the medical record folder, and the reservation slips.
#include "registration/deskdocuments.h"

#include "core/koneksi.h"
#include "registration/desktexts.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

namespace {

// What the registration slips and the tracer read of a registration: its last room, its doctor, its
// patient group and its visits (a registration without a visit has nothing to print).
constexpr auto kRegistrationJoins = R"sql(join ruangan_m ru on pd.objectruanganlastfk = ru.id
    left join pegawai_m pp on pd.objectpegawaifk = pp.id
    join kelompokpasien_m kp on pd.objectkelompokpasienlastfk = kp.id
    join antrianpasiendiperiksa_t apdp on apdp.noregistrasifk = pd.norec)sql";

QString slipSql(const char *sql)
{
    return withFirstAddress(QString::fromUtf8(sql).replace(u"{room, doctor, group and visits}"_s,
                                                           QString::fromUtf8(kRegistrationJoins)));
}

// One row per visit of the registration (and per reservation row of its schedule number).
constexpr auto kDeskSlipSql = R"sql(
    select pd.noregistrasi, ps.nocm, ps.tgllahir, ps.namapasien, pd.tglregistrasi, jk.reportdisplay as jk,
           alm.alamatlengkap, alm.mobilephone2, ru.namaruangan as "ruanganPeriksa", pp.namalengkap as namadokter,
           kp.kelompokpasien, apdp.noantrian, pd.statuspasien, apr.noreservasi, apr.tanggalreservasi,
           coalesce(pg1.namalengkap, '') as dokter
    from pasiendaftar_t pd
    join pasien_m ps on pd.nocmfk = ps.id
    {first address of ps}
    left join jeniskelamin_m jk on ps.objectjeniskelaminfk = jk.id
    {room, doctor, group and visits}
    left join antrianpasienregistrasi_t apr on apr.noreservasi = pd.statusschedule
    left join pegawai_m pg1 on pg1.id = pd.objectdokterpemeriksafk
    where pd.noregistrasi = ?
    order by apdp.tglregistrasi, apdp.norec
)sql";

constexpr auto kOnlineSlipSql = R"sql(
    select pd.noregistrasi, ps.nocm, ps.tgllahir, ps.namapasien, pd.tglregistrasi, jk.reportdisplay as jk,
           alm.alamatlengkap, alm.mobilephone2, ru.namaruangan as "ruanganPeriksa", pp.namalengkap as namadokter,
           kp.kelompokpasien, apdp.noantrian
    from pasiendaftar_t pd
    join pasien_m ps on pd.nocmfk = ps.id
    {first address of ps}
    join jeniskelamin_m jk on ps.objectjeniskelaminfk = jk.id
    {room, doctor, group and visits}
    where pd.noregistrasi = ?
    order by apdp.tglregistrasi, apdp.norec
)sql";

// The tracer reads one visit of the registration.
constexpr auto kTracerSql = R"sql(
    select pd.noregistrasi, ps.nocm, ps.tgllahir, ps.namapasien, pd.tglregistrasi,
           to_char(pd.tglregistrasi, 'YYYY-MM-DD') as tglregisbaru, jk.reportdisplay as jk,
           alm.alamatlengkap, alm.mobilephone2, ru.namaruangan as "ruanganPeriksa", pp.namalengkap as namadokter,
           kp.kelompokpasien as kp, apdp.noantrian, pd.statuspasien, ps.namaayah
    from pasiendaftar_t pd
    join pasien_m ps on pd.nocmfk = ps.id
    {first address of ps}
    join jeniskelamin_m jk on ps.objectjeniskelaminfk = jk.id
    {room, doctor, group and visits}
    where pd.noregistrasi = ? and pd.kdprofile = 21
    order by apdp.tglregistrasi, apdp.norec
    limit 1
)sql";

// The patient's latest registration to a room of one department before the registration being
// printed (the tracer shows where the patient was before it, whenever it is reprinted): neither that
// registration nor a later one, nor one that was cancelled. A registration number that names none
// leaves the latest.
constexpr auto kLastVisitSql = R"sql(
    select ru.namaruangan, pd.tglregistrasi
    from pasiendaftar_t pd
    join pasien_m ps on pd.nocmfk = ps.id
    join ruangan_m ru on pd.objectruanganlastfk = ru.id
    where ps.nocm = ? and pd.kdprofile = 21 and ru.objectdepartemenfk = ?
      and pd.noregistrasi is distinct from ?
      and pd.tglregistrasi < coalesce((select cur.tglregistrasi from pasiendaftar_t cur
                                       where cur.noregistrasi = ? and cur.kdprofile = 21
                                       order by cur.tglregistrasi limit 1), 'infinity')
      and not exists (select 1 from batalregistrasi_t bt where bt.pasiendaftarfk = pd.norec)
    order by pd.tglregistrasi desc
    limit 1
)sql";

constexpr int kOutpatient = 18;
constexpr int kInpatient = 16;

// A reservation that became a registration, read through it.
constexpr auto kRegisteredReservationSql = R"sql(
    select coalesce(ru.prefixnoantrian || '-' || apd.noantrian, '') as antrian, apr.tanggalreservasi as tgldatang,
           ps.namapasien, ps.nocm, concat('*', ps.nocm, '*') as nocmbarcode, apr.tglinput,
           apr.norujukan as noreferensi, ru.namaruangan, pg.namalengkap, kp.kelompokpasien, apr.noreservasi
    from antrianpasienregistrasi_t apr
    join pasiendaftar_t pd on pd.statusschedule = apr.noreservasi
    join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    join pasien_m ps on ps.id = pd.nocmfk
    left join pegawai_m pg on pg.id = pd.objectpegawaifk
    left join ruangan_m ru on ru.id = pd.objectruanganlastfk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    where apr.noreservasi = ?
    order by apd.tglregistrasi, apd.norec
)sql";

// A reservation made from a doctor's follow-up order, read through the order.
constexpr auto kFollowUpReservationSql = R"sql(
    select coalesce(ru.prefixnoantrian || '-' || apd.noantrian, '') as antrian, apd.tanggalreservasi as tgldatang,
           ps.namapasien, ps.nocm, concat('*', ps.nocm, '*') as nocmbarcode, apd.tglinput,
           apd.norujukan as noreferensi, ru.namaruangan, pg.namalengkap, '-' as kelompokpasien, apd.noreservasi
    from strukpraorder_t so
    left join antrianpasienregistrasi_t apd on apd.strukpraorderfk = so.norec
    left join pasien_m ps on ps.id = so.nocmfk
    left join pegawai_m pg on pg.id = so.objectpegawaiorderfk
    left join ruangan_m ru on ru.id = so.objectruangantujuanfk
    where apd.noreservasi = ?
    order by apd.norec
)sql";

// The reservation section shows only for a registration that came from a reservation.
void hideWithoutReservation(report::SectionFormat &f)
{
    const QVariant date = f.fieldValue(u"fldTanggalReservasi"_s);
    if (date.isNull() || date.toString().isEmpty())
        f.suppress();
}

// The last registration's room and time of one department, as texts ("" for both without one).
void lastVisit(doc::PrintCall &call, int department, const QString &roomParam, const QString &timeParam)
{
    const RowSet visit = Koneksi::ReadRs3(QString::fromUtf8(kLastVisitSql),
                                          {call.arg(u"nocm"_s), department, call.arg(u"strNorec"_s), call.arg(u"strNorec"_s)});
    call.setParam(roomParam, visit.isEmpty() ? QString() : visit.text(u"namaruangan"_s));
    call.setParam(timeParam, visit.isEmpty() ? QString() : texts::dateTimeOrDash(visit.value(u"tglregistrasi"_s)));
}

// The thirteen texts of a reservation slip, from its first row; "-" for a null, the arrival time
// included.
void reservationTexts(doc::PrintCall &call)
{
    const bool found = !call.rows().isEmpty();
    // Without a reservation the slip keeps its blank lines.
    const auto text = [&](const QString &value) { return found ? value : QString(); };
    call.setParam(u"JamDatang"_s, text(texts::hourMinuteOrDash(call.first(u"tgldatang"_s))));
    call.setParam(u"TglDatang"_s, text(texts::dateTimeOrDash(call.first(u"tgldatang"_s))));
    call.setParam(u"TglInput"_s, text(texts::dateTimeOrDash(call.first(u"tglinput"_s))));
    const std::pair<const char16_t *, const char16_t *> plain[] = {
        {u"NoReservasi", u"noreservasi"}, {u"Antrian", u"antrian"}, {u"NamaPasien", u"namapasien"},
        {u"NoCM", u"nocm"}, {u"NoCMBarcode", u"nocmbarcode"}, {u"NoReferensi", u"noreferensi"},
        {u"Ruangan", u"namaruangan"}, {u"Dokter", u"namalengkap"}, {u"KelompokPasien", u"kelompokpasien"},
    };
    for (const auto &[param, column] : plain)
        call.setParam(QString::fromUtf16(param), text(firstOrDash(call, QString::fromUtf16(column))));
}

doc::Document reservationSlip(const char *function, const char *selector, const char *sql)
{
    return {.function = QString::fromUtf8(function),
            .args = {"strNorec", "view"},
            .selectors = {deskSelector(selector, "vtk@lumen", "p1, p2")},
            .window = deskWindow("CetakBuktiReservasi"),
            .design = u"crCetakBuktiReservasi"_s,
            .query = {QString::fromUtf8(sql), {"strNorec"}},
            .onError = doc::OnError::ShowBox,
            .after = reservationTexts};
}

} // namespace

QList<doc::Document> registrationSlips()
{
    return {
        {.function = u"frmCetakPendaftaran.cetakBuktiPendaftaran"_s,
         .args = {"strNorec", "Petugas", "view"},
         .selectors = {deskSelector("cetak-buktipendaftaran", "vtk@lumen", "p1 to p3")},
         .window = deskWindow("BuktiPendaftaran"),
         .design = u"Cr_cetakBuktiPendaftaran"_s,
         .query = {slipSql(kDeskSlipSql), {"strNorec"}},
         .steps = {doc::sectionHandler(u"reservation date"_s, u"Section9"_s, hideWithoutReservation)}},
        {.function = u"frmCetakPendaftaran.cetakBuktiPendaftaranOnlines"_s,
         .args = {"strNorec", "view", "noReservasi"},
         .selectors = {deskSelector("cetak-buktipendaftaran-online", "vtk@lumen", "p1 to p3")},
         .window = deskWindow("BuktiPendaftaran"),
         .design = u"Cr_cetakBuktiPendaftaranOnline"_s,
         .query = {slipSql(kOnlineSlipSql), {"strNorec"}},
         .onError = doc::OnError::ShowBox},
        {.function = u"frmCetakPendaftaran.cetakTracer"_s,
         .args = {"strNorec", "nocm", "view"},
         .selectors = {deskSelector("cetak-tracer", "vtk@lumen", "p1 to p3")},
         .window = deskWindow("Tracer1"),
         .design = u"Cr_cetakLabelTracer"_s,
         .query = {slipSql(kTracerSql), {"strNorec"}},
         .after = [](doc::PrintCall &call) {
             lastVisit(call, kOutpatient, u"RuangRajal"_s, u"TglRajal"_s);
             lastVisit(call, kInpatient, u"RuangRanap"_s, u"TglRanap"_s);
         }},
        reservationSlip("frmCetakPendaftaran.cetakBuktiReservasi", "cetak-bukti-reservasi", kRegisteredReservationSql),
        reservationSlip("frmCetakPendaftaran.cetakBuktiReservasiNextorder", "cetak-bukti-reservasi-nextorder",
                        kFollowUpReservationSql),
    };
}

} // namespace tallyhost::registration
