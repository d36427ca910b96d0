// The desk's sheets: the outpatient summary list, the patient block of the emergency triage form, the
// inpatient admission and discharge sheet and the inpatient general consent.
#include "registration/deskdocuments.h"

#include "registration/desktexts.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

namespace {

// The marker {first address of ps} is not SQL. withFirstAddress has to expand it before the query
// runs, and the expansion must supply the alias alm that the select list reads. The lookups are
// left joins, so a patient without a religion, occupation, nationality or marital status still
// gives a row, with a null in that column. Only the columns wrapped in coalesce print "-" instead.
constexpr auto kSummarySql = R"sql(
    select ps.nocm, ps.namapasien, ps.namaayah, coalesce(ps.namakeluarga, '-') as namakeluarga, ps.tempatlahir,
           ps.tgllahir, jk.jeniskelamin, ps.noidentitas, ag.agama, pk.pekerjaan, kb.name as kebangsaan,
           alm.alamatlengkap, coalesce(alm.kotakabupaten, '-') as kotakabupaten, coalesce(alm.kecamatan, '-') as kecamatan,
           coalesce(alm.namadesakelurahan, '-') as namadesakelurahan, ps.notelepon as mobilephone1, sp.statusperkawinan
    from pasien_m ps
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    {first address of ps}
    left join agama_m ag on ag.id = ps.objectagamafk
    left join pekerjaan_m pk on pk.id = ps.objectpekerjaanfk
    left join kebangsaan_m kb on kb.id = ps.objectkebangsaanfk
    left join statusperkawinan_m sp on sp.id = ps.objectstatusperkawinanfk
    where ps.nocm = ?
)sql";

// Registration times on the 24-hour clock.
constexpr auto kTriageSql = R"sql(
    select pd.noregistrasi, ps.tgllahir, ps.namapasien, ps.nocm, to_char(pd.tglregistrasi, 'YYYY/MM/DD') as tglregistrasi,
           to_char(pd.tglregistrasi, 'HH24:MI') as jamregistrasi, ps.tgllahir, jk.jeniskelamin, alm.alamatlengkap, ps.nohp
    from pasiendaftar_t pd
    join pasien_m ps on ps.id = pd.nocmfk
    {first address of ps}
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    where pd.noregistrasi = ?
)sql";

// One row per diagnosis of the visit, the first by key heading the sheet.
constexpr auto kAdmissionSql = R"sql(
    select pd.noregistrasi, ps.nocm, upper(ps.namapasien) as namapasien, coalesce(upper(ps.namakeluarga), '-') as namakeluarga,
           coalesce(upper(ag.agama), '') as agama, to_char(ps.tgllahir, 'DD-MM-YYYY') as tgllahir,
           upper(jk.jeniskelamin) as jeniskelamin, coalesce(upper(pend.pendidikan), '') as pendidikan,
           coalesce(upper(sp.statusperkawinan), '') as statusperkawinan, coalesce(upper(pk.pekerjaan), '') as pekerjaan,
           coalesce(upper(ps.penanggungjawab), '') as penanggungjawab,
           coalesce(ps.teleponpenanggungjawab, '') as teleponpenanggungjawab, coalesce(upper(ps.alamatrmh), '') as alamatrmh,
           coalesce(upper(ps.hubungankeluargapj), '') as hubungankeluargapj,
           to_char(pd.tglregistrasi, 'DD-MM-YYYY') as tglregistrasi, to_char(pd.tglregistrasi, 'HH24:MI:SS') as jamregistrasi,
           upper(kp.kelompokpasien) as kelompokpasien, coalesce(pg.namalengkap, '-') as dpjp, upper(kls.namakelas) as kelas,
           upper(ru.namaruangan) as ruangan, ar.asalrujukan,
           case when dg.namadiagnosa is null then '' else dg.kddiagnosa || ',' || dg.namadiagnosa end as namadiagnosa,
           to_char(apd.tglmasuk, 'DD-MM-YYYY') as tglmasuk, to_char(apd.tglmasuk, 'HH24:MI:SS') as jammasuk,
           upper(alm.alamatlengkap) as alamatlengkap, upper(ru.namaruangan) || ' - ' || upper(kls.namakelas) as bangsal,
           coalesce(dg.kddiagnosa, '') as kddiagnosa,
           case when ru1.objectdepartemenfk in (18, 34, 45, 30, 26) then 'Rawat Jalan'
                when ru1.objectdepartemenfk = 24 then 'Gawat Darurat' else '-' end as asalruangan,
           ru.namaruangan || ' kamar : ' || coalesce(kmr.namakamar, '') || ' Bed : ' || coalesce(tt.nomorbed, 0) as kamar,
           coalesce(ps.noasuransilain, ps.nobpjs, '-') as noasuransilain, ru1.namaruangan as ruanganasal
    from antrianpasiendiperiksa_t apd
    join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    join pasien_m ps on ps.id = pd.nocmfk
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    {first address of ps}
    left join agama_m ag on ag.id = ps.objectagamafk
    left join pendidikan_m pend on pend.id = ps.objectpendidikanfk
    left join statusperkawinan_m sp on sp.id = ps.objectstatusperkawinanfk
    left join pekerjaan_m pk on pk.id = ps.objectpekerjaanfk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    left join kelas_m kls on kls.id = pd.objectkelasfk
    left join ruangan_m ru on ru.id = pd.objectruanganlastfk
    left join ruangan_m ru1 on ru1.id = apd.objectruanganasalfk
    left join detaildiagnosapasien_t ddp on ddp.noregistrasifk = apd.norec
    left join diagnosa_m dg on dg.id = ddp.objectdiagnosafk
    left join asalrujukan_m ar on ar.id = apd.objectasalrujukanfk
    left join pegawai_m pg on pg.id = apd.objectpegawaifk
    left join kamar_m kmr on kmr.id = apd.objectkamarfk
    left join tempattidur_m tt on tt.id = apd.nobed
    where apd.norec = ?
    order by ddp.norec
)sql";

