// The medical-records office's documents: the daily bed census, a patient's outpatient resumes and
// the inpatient medical resume of one stay.
#include "mortuary_records/documents.h"

#include "core/koneksi.h"
#include "platform/report/report.h"
#include "printing/signatures.h"

#include <span>

namespace tallyhost::mortuary_records {

namespace {

using namespace doc;

// ---- Daily bed census -----------------------------------------------------------------------

// Now: the inpatients not yet discharged, by room of their last stay, class and sex, and every bed
// row of the inpatient rooms.
constexpr auto kCensusSql = R"sql(
    select count(pd.norec) as jml, pd.objectruanganlastfk, ru.namaruangan, pd.objectkelasfk, kl.namakelas,
           case when p.objectjeniskelaminfk = 2 then 'TERISI WANITA' else 'TERISI PRIA' end as keterangan
    from pasiendaftar_t pd
    inner join ruangan_m ru on ru.id = pd.objectruanganlastfk
    inner join pasien_m p on p.id = pd.nocmfk
    inner join kelas_m kl on kl.id = pd.objectkelasfk
    where ru.objectdepartemenfk = 16 and pd.tglpulang is null
    group by pd.objectruanganlastfk, ru.namaruangan, pd.objectkelasfk, kl.namakelas,
             case when p.objectjeniskelaminfk = 2 then 'TERISI WANITA' else 'TERISI PRIA' end
    union all
    select kmr.qtybed as jml, kmr.objectruanganfk, ru.namaruangan, kmr.objectkelasfk, kls.namakelas,
           'KAPASITAS' as keterangan
    from kamar_m kmr
    inner join kelas_m kls on kls.id = kmr.objectkelasfk
    inner join ruangan_m ru on ru.id = kmr.objectruanganfk
    where ru.objectdepartemenfk = 16
)sql";

// ---- Outpatient resume ----------------------------------------------------------------------

// Every enabled outpatient resume of the patient, with the patient's identity (one address, the
// first by key) and the age at the registration; resume times on the 24-hour clock.
constexpr auto kOutpatientSql = R"sql(
    select rm.norec,
           to_char(rm.tglresume, 'DD-MM-YYYY HH24:MI') as tglresume,
           ru.namaruangan, rm.diagnosisawal as diagnosis, rm.icd, rm.jenispemeriksaan, rm.riwayatlalu,
           pg.namalengkap as namadokter, rm.pegawaifk, pd.noregistrasi, pd.tglregistrasi,
           pm.nocm, pm.namapasien, pm.namakeluarga,
           to_char(pm.tgllahir, 'DD-MM-YYYY') as tgllahir,
           extract(year from age(pd.tglregistrasi, pm.tgllahir)) || ' Th '
               || extract(month from age(pd.tglregistrasi, pm.tgllahir)) || ' Bln '
               || extract(day from age(pd.tglregistrasi, pm.tgllahir)) || ' Hr ' as umur,
           jk.jeniskelamin, alm.alamatlengkap, kk.namakotakabupaten, pm.notelepon, dk.namadesakelurahan,
           kc.namakecamatan, pm.nohp, pm.tempatlahir, ag.agama, kb.name as kebangsaan, pk.pekerjaan,
           pm.noidentitas || ' / ' || pm.paspor as noidentitas,
           sp.statusperkawinan, kp.kelompokpasien
    from resumemedis_t rm
    inner join antrianpasiendiperiksa_t apd on apd.norec = rm.noregistrasifk
    inner join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    inner join pasien_m pm on pm.id = pd.nocmfk
    left join jeniskelamin_m jk on jk.id = pm.objectjeniskelaminfk
    left join lateral (select a.alamatlengkap, a.objectkotakabupatenfk, a.objectdesakelurahanfk, a.objectkecamatanfk
                       from alamat_m a where a.nocmfk = pm.id order by a.id limit 1) alm on true
    left join kotakabupaten_m kk on kk.id = alm.objectkotakabupatenfk
    left join desakelurahan_m dk on dk.id = alm.objectdesakelurahanfk
    left join kecamatan_m kc on kc.id = alm.objectkecamatanfk
    left join agama_m ag on ag.id = pm.objectagamafk
    left join kebangsaan_m kb on kb.id = pm.objectkebangsaanfk
    left join pekerjaan_m pk on pk.id = pm.objectpekerjaanfk
    left join statusperkawinan_m sp on sp.id = pm.objectstatusperkawinanfk
    inner join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    left join ruangan_m ru on ru.id = apd.objectruanganfk
    left join pegawai_m pg on pg.id = rm.pegawaifk
    where rm.statusenabled = true and rm.keteranganlainnya = 'RawatJalan' and pm.nocm = ?
)sql";

