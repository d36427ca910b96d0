// The insurer's papers the desk prints: the verification sheet, both layouts of the eligibility
// letter, the control letter and the insurance blank form.
#include "registration/deskdocuments.h"

#include "core/koneksi.h"
#include "registration/desktexts.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

namespace {

// The argument called strNorec is matched with ps.nocm here, while the eligibility letters and the
// blank form match an argument of the same name with pd.noregistrasi. A caller therefore has to
// pass the patient's nocm for this sheet. The rows carry no order, so the sheet counts on one
// patient per nocm.
constexpr auto kVerificationSql = R"sql(
    select ps.namapasien, ps.nocm, to_char(ps.tgllahir, 'DD-MM-YYYY') as tgllahir
    from pasien_m ps
    where ps.nocm = ?
)sql";

// The older eligibility letter: every insurance use of the registration, the first by key heading it.
constexpr auto kOlderLetterSql = R"sql(
    select pa.nosep, pa.tanggalsep, pa.nokepesertaan, pi.nocm, pd.noregistrasi, pa.norujukan, ap.namapeserta,
           pi.tgllahir, jk.jeniskelamin, rp.namaruangan, rp.kodeexternal as "namapoliBpjs", pa.ppkrujukan,
           case when rp.objectdepartemenfk = 16 then 'Rawat Inap' else 'Rawat Jalan' end as jenisrawat,
           dg.kddiagnosa, coalesce(dg.namadiagnosa, '-') as namadiagnosa, pi.nocm, ap.jenispeserta, ap.kdprovider,
           ap.nmprovider, kls.namakelas, pa.catatan
    from pemakaianasuransi_t pa
    left join asuransipasien_m ap on ap.id = pa.objectasuransipasienfk
    left join pasiendaftar_t pd on pd.norec = pa.noregistrasifk
    left join pasien_m pi on pi.id = pd.nocmfk
    left join jeniskelamin_m jk on jk.id = pi.objectjeniskelaminfk
    left join ruangan_m rp on rp.id = pd.objectruanganlastfk
    left join diagnosa_m dg on dg.id = pa.diagnosisfk
    left join kelas_m kls on kls.id = ap.objectkelasdijaminfk
    where pd.noregistrasi = ?
    order by pa.norec
)sql";

// The newer letter: the uses with an eligibility number, per visit to a clinic, a ward or the
// emergency room.
constexpr auto kNewerLetterSql = R"sql(
    select pa.nosep, pa.tanggalsep, pa.nokepesertaan, pi.nocm, concat('*', pi.nocm, '*') as nocmbarcode,
           pd.noregistrasi, apdp.noantrian, pa.norujukan, ap.namapeserta, ap.tgllahir, jk.jeniskelamin,
           case when pa.polirujukankode is not null then pa.polirujukannama else rp.namaruangan end as namaruangan,
           rp.kdinternal as namapolibpjs, pa.ppkrujukan,
           case when rp.objectdepartemenfk = 16 then 'R. Inap' else 'R. Jalan' end as jenisrawat,
           coalesce(dg.kddiagnosa, '-') || '-' || coalesce(dg.namadiagnosa, '-') as namadiagnosa,
           ap.jenispeserta, ap.kdprovider, ap.nmprovider, pa.catatan,
           case when rp.objectdepartemenfk = 16 then kls.namakelas else '-' end as namakelas,
           ap.notelpmobile, pa.penjaminlaka, {accident guarantor} as penjaminlakalantas,
           pa.prolanisprb, pa.namadjpjpmelayanni, rp.objectdepartemenfk
    from pemakaianasuransi_t pa
    left join asuransipasien_m ap on ap.id = pa.objectasuransipasienfk
    left join pasiendaftar_t pd on pd.norec = pa.noregistrasifk
    join antrianpasiendiperiksa_t apdp on apdp.noregistrasifk = pd.norec
    left join pasien_m pi on pi.id = pd.nocmfk
    left join jeniskelamin_m jk on jk.id = pi.objectjeniskelaminfk
    left join ruangan_m rp on rp.id = apdp.objectruanganfk
    left join diagnosa_m dg on dg.id = pa.diagnosisfk
    left join kelas_m kls on kls.id = ap.objectkelasdijaminfk
    where pd.noregistrasi = ? and pa.nosep is not null and rp.objectdepartemenfk in (18, 16, 24)
    order by pa.norec, apdp.tglregistrasi, apdp.norec
)sql";