// The consent of an inpatient: the visits to a ward or the newborn ward.
constexpr auto kConsentSql = R"sql(
    select pd.noregistrasi, pd.tglregistrasi, ps.nocm, ps.namapasien, ps.tgllahir, jk.reportdisplay as jk, ps.namaayah,
           ru.namaruangan, kls.namakelas
    from pasiendaftar_t pd
    join pasien_m ps on ps.id = pd.nocmfk
    join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    join antrianpasiendiperiksa_t apdp on apdp.noregistrasifk = pd.norec
    join ruangan_m ru on ru.id = apdp.objectruanganfk
    join kelas_m kls on kls.id = apdp.objectkelasfk
    where pd.noregistrasi = ? and ru.objectdepartemenfk in (16, 35)
    order by apdp.tglregistrasi, apdp.norec
)sql";

// Reads the birth date of the first row as a date and formats it with a Qt pattern, so it suits
// the queries that select ps.tgllahir unconverted. The admission query already turns tgllahir into
// DD-MM-YYYY text, which toDate would not parse, since it expects ISO text; admissionTexts
// therefore copies that column as it is.
QString birthDate(const doc::PrintCall &call, const QString &pattern)
{
    // A null or unreadable birth date becomes an invalid QDate, whose toString gives an empty
    // string, so the parameter prints blank.
    return call.first(u"tgllahir"_s).toDate().toString(pattern);
}

// Runs after the admission query and copies columns of the first row into the design's parameters.
// No formatting happens here, because kAdmissionSql already delivers dates, times and most names
// as finished text.
void admissionTexts(doc::PrintCall &call)
{
    // Each pair is a design parameter and the column alias of kAdmissionSql that fills it, so an
    // alias renamed in the query must be renamed here too. The diagnosis column already joins code
    // and name with a comma: code J18 and name Pneumonia arrive as "J18,Pneumonia", and a visit
    // without a diagnosis arrives as an empty string.
    const std::pair<const char16_t *, const char16_t *> texts[] = {
        {u"TglLahir", u"tgllahir"}, {u"NoAsuransi", u"noasuransilain"}, {u"RuangAsal", u"ruanganasal"},
        {u"Ruangan", u"ruangan"}, {u"AsalRujukan", u"asalrujukan"}, {u"Kelas", u"kelas"}, {u"TglMasuk", u"tglmasuk"},
        {u"JamMasuk", u"jammasuk"}, {u"Diagnosa", u"namadiagnosa"},
    };
    // Columns without a coalesce, such as asalrujukan or ruanganasal, may be null when their left
    // join finds nothing; toString turns that into an empty text.
    for (const auto &[param, column] : texts)
        call.setParam(QString::fromUtf16(param), call.first(QString::fromUtf16(column)).toString());
}

} // namespace

// Gives the consent query to callers outside the unnamed namespace as well as to sheets(). It
// holds no address marker, so it needs no pass through withFirstAddress.
QString consentSql()
{
    return QString::fromUtf8(kConsentSql);
}