// ---- Inpatient medical resume ---------------------------------------------------------------

// The resume's parts III to XII as blocks of rows: each block's title row (its first five columns
// empty), then its rows: the additional diagnoses (ICD-10) and procedures (ICD-9) with their codes,
// and the medication to take home. The blocks' section values tell the report where each goes, and
// the row's key (kunci, empty on a title row) which rows are titles; the order is the blocks', then
// each block's rows by key.
constexpr auto kResumeDetailSql = R"sql(
    select namaobat, jumlah, dosis, frekuensi, carapemberian, judul, section, kunci
    from (
        select null::text as namaobat, null::text as jumlah, null::text as dosis, null::text as frekuensi,
               null::text as carapemberian, t.judul, t.section, t.urutan, '' as kunci
        from (values ('III. Diagnosa Tambahan                      ', 'detail01', 1),
                     ('IV. Tindakan / Operasi Selama Di Rumah Sakit', 'detail02', 2),
                     ('V. Alasan Dirawat', 'detail03', 3),
                     ('VI. Ringkasan Penyakit', 'detail05', 4),
                     ('VI. Ringkasan Penyakit', 'detail06', 5),
                     ('VII. Terapi Pasien', 'detail07', 6),
                     ('VIII. Hasil Konsul', 'detail08', 7),
                     ('IX. Kondisi saat pulang', 'detail09', 8),
                     ('X. Tindak Lanjut/Anjuran/Edukasi', 'detail10', 9),
                     ('XI. Pengobatan Lanjutan', 'detail11', 10),
                     ('XII. Terapi Pengobatan Saat Pulang', 'detail04', 11)) as t (judul, section, urutan)
        union all
        select d.keterangan, dm.kddiagnosa, null, null, null, 'III. Diagnosa Tambahan                      ', 'detail01', 1, d.norec
        from resumemedisdetaildiagnosa_t d
        left join diagnosa_m dm on dm.id = d.objectdiagnosafk and d.icdversion = 'icd10'
        where d.resumefk = ? and d.icdversion = 'icd10'
        union all
        select d.keterangan, dt.kddiagnosatindakan, null, null, null, 'IV. Tindakan / Operasi Selama Di Rumah Sakit', 'detail02', 2, d.norec
        from resumemedisdetaildiagnosa_t d
        left join diagnosatindakan_m dt on dt.id = d.objectdiagnosafk and d.icdversion = 'icd9'
        where d.resumefk = ? and d.icdversion = 'icd9'
        union all
        select o.namaobat, cast(o.jumlah as text), o.dosis, o.frekuensi, o.carapemberian,
               'XII. Terapi Pengobatan Saat Pulang', 'detail04', 11, o.norec
        from resumemedisdetail_t o
        where o.resumefk = ?
    ) blocks
    order by urutan, kunci
)sql";

// The resume's texts as the newer form places them.
const ResumeText kResumeTexts[] = {
    {"Section8", "txtNoCm", "nocm"},
    {"Section8", "txtNamaPasien", "namapasien"},
    {"Section8", "txtJenisKelamin", "jeniskelamin"},
    {"Section8", "txtTglLahir", "tgllahir"},
    {"Section8", "txtRuang", "namaruangan"},
    {"Section8", "txtKelasRawat", "namakelas"},
    {"Section8", "txtTanggalMasuk", "tglregistrasi"},
    {"Section8", "txtTanggalKeluar", "tglpulang"},
    {"Section8", "txtDPJP", "namalengkap"},
    {"Section8", "txtDiagnosaMasuk", "diagnosismasuk"},
    {"Section8", "txtKdDiagnosaMasuk", "kddiagnosa1"},
    {"Section8", "txtDiagnosaUtama", "diagnosisawal"},
    {"Section8", "txtKdDiagnosaUtama", "kddiagnosa2"},
    {"Section15", "txtalasandirawat", "alasandirawat"},
    {"Section17", "txtringkasanriwayatpenyakit", "ringkasanriwayatpenyakit"},
    {"Section9", "txtdescpemeriksaanfisik", "descpemeriksaanfisik"},
    {"Section18", "txtPemeriksaanPenunjang", "pemeriksaanpenunjang"},
    {"Section18", "txtpemeriksaanpenunjangrontgen", "pemeriksaanpenunjangrontgen"},
    {"Section18", "txtpemeriksaanpenunjangctscan", "pemeriksaanpenunjangctscan"},
    {"Section18", "txtpemeriksaanpenunjanganatomi", "pemeriksaanpenunjanganatomi"},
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

// Set as the after member of inpatientResume. Each row of kResumeTexts pairs a section and one of
// its text objects with a column, and a column may serve twice: tglpulang goes to both
// txtTanggalKeluar and txttanggalsekarang, namapasien to both txtNamaPasien and txtttdpasien.
// kResumeDetailSql selects none of these columns, so they cannot be looked for in its rows.
void resumeTexts(PrintCall &c)
{
    fillResume(c, kResumeTexts, ResumeTicks::WithPathology);
}

} // namespace