// The guarantor of a traffic accident by its code.
constexpr auto kAccidentGuarantor = R"sql(case pa.penjaminlaka when '1' then 'Jasa Raharja PT'
        when '2' then 'BPJS Ketenagakerjaan' when '3' then 'TASPEN PT' when '4' then 'ASABRI PT' else '-' end)sql";

// Here strNorec carries the number of the control letter. The patient is found through the card
// number, not a key: with no patient on that card the left join still yields the letter, and with
// several the one with the lowest id heads it. PostgreSQL's concat skips nulls, so a letter
// without a patient gets "**" as its barcode text, while the plain patient columns stay null and
// print "-".
constexpr auto kControlLetterSql = R"sql(
    select brk.nosuratkontrol, brk.namadokter, brk.namapolitujuan, brk.nokartu, ps.namapasien, ps.nocm, ps.tgllahir,
           concat('*', ps.nocm, '*') as nocmbarcode, brk.tglrencanakontrol, brk.tglterbitkontrol, jk.jeniskelamin,
           brk.keterangan
    from bpjsrencanakontrol_t brk
    left join pasien_m ps on ps.nobpjs = brk.nokartu
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    where brk.nosuratkontrol = ?
    order by ps.id
)sql";

// The query starts from the registration, unlike the eligibility letters, which start from the
// insurance use. A registration without any use therefore still gives one row with null pa and ap
// columns, and the form can be filled from the patient and the registration. With several uses,
// the first by key comes first. The alias alm is defined nowhere in this text: the address
// placeholder has to bring in its join before the query can run.
constexpr auto kBlankFormSql = R"sql(
    select pi.namapasien, coalesce(alm.alamatlengkap, '-') as alamatlengkap, pa.nosep, pa.tanggalsep, pa.nokepesertaan,
           to_char(pd.tglregistrasi, 'DD-MM-YYYY') as tglregistrasi, pi.nocm, pd.noregistrasi, pa.norujukan,
           ap.namapeserta, to_char(pi.tgllahir, 'DD-MM-YYYY') as tgllahir, jk.jeniskelamin, rp.namaruangan,
           rp.kdinternal as namapolibpjs, pa.ppkrujukan,
           case when rp.objectdepartemenfk = 16 then 'R. Inap' else 'R. Jalan' end as jenisrawat,
           dg.kddiagnosa, coalesce(dg.namadiagnosa, '') as namadiagnosa, ap.jenispeserta, ap.kdprovider,
           ap.nmprovider, pa.catatan, case when rp.objectdepartemenfk = 16 then kls.namakelas else '-' end as namakelas,
           ap.notelpmobile, pa.penjaminlaka, {accident guarantor} as penjaminlakalantas, pa.prolanisprb,
           coalesce(pi.noasuransilain, '-') as noasuransilain, pi.hubungankeluargapj
    from pasiendaftar_t pd
    left join pemakaianasuransi_t pa on pa.noregistrasifk = pd.norec
    left join asuransipasien_m ap on ap.id = pa.objectasuransipasienfk
    left join pasien_m pi on pi.id = pd.nocmfk
    left join jeniskelamin_m jk on jk.id = pi.objectjeniskelaminfk
    left join ruangan_m rp on rp.id = pd.objectruanganlastfk
    left join diagnosa_m dg on dg.id = pa.diagnosisfk
    left join kelas_m kls on kls.id = ap.objectkelasdijaminfk
    {first address of pi}
    where pd.noregistrasi = ?
    order by pa.norec
)sql";

// The blank form printed directly goes out as two copies of its first page.
printing::WindowSpec blankFormWindow()
{
    // Everything but the direct print setting stays as deskWindow builds it for this key, so a
    // change there reaches the blank form too.
    printing::WindowSpec window = deskWindow("BlangkoBpjs");
    window.directPrint = {2, 1, 1};
    return window;
}

// Both queries that show the guarantor take the same case expression from here, so a code reads
// alike on the letter and the blank form. The expression names pa.penjaminlaka, so a query with
// this placeholder must give pemakaianasuransi_t the alias pa. A null, or a code other than 1 to
// 4, ends in the else branch as "-".
QString withAccidentGuarantor(const char *sql)
{
    return QString::fromUtf8(sql).replace(u"{accident guarantor}"_s, QString::fromUtf8(kAccidentGuarantor));
}

