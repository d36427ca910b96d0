// The papers of an inpatient admission (the statement with the patient's data, the admission and
// the signatures, as one report with three subreports) and the patient's identity sheet.
#include "registration/deskdocuments.h"

#include "core/koneksi.h"
#include "platform/report/report.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

namespace {

// The patient by record number, with the first address by key; one row at most.
constexpr auto kPatientSql = R"sql(
    select ps.nocm, ps.namapasien, ps.tempatlahir, to_char(ps.tgllahir, 'DD-MM-YYYY') as tgllahir,
           coalesce(sp.statusperkawinan, '-') as statusperkawinan, coalesce(ag.agama, '-') as agama,
           coalesce(pk.pekerjaan, '-') as pekerjaan, alm.alamatlengkap, alm.namadesakelurahan, alm.kecamatan,
           alm.kotakabupaten, pr.namapropinsi, alm.kodepos, ps.alamatktr, coalesce(ps.nohp, '-') as notelepon,
           coalesce(ps.noidentitas, '-') as noidentitas, coalesce(gd.golongandarah, '-') as golongandarah,
           coalesce(pend.pendidikan, '-') as pendidikan, coalesce(ps.noasuransilain, '-') as noasuransilain,
           coalesce(ps.nobpjs, '-') as nobpjs, jk.jeniskelamin, ps.penanggungjawab, ps.hubungankeluargapj,
           ps.pekerjaanpenangggungjawab, ps.ktppenanggungjawab, ps.alamatrmh, ps.namaayah, ps.namaibu, ps.namasuamiistri,
           ps.teleponpenanggungjawab, ps.bahasa, ps.alamatdokterpengirim, ps.dokterpengirim,
           ps.jeniskelaminpenanggungjawab, ps.umurpenanggungjawab
    from pasien_m ps
    left join statusperkawinan_m sp on sp.id = ps.objectstatusperkawinanfk
    left join agama_m ag on ag.id = ps.objectagamafk
    left join pekerjaan_m pk on pk.id = ps.objectpekerjaanfk
    left join pendidikan_m pend on pend.id = ps.objectpendidikanfk
    {first address of ps}
    left join propinsi_m pr on pr.id = alm.objectpropinsifk
    left join golongandarah_m gd on gd.id = ps.objectgolongandarahfk
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    where ps.nocm = ?
    order by ps.id
    limit 1
)sql";

// The stay: the registration's visits to a ward (16) or the theatre (25). The moment of admission
// on the 24-hour clock; a visit without one prints it empty.
constexpr auto kStaySql = R"sql(
    select ru.namaruangan, coalesce(kl.namakelas, ' - ') as namakelas,
           coalesce(km.namakamar, ru.namaruangan) || ' , ' || coalesce(kl.namakelas, ' - ') as namakamar,
           coalesce(pg.namalengkap, ' - ') as dpjp,
           case when ra.objectdepartemenfk in (18, 34, 45, 30, 26) then 'Rawat Jalan'
                when ra.objectdepartemenfk = 24 then 'Gawat Darurat' else '-' end as asalruangan,
           coalesce(to_char(apd.tglmasuk, 'DD-MM-YYYY'), '') as tglmasuk,
           coalesce(to_char(apd.tglmasuk, 'HH24:MI:SS'), '') as jamasuk
    from pasiendaftar_t pd
    join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    join ruangan_m ru on ru.id = apd.objectruanganfk
    left join kelas_m kl on kl.id = pd.objectkelasfk
    left join kamar_m km on km.id = apd.objectkamarfk
    left join pegawai_m pg on pg.id = pd.objectpegawaifk
    left join ruangan_m ra on ra.id = pd.objectruanganasalfk
    where pd.noregistrasi = ? and ru.objectdepartemenfk in (16, 25)
    order by apd.norec
)sql";

// The patient's registrations, not cancelled, whose last room is a ward, the theatre or department 26.
constexpr auto kStaysCountSql = R"sql(
    select case when rl.objectdepartemenfk in (16, 25, 26) then 1 else 0 end as statusinap
    from pasien_m ps
    join pasiendaftar_t pd on pd.nocmfk = ps.id
    join ruangan_m rl on rl.id = pd.objectruanganlastfk
    left join batalregistrasi_t br on br.pasiendaftarfk = pd.norec
    where br.norec is null and ps.nocm = ? and ps.statusenabled
)sql";