// A missing name, room or class prints empty rather than stopping the consent.
void consentTexts(doc::PrintCall &call, const QString &birthDatePattern)
{
    // Kept for the two sex marks below. Without it an empty result would read as "not female" and
    // set the mark in TandaL for a patient who was not found.
    const bool found = !call.rows().isEmpty();
    // The number of boxes comes from the helper, so the loop follows the list's size and not a
    // fixed length.
    const QStringList boxes = texts::recordNumberBoxes(call.first(u"nocm"_s).toString());
    // The design counts its boxes from 1 while the list counts from 0, so boxes.at(0) fills NoCM1
    // and boxes.at(5) fills NoCM6.
    for (int i = 0; i < boxes.size(); ++i)
        call.setParam(u"NoCM%1"_s.arg(i + 1), boxes.at(i));
    // Room and class come from the first row. The query orders by the visit's tglregistrasi and
    // then norec, so a patient moved between wards gets the earliest ward visit here, not the
    // latest.
    const std::pair<const char16_t *, const char16_t *> texts[] = {
        {u"NamaAyah", u"namaayah"}, {u"NamaPasien", u"namapasien"}, {u"Ruangan", u"namaruangan"}, {u"Kelas", u"namakelas"},
    };
    // A null column becomes an empty string, so the parameter is still set.
    for (const auto &[param, column] : texts)
        call.setParam(QString::fromUtf16(param), call.first(QString::fromUtf16(column)).toString());
    // The comparison is exact and case-sensitive. Any other value, a null included, counts as not
    // female.
    const bool female = call.first(u"jk"_s).toString() == u"P"_s;
    // Both marks are set on every call, so neither parameter is left unset. With jk "P" TandaP
    // gets "-" and TandaL is empty; with "L" it is the other way round; with no row both are
    // empty.
    call.setParam(u"TandaP"_s, found && female ? u"-"_s : QString());
    call.setParam(u"TandaL"_s, found && !female ? u"-"_s : QString());
    // The caller chooses the pattern. The consent in sheets() passes yyyy/MM/dd, so 5 March 1990
    // prints as 1990/03/05.
    call.setParam(u"TglLahir"_s, birthDate(call, birthDatePattern));
}

// Builds the table of documents, each entry tying a function name and its selector to a window, a
// design, a query and the step that fills the parameters once the query has run. The designated
// initializers must stay in the order in which doc::Document declares its fields, or the code does
// not compile.
QList<doc::Document> sheets()
{
    // The names after each query are the arguments bound to its question mark and must also appear
    // in args. Mind what they match: strNorec is compared with pd.noregistrasi, the registration
    // number, while strNorecApd is compared with apd.norec, the key of one visit. Any query
    // containing the address marker has to be wrapped in withFirstAddress. Summary and triage name
    // a failure for an empty result; the other two set none, and consentTexts handles having no
    // rows itself.
    return {
        {.function = u"frmCetakPendaftaran.cetakSummaryList"_s,
         .args = {"strNocm", "view"},
         .selectors = {deskSelector("cetak-summarylist", "vtk@lumen", "p1, p2")},
         .window = deskWindow("SummaryList"),
         .design = u"Cr_cetakSummaryList"_s,
         .query = {withFirstAddress(QString::fromUtf8(kSummarySql)), {"strNocm"}},
         .withoutRows = {doc::WithoutRows::Fail, u"no patient has that medical record number"_s},
         .onError = doc::OnError::ShowBox,
         .after = [](doc::PrintCall &call) { call.setParam(u"TglLahir"_s, birthDate(call, u"yyyy/MM/dd"_s)); }},
        // The triage header prints the birth date in its spaced boxes; the sheet's Cetak and Option act
        // on it like on every desk document.
        {.function = u"frmCetakPendaftaran.cetakTriage"_s,
         .args = {"strNorec", "view"},
         .selectors = {deskSelector("cetak-triage", "vtk@lumen", "p1, p2")},
         .window = deskWindow("CetakTriaseIGD"),
         .design = u"Cr_cetakHeaderTriage"_s,
         .query = {withFirstAddress(QString::fromUtf8(kTriageSql)), {"strNorec"}},
         .withoutRows = {doc::WithoutRows::Fail, u"no registration has that number"_s},
         .after = [](doc::PrintCall &call) { call.setParam(u"TglLahir"_s, birthDate(call, u"yyyy  MM  dd"_s)); }},
        {.function = u"frmCetakPendaftaran.cetakLembarMasukByNorec_APD"_s,
         .args = {"strNorecApd", "umur", "view"},
         .selectors = {deskSelector("cetak-lembarmasukkeluar-byNorec", "vtk@lumen", "p1 to p3")},
         .window = deskWindow("CetakRMK"),
         .design = u"Cr_cetakRMKcb"_s,
         .query = {withFirstAddress(QString::fromUtf8(kAdmissionSql)), {"strNorecApd"}},
         .after = admissionTexts},
        {.function = u"frmCetakPendaftaran.cetakPersetujuan"_s,
         .args = {"strNorec", "view"},
         .selectors = {deskSelector("cetak-lembarpersetujuan", "vtk@lumen", "p1, p2")},
         .window = deskWindow("CetakGeneral"),
         .design = u"Cr_cetakLembarGC"_s,
         .query = {consentSql(), {"strNorec"}},
         .onError = doc::OnError::ShowBox,
         .after = [](doc::PrintCall &call) { consentTexts(call, u"yyyy/MM/dd"_s); }},
    };
}

} // namespace tallyhost::registration
