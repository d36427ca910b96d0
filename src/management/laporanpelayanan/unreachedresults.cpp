// The result forms that no request path reaches, printed from their window's own code (and by the
// tests): entries without a selector beside the unreached service reports.
#include "management/laporanpelayanan/unreachedreports.h"

#include "core/mdterbilang.h"
#include "platform/wallclock.h"
#include "printing/dispatchquery.h"
#include "printing/documenttexts.h"
#include "printing/inpatientresume.h"
#include "printing/reportfilters.h"
#include "printing/reporttexts.h"
#include "printing/signatures.h"

#include <QDateTime>
#include <limits>

namespace tallyhost::management {

namespace {

using printing::inpatientresume::ResumeText;

// ---- Medical resume (the older inpatient resume form) ---------------------------------------

// The resume's four lists, each led by its title row (its value columns and its key empty): the
// additional diagnoses (ICD-10) and the procedures (ICD-9) that have a name, the reason for the stay
// (its text is the header's), and the medication to take home; the lists' order, then each list's
// rows by key.
constexpr auto kMedicalResumeListsSql = R"sql(
    select namaobat, jumlah, dosis, frekuensi, carapemberian, judul, section, kunci
    from (
        select null::text as namaobat, null::text as jumlah, null::text as dosis, null::text as frekuensi,
               null::text as carapemberian, t.judul, t.section, t.urutan, '' as kunci
        from (values ('III. Diagnosa Tambahan', 'detail1', 1),
                     ('IV. Tindakan / Operasi Selama Di Rumah Sakit', 'detail2', 2),
                     ('V. Alasan Dirawat', 'detail3', 3),
                     ('XII. Terapi Pengobatan Saat Pulang', 'detail4', 4)) as t (judul, section, urutan)
        union all
        select dm.namadiagnosa, dm.kddiagnosa, null, null, null, 'III. Diagnosa Tambahan', 'detail1', 1, d.norec
        from resumemedisdetaildiagnosa_t d
        left join diagnosa_m dm on dm.id = d.objectdiagnosafk and d.icdversion = 'icd10'
        where d.resumefk = ? and dm.namadiagnosa is not null
        union all
        select dt.namadiagnosatindakan, dt.kddiagnosatindakan, null, null, null,
               'IV. Tindakan / Operasi Selama Di Rumah Sakit', 'detail2', 2, d.norec
        from resumemedisdetaildiagnosa_t d
        left join diagnosatindakan_m dt on dt.id = d.objectdiagnosafk and d.icdversion = 'icd9'
        where d.resumefk = ? and dt.namadiagnosatindakan is not null
        union all
        select o.namaobat, cast(o.jumlah as text), o.dosis, o.frekuensi, o.carapemberian,
               'XII. Terapi Pengobatan Saat Pulang', 'detail4', 4, o.norec
        from resumemedisdetail_t o
        where o.resumefk = ?
    ) lists
    order by urutan, kunci
)sql";

// The older form names its two diagnoses from the diagnosis table, not from the resume's own texts.
const ResumeText kMedicalResumeTexts[] = {
    {"Section8", "txtNamaPasien", "namapasien"},
    {"Section8", "txtJenisKelamin", "jeniskelamin"},
    {"Section8", "txtTglLahir", "tgllahir"},
    {"Section8", "txtRuang", "namaruangan"},
    {"Section8", "txtKelasRawat", "namakelas"},
    {"Section8", "txtTanggalMasuk", "tglregistrasi"},
    {"Section8", "txtTanggalKeluar", "tglpulang"},
    {"Section8", "txtDPJP", "namalengkap"},
    {"Section8", "txtDiagnosaMasuk", "namadiagnosa1"},
    {"Section8", "txtKdDiagnosaMasuk", "kddiagnosa1"},
    {"Section8", "txtDiagnosaUtama", "namadiagnosa2"},
    {"Section8", "txtKdDiagnosaUtama", "kddiagnosa2"},
    {"Section15", "txtalasandirawat", "alasandirawat"},
    {"Section17", "txtringkasanriwayatpenyakit", "ringkasanriwayatpenyakit"},
    {"Section18", "txtPemeriksaanPenunjang", "pemeriksaanpenunjang"},
    {"Section19", "txtterapi", "terapi"},
    {"Section20", "txthasilkonsultasi", "hasilkonsultasi"},
    {"Section21", "txtdescwaktukeluar", "descwaktukeluar"},
    {"Section22", "txtinstruksianjuran", "instruksianjuran"},
    {"Section24", "txttglkontrolpoli", "tglkontrolpoli"},
    {"Section24", "txtrumahsakittujuan", "rumahsakittujuan"},
    {"Section11", "txtttdpasien", "namapasien"},
    {"Section11", "txttanggalsekarang", "tglpulang"},
    {"Section11", "txtjamsekarang", "jampulang"},
};

doc::Document medicalResume()
{
    return {.function = QStringLiteral("frmCetakEmrResumeMedis.Cetak"),
            .args = {"nocm", "Norec", "noregapd", "view"},
            .window = {.name = QStringLiteral("frmCetakEmrResumeMedis"), .printerKey = QStringLiteral("EMR-SuratPernyataanPenolakan"),
                       .preselectionKey = QStringLiteral("EMR-SuratPernyataanPenolakan")},
            .design = QStringLiteral("crEmrResumeMedis"),
            .query = {QString::fromUtf8(kMedicalResumeListsSql), {"Norec", "Norec", "Norec"}},
            .lookups = {{.query = printing::inpatientresume::inpatientResumeHeader(),
                         .withoutRow = QStringLiteral("no enabled inpatient resume of this patient has that key")}},
            .steps = {printing::signatureFolderCleared()},
            .after = [](doc::PrintCall &c) {
                printing::inpatientresume::fillResume(c, kMedicalResumeTexts, printing::inpatientresume::ResumeTicks::WithoutPathology);
            }};
}

// ---- Laboratory result -----------------------------------------------------------------------

// One row per chosen service, examination detail of its result map and normal value of the patient's
// sex and age group, in the map's order. The patient's first address by key, so a second address
// never repeats a detail. A result is marked "* " when it lies outside its normal range; the test is
// numeric, so a result or a range that is no number is never marked. Binds: the sex, the age, the
// visit and the services as one array.
constexpr auto kLaboratoryResultSql = R"sql(
select ps.nocm,
       pd.noregistrasi,
       so.noorder,
       ps.namapasien,
       alm.alamatlengkap,
       kp.kelompokpasien,
       rk.namarekanan,
       pd.tglregistrasi,
       to_char(pd.tglregistrasi, 'DD-MM-YYYY') as tglregiss,
       pd.tglregistrasi as tglawal,
       coalesce(nullif(po.namalengkap, ''), pt.namalengkap) as namalengkap,
       pa.namalengkap as dokterperiksa,
       ps.tgllahir,
       to_char(ps.tgllahir, 'DD-MM-YYYY') as tgllahirs,
       pp.noregistrasifk as norec_apd,
       djp.detailjenisproduk,
       pp.produkfk,
       pr.namaproduk,
       mh.detailpemeriksaan,
       coalesce(mh.memohasil, '') as memohasil,
       mh.nourutdetail,
       mh.satuanstandarfk,
       ss.satuanstandar,
       nn.nilaitext,
       nn.nilaimin,
       nn.nilaimax,
       case when hl.hasil is null then ''
            when num.hasil < num.nilaimin or num.hasil > num.nilaimax then '* ' || hl.hasil
            else hl.hasil end as hasil,
       mh.id as map_id,
       hl.norec as norec_hasil,
       jk.jeniskelamin,
       to_char(apd.tglmasuk, 'DD-MM-YYYY') as tglverif,
       hl.tglhasil as tglakhir
from pelayananpasien_t pp
join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
left join strukorder_t so on so.norec = apd.objectstrukorderfk
join pasien_m ps on ps.id = pd.nocmfk
left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = ps.id
                   order by a.id limit 1) alm on true