// Texts of the first row: parameter -> column, "-" for a null; without a row every text is blank.
void firstRowTexts(doc::PrintCall &call, std::initializer_list<std::pair<const char16_t *, const char16_t *>> texts)
{
    // A missing row and a null column must look different on paper. If the query finds nothing,
    // NoSEP becomes an empty text; if it finds a row whose nosep is null, NoSEP becomes "-". Each
    // parameter is set on both paths, so none is left without a value.
    for (const auto &[param, column] : texts)
        call.setParam(QString::fromUtf16(param),
                      call.rows().isEmpty() ? QString() : firstOrDash(call, QString::fromUtf16(column)));
}

// Dates need their own path because firstRowTexts would print the column's value without the
// day-month-year format. A query without rows gives an empty text here as well; what a null date
// turns into is left to texts::dayMonthYear.
void dateText(doc::PrintCall &call, const char16_t *param, const char16_t *column)
{
    call.setParam(QString::fromUtf16(param),
                  call.rows().isEmpty() ? QString() : texts::dayMonthYear(call.first(QString::fromUtf16(column))));
}

// The lines both layouts of the eligibility letter share.
void eligibilityTexts(doc::PrintCall &call)
{
    // Both letter queries must keep these column names, though their content differs. JenisRawat
    // reads "Rawat Inap" on the older letter and "R. Inap" on the newer; Diagnosa is the bare name
    // on the older and code-name on the newer; Kelas is "-" on the newer for a room outside
    // department 16.
    firstRowTexts(call, {{u"NoSEP", u"nosep"}, {u"NoKartu", u"nokepesertaan"}, {u"NamaPeserta", u"namapeserta"},
                         {u"JK", u"jeniskelamin"}, {u"Faskes", u"nmprovider"}, {u"JenisPeserta", u"jenispeserta"},
                         {u"JenisRawat", u"jenisrawat"}, {u"NoCM", u"nocm"}, {u"Diagnosa", u"namadiagnosa"},
                         {u"Kelas", u"namakelas"}, {u"Catatan", u"catatan"}, {u"NoRegistrasi", u"noregistrasi"}});
    dateText(call, u"TglSEP", u"tanggalsep");
    // The older query takes this date from the patient record (pi), the newer one from the insured
    // person's record (ap), so the two letters can show different birth dates for one
    // registration.
    dateText(call, u"TglLahir", u"tgllahir");
}

// The older letter is headed by the name of the profile the request names, "-" for none found.
QString headingName(const doc::PrintCall &call)
{
    // There are three outcomes: an empty argument gives an empty heading without asking the
    // database, an id without a row or with a null name gives "-", and otherwise the stored name
    // is used.
    const QString profile = call.arg(u"kdProfile"_s);
    if (profile.isEmpty())
        return QString();
    // The test for rows has to stand before the test for null, since there is no first value to
    // examine in an empty set.
    const RowSet rows = Koneksi::ReadRs2(u"select namalengkap from profile_m where id = ?"_s, {profile});
    return rows.isEmpty() || rows.isNull(u"namalengkap"_s) ? u"-"_s : rows.text(u"namalengkap"_s);
}

// On the newer letter the queue number and its two companions show only for a visit outside the
// wards, the emergency room and the theatres.
void queueNumberByDepartment(doc::PrintCall &call)
{
    // The department is that of the room visited, not of the registration's last room, because the
    // newer query joins ruangan_m through the visit. The query admits departments 18, 16 and 24: a
    // first row with 18 shows the queue number, one with 16 or 24 hides it.
    const int department = call.first(u"objectdepartemenfk"_s).toInt();
    const bool hidden = department == 16 || department == 24 || department == 25;
    // The flag is written for both outcomes, so the objects follow the current row and not
    // whatever the design has set.
    for (const QString &object : {u"fldNoAntrian"_s, u"lblNoAntrian"_s, u"lblcNoAntrian"_s})
        call.report().reportObject(object).setSuppress(hidden);
}

