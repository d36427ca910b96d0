// The desk's lists over a period: the patient census, the insurance census and the list of registered
// patients. All three read the same request (the period, optional room, department and patient group,
// the employee who prints, the view flag) and print the same header texts; what they share is built
// once here: the bounds, the optional conditions (bound, never written into the text), the printed-by
// name and the patient type. Each list states only its rows, its bounds and its period line.
#include "registration/deskdocuments.h"

#include "printing/periodreport.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

namespace {

using namespace printing::periodreport::builder;

// The patients still in the hospital who registered in the period, one row per visit room and
// diagnosis note; the age is the database's age today.
constexpr auto kCensusSql = R"sql(
select distinct pd.noregistrasi, ps.nocm, ps.namapasien, ps.tgllahir, {age at current_date} as umur, jk.reportdisplay as jk,
       ru.namaruangan as ruanganakhir, pg.namalengkap as dokter, kp.kelompokpasien, dp.namadepartemen,
       coalesce(ddp.keterangan, '-') as diagnosa
from pasiendaftar_t pd
join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
join pasien_m ps on ps.id = pd.nocmfk
join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
join ruangan_m ru on ru.id = apd.objectruanganfk
join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
join departemen_m dp on dp.id = ru.objectdepartemenfk
left join pegawai_m pg on pg.id = apd.objectpegawaifk
left join detaildiagnosapasien_t ddp on ddp.noregistrasifk = apd.norec
where pd.tglregistrasi >= cast(? as timestamp) and pd.tglregistrasi < cast(? as timestamp) and pd.tglpulang is null)sql";

// Every visit registered in the period, discharged or not, with the patient's first address.
constexpr auto kInsuranceCensusSql = R"sql(
select distinct pd.noregistrasi, ps.nocm, ps.namapasien, ps.tgllahir, {age at current_date} as umur, jk.reportdisplay as jk,
       rl.namaruangan as ruanganakhir, kl.namakelas, pgr.namalengkap as dokterpj, apd.tglregistrasi, pd.tglpulang,
       rk.namarekanan, ru.namaruangan as ruangandaftar,
       case when rl.objectdepartemenfk in (16, 35) then 'Y' else 'N' end as inap, pgv.namalengkap as dokter,
       km.namakamar, left(cast(apd.nobed as text), 10) as nobed, ru.id as idruangandaftar,
       ru.objectdepartemenfk as iddepartementdaftar, kp.id as "IdKelompokPasien", kp.kelompokpasien,
       pgv.id as "idDokter", ar.asalrujukan,
       case when apd.statuskunjungan = 'BARU' then 'Y' else 'N' end as statuskunjungan, alm.alamatlengkap,
       kdp.kondisipasien, dp.namadepartemen
from pasiendaftar_t pd
join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
join pasien_m ps on ps.id = pd.nocmfk
join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
join ruangan_m rl on rl.id = pd.objectruanganlastfk
join ruangan_m ru on ru.id = apd.objectruanganfk
join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
join departemen_m dp on dp.id = ru.objectdepartemenfk
left join kelas_m kl on kl.id = apd.objectkelasfk
left join pegawai_m pgr on pgr.id = pd.objectpegawaifk
left join pegawai_m pgv on pgv.id = apd.objectpegawaifk
left join rekanan_m rk on rk.id = pd.objectrekananfk
left join kamar_m km on km.id = apd.objectkamarfk
left join asalrujukan_m ar on ar.id = apd.objectasalrujukanfk
{first address of ps}
left join kondisipasien_m kdp on kdp.id = pd.objectkondisipasienfk
where apd.tglregistrasi >= cast(? as timestamp) and apd.tglregistrasi < cast(? as timestamp))sql";

// The registrations of the period that were not cancelled, one row per visit room, class and
// doctor, with the patient's first address; the age is the age at registration. The doctor is the
// visit's, the one who saw the patient in the room the row names.
constexpr auto kRegisteredSql = R"sql(
select distinct x.noregistrasi, x.nocm, x.namapasien, x.tgllahir, x.umur, x.jk, x.namakelas, x.dokterpj, x.tglregistrasi,
       x.tglpulang, x.namarekanan, x.ruangandaftar, x.iddepartementdaftar, x.idkelompokpasien, x.kelompokpasien,
       x.alamatlengkap, x.namadepartemen, x.norec, x.dokterapd
from (
    select pd.noregistrasi, ps.nocm, ps.namapasien, ps.tgllahir, {age at pd.tglregistrasi} as umur,
           jk.reportdisplay as jk, kl.namakelas, pgr.namalengkap as dokterpj, pd.tglregistrasi, pd.tglpulang,
           rk.namarekanan, ru.namaruangan as ruangandaftar, ru.objectdepartemenfk as iddepartementdaftar,
           kp.id as idkelompokpasien, kp.kelompokpasien, alm.alamatlengkap, dp.namadepartemen, br.norec,
           pgv.namalengkap as dokterapd
    from pasiendaftar_t pd
    join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    join pasien_m ps on ps.id = pd.nocmfk
    join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    join ruangan_m ru on ru.id = apd.objectruanganfk
    left join kelas_m kl on kl.id = apd.objectkelasfk
    left join pegawai_m pgr on pgr.id = pd.objectpegawaifk
    left join pegawai_m pgv on pgv.id = apd.objectpegawaifk
    left join rekanan_m rk on rk.id = pd.objectrekananfk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    {first address of ps}
    left join departemen_m dp on dp.id = ru.objectdepartemenfk
    left join batalregistrasi_t br on br.pasiendaftarfk = pd.norec
    where pd.tglregistrasi >= cast(? as timestamp) and pd.tglregistrasi < cast(? as timestamp) and br.norec is null)sql";