namespace {

// Gives the two resumes their selectors, which share the status and the by value and differ in
// text and call notation. The call list gets one entry: for "cetak-resume-rj" and "p0, p1" it
// holds the single string "p0, p1", not two. bedCensus writes its own selector, as its status
// differs and it sets no by value.
Selector printingSelector(const char *text, const char *notation)
{
    // Both texts are read as Latin-1, one byte to one character, so they must stay plain ASCII: an
    // accented letter in a UTF-8 source would turn into two characters.
    return {.text = QString::fromLatin1(text), .status = "Sedang Dicetak!!", .by = "vtk@lumen",
            .calls = {QString::fromLatin1(notation)}};
}

} // namespace

// The census rows are told apart by keterangan. With 3 women and 2 men lying in one room and
// class, the query gives a row of 3 TERISI WANITA and a row of 2 TERISI PRIA, then one KAPASITAS
// row for each kamar_m row there. The union all matters: two kamar_m rows of 4 beds in the same
// room and class are identical rows, and a plain union would merge them and count 4 beds instead
// of 8.
Document bedCensus()
{
    // The bind list is empty because kCensusSql has no placeholder; a condition added with a ?
    // needs its argument named there. The notation runs from p1 to p3, three values for the three
    // arguments, where the two resumes start at p0.
    return {.function = "frmCetakLapSensusHarian.Cetak",
            .args = {"tglAwal", "tglAkhir", "view"},
            .selectors = {{.text = "cetak-lap-sensus-harian", .status = "Cetak Laporan Sensus Harian", .calls = {"p1 to p3"}}},
            .window = letterWindow("frmCetakLapSensusHarian", "EMR-SuratPernyataanPenolakan", "EMR-SuratPernyataanPenolakan"),
            .design = "crCetakLapSensusHarian",
            .query = {kCensusSql, {}}};
}

// One row comes out for each resume, with the patient's data repeated in it. The lateral join with
// limit 1 keeps that count: a patient with three addresses still gets one row per resume, and one
// without an address keeps the row with empty address columns. A registration without a patient
// group gives no row, since kelompokpasien_m is joined inner. The age is counted to the
// registration: born 10-01-1990 and registered on 25-03-2024 reads "34 Th 2 Bln 15 Hr ", with the
// trailing blank.
Document outpatientResume()
{
    // The query's single ? takes nocm, the medical record number, so the document covers the
    // patient's resumes across registrations, not those of one visit.
    return {.function = "frmCrResumeRawatJalan.Cetak",
            .args = {"nocm", "view"},
            .selectors = {printingSelector("cetak-resume-rj", "p0, p1")},
            .window = letterWindow("frmCrResumeRawatJalan", "PasienDaftar", "PasienDaftar"),
            .design = "crResumeRawatJalan",
            .query = {kOutpatientSql, {"nocm"}}};
}

// The eleven title rows come from a fixed values list, so the detail query returns rows even for a
// key that matches nothing; a missing resume shows in the header lookup, not in an empty result. A
// resume with two ICD-10 diagnoses and one medicine gives 14 rows: title III, the two diagnoses,
// titles IV to XI, then title XII and the medicine. Diagnosis and procedure rows borrow the
// medicine columns, with the description in namaobat and the code in jumlah.
Document inpatientResume()
{
    // Norec is bound three times because the query has three placeholders, one each for the
    // diagnoses, the procedures and the medicines. A further block with its own ? needs one more
    // entry, and the same urutan on its title and its rows, or they sort apart.
    return {.function = "frmCetakEmrResumeMedisNew.Cetak",
            .args = {"nocm", "Norec", "noregapd", "view"},
            .selectors = {printingSelector("cetak-resume-ri", "p0 to p3")},
            .window = letterWindow("frmCetakEmrResumeMedisNew", "EMR-SuratPernyataanPenolakan", "EMR-SuratPernyataanPenolakan"),
            .design = "crEmrResumeMedisNew",
            .query = {kResumeDetailSql, {"Norec", "Norec", "Norec"}},
            .lookups = {{.query = inpatientResumeHeader(),
                         .withoutRow = "no enabled inpatient resume of this patient has that key"}},
            .steps = {printing::signatureFolderCleared()},
            .after = resumeTexts};
}

} // namespace tallyhost::mortuary_records