// The signer of the blank form: name and staff number, "-" for each when the request names no staff
// member or one that is not there.
void signer(doc::PrintCall &call)
{
    // Both marks are set first, so they survive when the request names nobody and when the lookup
    // finds no row.
    QString name = u"-"_s, number = u"-"_s;
    const QString staff = call.arg(u"Petugas"_s);
    if (!staff.isEmpty()) {
        const RowSet rows = Koneksi::ReadRs2(u"select namalengkap, nippns from pegawai_m where id = ? limit 1"_s, {staff});
        if (!rows.isEmpty()) {
            name = rows.text(u"namalengkap"_s);
            // A staff member can be on file without a number. The name then prints as stored and
            // the number keeps its mark, which gives "Nip. -" below.
            number = rows.isNull(u"nippns"_s) ? u"-"_s : rows.text(u"nippns"_s);
        }
    }
    // This looks at the rows of the form's own query, not at the staff lookup. For an unknown
    // registration both texts are emptied, even if the staff member was found.
    const bool found = !call.rows().isEmpty();
    call.setParam(u"NamaPetugas"_s, found ? name : QString());
    call.setParam(u"Nip"_s, found ? u"Nip. "_s + number : QString());
}

// The blank form's letterhead and the line to fill in, printed only for a registration it found.
void letterheadTexts(doc::PrintCall &call)
{
    const HospitalProfile &p = Koneksi::profile();
    const bool found = !call.rows().isEmpty();
    // The pairs are joined with fixed separators, so an empty second part leaves the separator
    // behind: an address without a postal code ends in ", ". Isian is a run of 35 dots to write
    // on.
    const std::pair<const char16_t *, QString> texts[] = {
        {u"NamaRS", p.ProfileNamaLengkap},
        {u"NamaPemerintahan", p.ProfileNamaPemerintahan},
        {u"AlamatRS", p.ProfileAlamat + u", "_s + p.ProfileKodePos},
        {u"TelpRS", p.ProfileTelp + u" "_s + p.ProfileFax},
        {u"Direktur", u"Direktur "_s + p.ProfileNamaExternal},
        {u"KontakRS", p.ProfileEmail + u" "_s + p.ProfileWebsite},
        {u"Isian", QString(35, QLatin1Char('.'))},
    };
    // The parameters are set even when no registration was found, then with empty texts, so the
    // form comes out without letterhead and dots.
    for (const auto &[param, text] : texts)
        call.setParam(QString::fromUtf16(param), found ? text : QString());
}

} // namespace