QString listSql(const char *sql)
{
    static const QRegularExpression age(u"\\{age at ([a-z_.]+)\\}"_s);
    QString text = QString::fromUtf8(sql);
    QRegularExpressionMatch m;
    while ((m = age.match(text)).hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(), ageSql(m.captured(1), " Tahun ", " Bulan ", " Hari "));
    return withFirstAddress(text);
}

// Where each list reads the room, the department and the patient group of a row.
struct FilterColumns {
    const char *room;
    const char *department;
    const char *patientGroup;
};

// How a list differs from the others.
struct PeriodList {
    enum class Span { ToTheMinute, WholeDays };
    const char *sql;
    Span span;             // how the period of tglAwal and tglAkhir is compared
    FilterColumns filters;
    const char *order;
    const char *period;    // the period line; none for the patient census
};

// The patient census compares to the minute, as the request gives it; the others take whole days.
const PeriodList kCensus{kCensusSql, PeriodList::Span::ToTheMinute,
                         {"apd.objectruanganfk", "ru.objectdepartemenfk", "pd.objectkelompokpasienlastfk"},
                         "\norder by pd.noregistrasi", nullptr};
const PeriodList kInsuranceCensus{kInsuranceCensusSql, PeriodList::Span::WholeDays,
                                  {"apd.objectruanganfk", "ru.objectdepartemenfk", "pd.objectkelompokpasienlastfk"},
                                  "\norder by tglregistrasi",
                                  "{tglAwal|dd/MM/yyyy 00:00:00}  s/d  {tglAkhir|dd/MM/yyyy 23:59:59}"};
const PeriodList kRegistered{kRegisteredSql, PeriodList::Span::WholeDays,
                             {"ru.id", "ru.objectdepartemenfk", "kp.id"}, "\n) x\norder by x.tglregistrasi",
                             "{tglAwal|dd/MM/yyyy 00:00:00}  s/d  {tglAkhir|dd/MM/yyyy 23:59:59}"};

// The rows and header texts of one list: a date that does not read, or an id that is no whole
// number, fails the print with a reason before the database is asked.
Prepared prepareList(const PeriodList &list, const Args &a)
{
    Prepared p;
    const QString from = arg(a, u"tglAwal"_s), to = arg(a, u"tglAkhir"_s);
    const printing::PeriodBounds span = list.span == PeriodList::Span::WholeDays ? printing::PeriodBounds::wholeDaysOf(from, to)
                                                                                : printing::PeriodBounds::fromRequest(from, to);
    p.data = Statement(listSql(list.sql), span.values());
    p.data.append(equalsIfGiven(QString::fromUtf8(list.filters.room), arg(a, u"idRuangan"_s), u"room"_s));
    p.data.append(equalsIfGiven(QString::fromUtf8(list.filters.department), arg(a, u"idDepartemen"_s), u"department"_s));
    p.data.append(equalsIfGiven(QString::fromUtf8(list.filters.patientGroup), arg(a, u"idKelompokPasien"_s), u"patient group"_s));
    p.data.append(QString::fromUtf8(list.order));
    if (list.period)
        p.parameters.insert(u"Period"_s, fill(a, QString::fromUtf8(list.period)));
    p.parameters.insert(u"PrintedBy"_s, reporttexts::printedByName(arg(a, u"idPegawai"_s)));
    p.parameters.insert(u"PatientType"_s, reporttexts::patientType(arg(a, u"idKelompokPasien"_s)));
    return p;
}

doc::Document periodList(const char *function, const char *selector, printing::WindowSpec window, const char *design,
                         const PeriodList &list, doc::OnError onError)
{
    return {.function = QString::fromUtf8(function),
            .args = {"tglAwal", "tglAkhir", "idRuangan", "idDepartemen", "idKelompokPasien", "idPegawai", "view"},
            .selectors = {deskSelector(selector, "vtk@lumen", "p1 to p7")},
            .window = std::move(window),
            .design = QString::fromUtf8(design),
            .onError = onError,
            .before = printing::periodreport::prepare([&list](const Args &a) { return prepareList(list, a); })};
}

} // namespace

QList<doc::Document> registrationLists()
{
    return {
        // The census previews with the printer of the registration lists and prints on its own key.
        periodList("frmCRCetakSensus.CetakSensus", "cetak-sensus",
                   {.name = u"frmCRCetakSensus"_s, .printerKey = u"Sensus"_s, .preselectionKey = u"PasienDaftar"_s},
                   "crLaporanSensusPasien", kCensus, doc::OnError::EndSilently),
        periodList("frmCRCetakSensusBPJS.CetakSensusBPJS", "cetak-sensusbpjs",
                   {.name = u"frmCRCetakSensusBPJS"_s, .printerKey = u"SensusBPJS"_s}, "crLaporanSensusBPJS",
                   kInsuranceCensus, doc::OnError::EndSilently),
        periodList("frmCRCetakDaftarPasien.CetakPasienDaftar", "cetak-pasiendaftar",
                   {.name = u"frmCRCetakDaftarPasien"_s, .printerKey = u"PasienDaftar"_s}, "crLaporanPasienDaftar1",
                   kRegistered, doc::OnError::PassOn),
    };
}

} // namespace tallyhost::registration
