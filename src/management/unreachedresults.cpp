// The result forms that no request path reaches, printed from their window's own code (and by the
// tests): entries without a selector beside the unreached service reports.
#include "management/unreachedreports.h"

#include "mortuary_records/documents.h"
#include "printing/signatures.h"

namespace tallyhost::management {

namespace {

using mortuary_records::ResumeText;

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
            .window = mortuary_records::letterWindow(QStringLiteral("frmCetakEmrResumeMedis"),
                                                     QStringLiteral("EMR-SuratPernyataanPenolakan"),
                                                     QStringLiteral("EMR-SuratPernyataanPenolakan")),
            .design = QStringLiteral("crEmrResumeMedis"),
            .query = {QString::fromUtf8(kMedicalResumeListsSql), {"Norec", "Norec", "Norec"}},
            .lookups = {{.query = mortuary_records::inpatientResumeHeader(),
                         .withoutRow = QStringLiteral("no enabled inpatient resume of this patient has that key")}},
            .steps = {printing::signatureFolderCleared()},
            .after = [](doc::PrintCall &c) {
                mortuary_records::fillResume(c, kMedicalResumeTexts, mortuary_records::ResumeTicks::WithoutPathology);
            }};
}

} // namespace

QList<doc::Document> unreachedResults()
{
    return {medicalResume()};
}

} // namespace tallyhost::management