// The statement's own fields, given their columns only for a patient with a stay.
constexpr std::pair<const char16_t *, const char16_t *> kStatementFields[] = {
    {u"fldPenanggungJawab", u"penanggungjawab"}, {u"fldAlamatRumah", u"alamatrmh"}, {u"fldNamaPasien", u"namapasien"},
    {u"fldAlamat", u"alamatlengkap"}, {u"fldKelurahan", u"namadesakelurahan"}, {u"fldKecamatan", u"kecamatan"},
    {u"fldKota", u"kotakabupaten"}, {u"fldNoCM", u"nocm"}, {u"fldTglLahir", u"tgllahir"},
    {u"fldJenisKelamin", u"jeniskelamin"},
};

const char16_t *const kSheetSubreports[] = {u"Subreport1", u"Subreport2", u"Subreport3"};
// The sections that hold them, each on a page of its own: a hidden subreport takes its page with it,
// so a sheet without a stay is one page, not three more empty ones.
const char16_t *const kSubreportSections[] = {u"Section2", u"Section3", u"Section4"};

QString orDash(const QString &text, const QString &dash = u"-"_s)
{
    return text.isEmpty() ? dash : text;
}

// What the admission's papers print beyond the patient's columns: the request's texts, the
// responsible person, the stay and the number of stays. Without a patient nothing is set; without a
// stay the three subreports are left out and nothing else is set either.
void admissionTexts(doc::PrintCall &call)
{
    const QString nocm = call.arg(u"strNocm"_s);
    const RowSet counted = Koneksi::ReadRs4(QString::fromUtf8(kStaysCountSql), {nocm});
    int stays = 0;
    for (int row = 0; row < counted.rowCount(); ++row)
        stays += counted.at(row, counted.columnIndex(u"statusinap"_s)).toInt();
    const RowSet stay = Koneksi::ReadRs3(QString::fromUtf8(kStaySql), {call.arg(u"strNoregistrasi"_s)});

    report::Report &r = call.report();
    for (const char16_t *name : kSheetSubreports)
        r.subreport(QString::fromUtf16(name)).setRows(call.rows());
    if (call.rows().isEmpty())
        return;
    if (stay.isEmpty()) {
        for (const char16_t *name : kSheetSubreports)
            r.subreport(QString::fromUtf16(name)).setSuppress(true);
        for (const char16_t *name : kSubreportSections)
            r.section(QString::fromUtf16(name)).setSuppress(true);
        return;
    }
    for (const auto &[object, column] : kStatementFields)
        r.setDataSource(QString::fromUtf16(object), u"{ado.%1}"_s.arg(QString::fromUtf16(column)));
    const QVariant responsible = call.first(u"penanggungjawab"_s);
    const std::pair<const char16_t *, QString> texts[] = {
        {u"PetugasRS", u"Petugas, "_s + Koneksi::profile().ProfileNamaExternal},
        {u"Petugas", orDash(call.arg(u"strPetugas"_s))},
        {u"PenanggungJawab", responsible.isNull() ? u"-"_s : responsible.toString()},
        {u"Keterangan", orDash(call.arg(u"strKeterangan"_s))},
        {u"Umur", orDash(call.arg(u"strUmur"_s), u"0"_s)},
        {u"JumlahRawat", QString::number(stays)},
        {u"Ruangan", stay.text(u"namaruangan"_s)},
        {u"Kelas", stay.text(u"namakelas"_s)},
        {u"RuangKelas", stay.text(u"namaruangan"_s) + u" "_s + stay.text(u"namakelas"_s)},
        {u"TglMasuk", stay.text(u"tglmasuk"_s)},
        {u"JamMasuk", stay.text(u"jamasuk"_s)},
        {u"Dpjp", stay.text(u"dpjp"_s)},
        {u"Kamar", stay.text(u"namakamar"_s)},
        {u"AsalRuangan", stay.text(u"asalruangan"_s)},
    };
    for (const auto &[name, text] : texts)
        call.setParam(QString::fromUtf16(name), text);
}