left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
left join rekanan_m rk on rk.id = pd.objectrekananfk
left join pegawai_m po on po.id = so.objectpegawaiorderfk
left join pegawai_m pa on pa.id = apd.objectpegawaifk
left join pegawai_m pt on pt.id = so.objectpetugasfk
join produk_m pr on pr.id = pp.produkfk
join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
join maphasillab_m mh on mh.produkfk = pr.id
join maphasillabdetail_m md on md.maphasilfk = mh.id
     and md.jeniskelaminfk = ?
     and md.kelompokumurfk in (select ku.id from kelompokumur_m ku where ? between ku.umurmin and ku.umurmax)
join nilainormal_m nn on nn.id = md.nilainormalfk
left join satuanstandar_m ss on ss.id = mh.satuanstandarfk
left join hasillaboratorium_t hl on hl.produkfk = pr.id and hl.noregistrasifk = pp.noregistrasifk
     and hl.detailpemeriksaan = mh.detailpemeriksaan
left join lateral (
    select case when n.hasil ~ n.numeral and n.nilaimin ~ n.numeral and n.nilaimax ~ n.numeral
                then cast(n.hasil as numeric) end as hasil,
           case when n.nilaimin ~ n.numeral then cast(n.nilaimin as numeric) end as nilaimin,
           case when n.nilaimax ~ n.numeral then cast(n.nilaimax as numeric) end as nilaimax
    from (select trim(cast(hl.hasil as text)) as hasil, trim(cast(nn.nilaimin as text)) as nilaimin,
                 trim(cast(nn.nilaimax as text)) as nilaimax,
                 '^[-+]?([0-9]+([.][0-9]*)?|[.][0-9]+)$' as numeral) n) num on true