// Each entry ties a function name to its arguments, window, design and query; its after hook then
// turns the rows found into parameters. The SQL placeholders are filled while this list is built,
// so the queries are complete before a request comes in. The hooks capture nothing and work from
// the call they are given, which lets them outlive this function. The blank form is the one entry
// that sets no onError and so keeps the default of doc::Document.
QList<doc::Document> insuranceLetters()
{
    return {
        {.function = u"frmCetakPendaftaran.cetakVerifikasi"_s,
         .args = {"strNorec", "kdProfile", "view"},
         .selectors = {deskSelector("cetak-verifikasi", "vtk@lumen", "p1 to p3")},
         .window = deskWindow("CetakVerifikasi"),
         .design = u"crCetakVerifikasi"_s,
         .query = {QString::fromUtf8(kVerificationSql), {"strNorec"}},
         .onError = doc::OnError::ShowBox,
         .after = [](doc::PrintCall &call) {
             firstRowTexts(call, {{u"NamaPasien", u"namapasien"}, {u"NoCM", u"nocm"}});
             dateText(call, u"TglLahir", u"tgllahir");
         }},
        {.function = u"frmCetakPendaftaran.cetakSep"_s,
         .args = {"strNorec", "kdProfile", "view"},
         .selectors = {deskSelector("cetak-sep", "vtk@lumen", "p1 to p3")},
         .window = deskWindow("CetakSep"),
         .design = u"crCetakSJP"_s,
         .query = {QString::fromUtf8(kOlderLetterSql), {"strNorec"}},
         .onError = doc::OnError::ShowBox,
         .after = [](doc::PrintCall &call) {
             // The heading is looked up first, even when the letter then finds no insurance use.
             const QString heading = headingName(call);
             // A heading found for the profile is still dropped when the registration has no
             // insurance use, so the letter does not come out with a name above empty lines.
             call.setParam(u"NamaRS"_s, call.rows().isEmpty() ? QString() : heading);
             eligibilityTexts(call);
             // The clinic: the insurer's code of the room and the room's name, a null part empty.
             call.setParam(u"Poli"_s, call.rows().isEmpty() ? QString()
                                          : call.first(u"namapoliBpjs"_s).toString() + u" / "_s + call.first(u"namaruangan"_s).toString());
         }},
        {.function = u"frmCetakPendaftaran.cetakSepNew"_s,
         .args = {"strNorec", "view", "kelasHak"},
         .selectors = {deskSelector("cetak-sep-new", "vtk@lumen", "p1 to p3")},
         .window = deskWindow("CetakSep"),
         .design = u"crCetakSEP"_s,
         .query = {withAccidentGuarantor(kNewerLetterSql), {"strNorec"}},
         .onError = doc::OnError::ShowBox,
         .after = [](doc::PrintCall &call) {
             // The department is read from the first row, so the queue number is decided only when
             // there is one. With a row the hook leaves kelasHak alone; without one it empties it.
             if (!call.rows().isEmpty())
                 queueNumberByDepartment(call);
             else
                 call.setParam(u"kelasHak"_s, QString()); // the entitled class goes with a letter found
             eligibilityTexts(call);
             // These lines exist on the newer layout only. Poli is the referral clinic's name
             // whenever a referral code is stored, even if that name is null, in which case "-"
             // prints and the room's name does not step in.
             firstRowTexts(call, {{u"Poli", u"namaruangan"}, {u"NoCMBarcode", u"nocmbarcode"}, {u"NoAntrian", u"noantrian"},
                                  {u"Telepon", u"notelpmobile"}, {u"PenjaminLaka", u"penjaminlakalantas"},
                                  {u"Prolanis", u"prolanisprb"}, {u"DPJP", u"namadjpjpmelayanni"}});
         }},
        {.function = u"frmCetakPendaftaran.cetakSurkonNew"_s,
         .args = {"strNorec", "view", "kelasHak"},
         .selectors = {deskSelector("cetak-surkon-new", "vtk@lumen", "p1 to p3")},
         .window = deskWindow("CetakSurkon"),
         .design = u"crCetakSurkon"_s,
         .query = {QString::fromUtf8(kControlLetterSql), {"strNorec"}},
         .onError = doc::OnError::ShowBox,
         .after = [](doc::PrintCall &call) {
             firstRowTexts(call, {{u"NoSurat", u"nosuratkontrol"}, {u"NoKartu", u"nokartu"}, {u"NamaPasien", u"namapasien"},
                                  {u"JK", u"jeniskelamin"}, {u"NoCM", u"nocm"}, {u"NoCMBarcode", u"nocmbarcode"},
                                  {u"Dokter", u"namadokter"}, {u"PoliTujuan", u"namapolitujuan"}, {u"Keterangan", u"keterangan"}});
             // firstRowTexts makes this test itself, but the two dates in words bypass it and need
             // their own, so that a letter not found prints blanks and not a mark.
             const bool found = !call.rows().isEmpty();
             // The letter's dates in words: the day, the Indonesian month name, the year.
             call.setParam(u"TglRencana"_s, found ? texts::longDateOrDash(call.first(u"tglrencanakontrol"_s)) : QString());
             call.setParam(u"TglLahir"_s, found ? texts::longDateOrDash(call.first(u"tgllahir"_s)) : QString());
             // The date of issue is the one date on this letter in figures; the planned date and
             // the birth date are written in words.
             dateText(call, u"TglTerbit", u"tglterbitkontrol");
         }},
        {.function = u"frmCetakPendaftaran.cetakBlangkoBpjs"_s,
         .args = {"strNorec", "Petugas", "view"},
         .selectors = {deskSelector("cetak-blangko-bpjs", "ri@lumen", "p1 to p3")},
         .window = blankFormWindow(),
         .design = u"crCetakBlangkoBpjs"_s,
         .query = {withFirstAddress(withAccidentGuarantor(kBlankFormSql)), {"strNorec"}},
         .after = [](doc::PrintCall &call) {
             // The signer, the letterhead and the row texts set different parameters, so their
             // order is free. All three check for rows, so an unknown registration leaves all of
             // their texts blank.
             signer(call);
             letterheadTexts(call);
             // TglLahir and TglRegistrasi go through the plain text path because the query has
             // already formatted them with to_char. Passing them to dateText would hand formatted
             // text to a function meant for dates.
             firstRowTexts(call, {{u"NamaPasien", u"namapasien"}, {u"TglLahir", u"tgllahir"}, {u"JK", u"jeniskelamin"},
                                  {u"NoCM", u"nocm"}, {u"TglRegistrasi", u"tglregistrasi"},
                                  {u"NoAsuransiLain", u"noasuransilain"}, {u"Alamat", u"alamatlengkap"},
                                  {u"Hubungan", u"hubungankeluargapj"}});
         }},
    };
}

} // namespace tallyhost::registration