// The registration with its patient, first address, first registration log row by key, last room,
// examining doctor and group; registrations of this hospital's profile (21) only, not cancelled.
constexpr auto kIdentitySql = R"sql(
    select ps.nocm, ps.namapasien, ps.tempatlahir, to_char(ps.tgllahir, 'DD-MM-YYYY') as tgllahir,
           coalesce(sp.statusperkawinan, '-') as statusperkawinan, coalesce(ag.agama, '-') as agama,
           coalesce(pgu.namalengkap, '-') as namauser, coalesce(pk.pekerjaan, '-') as pekerjaan, alm.alamatlengkap,
           alm.namadesakelurahan, alm.kecamatan, alm.kotakabupaten, pr.namapropinsi, alm.kodepos, ps.alamatktr,
           ps.nohp as notelepon, ps.noidentitas, gd.golongandarah, coalesce(pend.pendidikan, '-') as pendidikan,
           kb.name as kebangsaan, coalesce(ps.noasuransilain, ps.nobpjs, '-') as noasuransilain, jk.jeniskelamin,
           ps.penanggungjawab, ps.hubungankeluargapj, ps.pekerjaanpenangggungjawab, ps.ktppenanggungjawab,
           ps.alamatrmh as almtpenanggungjawab, ps.namaayah, ps.namaibu, ps.namasuamiistri, ps.teleponpenanggungjawab,
           ps.bahasa, ps.alamatdokterpengirim, ps.dokterpengirim, ps.jeniskelaminpenanggungjawab, ps.umurpenanggungjawab,
           ru.namaruangan, dr.namalengkap, kp.kelompokpasien,
           {age} as umur
    from pasiendaftar_t pd
    join pasien_m ps on ps.id = pd.nocmfk
    left join statusperkawinan_m sp on sp.id = ps.objectstatusperkawinanfk
    left join agama_m ag on ag.id = ps.objectagamafk
    left join pekerjaan_m pk on pk.id = ps.objectpekerjaanfk
    left join pendidikan_m pend on pend.id = ps.objectpendidikanfk
    {first address of ps}
    left join propinsi_m pr on pr.id = alm.objectpropinsifk
    left join golongandarah_m gd on gd.id = ps.objectgolongandarahfk
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    left join kebangsaan_m kb on kb.id = ps.objectkebangsaanfk
    left join ruangan_m ru on ru.id = pd.objectruanganlastfk
    left join pegawai_m dr on dr.id = pd.objectdokterpemeriksafk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    left join batalregistrasi_t br on br.pasiendaftarfk = pd.norec
    left join lateral (select l.objectloginuserfk from logginguser_t l
                       where l.noreff = pd.norec and l.jenislog = 'Pendaftaran Pasien'
                       order by l.norec limit 1) lg on true
    left join loginuser_s lu on lu.id = lg.objectloginuserfk
    left join pegawai_m pgu on pgu.id = lu.objectpegawaifk
    where br.norec is null and pd.noregistrasi = ? and pd.statusenabled and pd.kdprofile = 21
    limit 1
)sql";

// The sheets preview with the registration lists' printer; "Option" only refreshes the viewer.
printing::WindowSpec sheetWindow(const char *name, const char *printerKey)
{
    return {.name = QString::fromUtf8(name),
            .printerKey = QString::fromUtf8(printerKey),
            .preselectionKey = u"PasienDaftar"_s,
            .optionRefreshesOnly = true};
}

} // namespace

QList<doc::Document> inpatientSheets()
{
    return {
        {.function = u"frmLembarRanap.Cetak"_s,
         .args = {"strNocm", "strKeterangan", "strUmur", "strPetugas", "strNoregistrasi", "view"},
         .selectors = {deskSelector("cetak-lembar-ranap", "vtk@lumen", "p1 to p6")},
         .window = sheetWindow("frmLembarRanap", "LembarRawatInap"),
         .design = u"crSubSuratPernyataanRanap"_s,
         .query = {withFirstAddress(QString::fromUtf8(kPatientSql)), {"strNocm"}},
         .after = admissionTexts},
        // Every text the sheet prints is a column of its row; a null prints empty.
        {.function = u"frmLembarIdentitas.Cetak"_s,
         .args = {"strNocm", "strNoregistrasi", "strPembayaran", "strUmur", "strPetugas", "view"},
         .selectors = {deskSelector("cetak-lembar-identitas", "vtk@lumen", "p1 to p6")},
         .window = sheetWindow("frmLembarIdentitas", "CetakLembarIdentitas"),
         .design = u"crSuratLembarIdentitasMP"_s,
         .query = {withFirstAddress(QString::fromUtf8(kIdentitySql))
                       .replace(u"{age}"_s, ageSql(u"pd.tglregistrasi"_s, " Tahun/Year ", " Bulan/Month ", " Hari/Day")),
                   {"strNoregistrasi"}}},
    };
}

void registerIdleSheetHandlers()
{
    // The identity sheet's older design, which no window prints, formats its page with nothing to do.
    report::registerFormatHandler(u"crSuratLembarIdentitas"_s, u"Section2"_s, [](report::SectionFormat &) {});
}

} // namespace tallyhost::registration