where pp.noregistrasifk = ? and pp.norec = any(cast(? as text[]))
order by mh.nourutjenispemeriksaan, mh.nourutdetail, mh.id, pp.norec
)sql";

// The age the normal values are chosen by: a whole number of the age groups' unit, empty for 0, a
// fraction rounded to the nearest (a half to the even one); it must fit 16 bits.
qint16 ageNumber(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const std::optional<double> number = printing::reporttexts::numberOf(text);
    const double rounded = number ? dispatch::roundHalfEven(*number) : 0.0;
    if (!number || rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        throw dispatch::PlainError(AppError::TypeMismatch, QStringLiteral("the age is not a number, or out of range"));
    return qint16(rounded);
}

// The services come as their keys joined by ","; the list is printed whole or not at all.
const doc::Check kServicesListed{{QStringLiteral("norecpp")}, [](const doc::PrintCall &c) {
                                     if (printing::reportfilters::keyList(c.arg(QStringLiteral("norecpp")), u',', QStringLiteral("list of services"))
                                             .isEmpty())
                                         throw dispatch::PlainError(AppError::InvalidArgument, QStringLiteral("the list of services is empty"));
                                 }};

// The normal values are chosen by the patient's sex and age.
const doc::Query kLaboratoryResultQuery{
    QString::fromUtf8(kLaboratoryResultSql),
    {printing::reportfilters::wholeNumber(QStringLiteral("jenisKelamin"), QStringLiteral("sex")),
     doc::Bind::made({QStringLiteral("umur")}, [](const doc::PrintCall &c) -> QVariantList { return {int(ageNumber(c.arg(QStringLiteral("umur"))))}; }),
     "strNorec", printing::reportfilters::keyArray(QStringLiteral("norecpp"), u',', QStringLiteral("list of services"))}};

// Elapsed time as "dd hh:mm:ss": whole days (at least two digits), then the rest of the day, as the
// wall clock counts it; an end before the start shows the same span with a minus sign.
QString elapsedText(const QDateTime &from, const QDateTime &to)
{
    const qint64 seconds = wallclock::of(from).secsTo(wallclock::of(to));
    const qint64 span = seconds < 0 ? -seconds : seconds;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return (seconds < 0 ? QStringLiteral("-") : QString()) + two(span / 86400) + u' ' + two(span % 86400 / 3600) + u':'
           + two(span % 3600 / 60) + u':' + two(span % 60);
}

// The age to the database's date and the line of the examination's start (the registration), its end (the first
// row's result time, or now while it has none) and the time between. Without a birth date the age is
// empty; without a start the start and the duration are.
void fillLaboratoryTexts(doc::PrintCall &c)
{
    c.setParam(QStringLiteral("UmurPasien"), mdTerbilang::HitungUmur(c.first(QStringLiteral("tgllahir")).toDate().toString(Qt::ISODate),
                                                                     printing::texts::databaseToday().toString(Qt::ISODate)));
    const QString clock = QStringLiteral("dd-MM-yyyy HH:mm");
    const QVariant start = c.first(QStringLiteral("tglawal"));
    const QVariant result = c.first(QStringLiteral("tglakhir"));
    const QDateTime end = result.isNull() ? wallclock::now() : result.toDateTime();
    const QString startText = start.isNull() ? QString() : start.toDateTime().toString(clock);
    const QString duration = start.isNull() ? QString() : elapsedText(start.toDateTime(), end);
    c.setParam(QStringLiteral("WaktuPemeriksaan"), QStringLiteral("Tanggal Mulai  : ") + startText + QStringLiteral(" - ")
                                                       + QStringLiteral("Tanggal Selesai  : ") + end.toString(clock)
                                                       + QStringLiteral(" - ") + QStringLiteral(" Durasi :  ") + duration);
}

// The window preselects the registration desk's printer and prints directly on the result printer.
doc::Document laboratoryResult()
{
    return {.function = QStringLiteral("frmExpertiseLaboratorium.Cetak"),
            .args = {"strNorec", "jenisKelamin", "umur", "User", "view", "norecpp"},
            .checks = {kServicesListed},
            .window = {.name = QStringLiteral("frmExpertiseLaboratorium"), .printerKey = QStringLiteral("ExpertiseRadiologi"),
                       .preselectionKey = QStringLiteral("PasienDaftar")},
            .design = QStringLiteral("crHasillabHaji"),
            .query = kLaboratoryResultQuery,
            .withoutRows = {doc::WithoutRows::End},
            .after = &fillLaboratoryTexts};
}

} // namespace

QList<doc::Document> unreachedResults()
{
    return {medicalResume(), laboratoryResult()};
}

} // namespace tallyhost::management
