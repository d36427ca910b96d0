// The mortuary's letters: the death certificate with the examining doctor's signature, the family's
// request for procedures on the body, and the body hand-over letter.
#include "mortuary_records/documents.h"

#include "platform/apperror.h"
#include "printing/signatures.h"

namespace tallyhost::mortuary_records {

namespace {

using namespace doc;

// A space and not a null string: setRowTexts() takes a null `withoutRow` as the order to leave the
// design's own texts in place, while this one overwrites them.
const QString kBlank = QStringLiteral(" ");

// ---- Death certificate ----------------------------------------------------------------------

// The registration with its patient (one address, the first by key), the cause of death and the
// examining doctor.
constexpr auto kDeathSql = R"sql(
    select pm.nocm as norm, pd.noregistrasi, pm.namapasien, pm.tgllahir, pd.tglregistrasi,
           to_char(pm.tgllahir, 'DD-MM-YYYY') as tglkelahiran,
           to_char(pd.tglregistrasi, 'DD-MM-YYYY') as tglregis,
           jk.jeniskelamin, jk.reportdisplay as jklm, alm.alamatlengkap, pd.tglmeninggal,
           to_char(pd.tglmeninggal, 'DD-MM-YYYY') as tglkematian,
           to_char(pd.tglmeninggal, 'HH24:MI:SS') as jamkematian,
           case when pd.objectpenyebabkematianfk is null then ' Belum Diketahui '
                when pd.objectpenyebabkematianfk <> 4 then pk.penyebabkematian
                else coalesce(pd.keteranganpenyebabkematian, ' Belum Diketahui ') end as penyebabkematian,
           pg.id as pegawaiid, pg.namalengkap, pg.nippns, pm.nosuratkematian
    from pasiendaftar_t pd
    inner join pasien_m pm on pm.id = pd.nocmfk
    left join jeniskelamin_m jk on jk.id = pm.objectjeniskelaminfk
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = pm.id
                       order by a.id limit 1) alm on true
    left join penyebabkematian_m pk on pk.id = pd.objectpenyebabkematianfk
    left join pegawai_m pg on pg.id = pd.objectdokterpemeriksafk
    where pd.noregistrasi = ?
)sql";

// The certificate's texts. Without a registration the patient's and doctor's texts are blank and
// the age and number keep the form's own; a death without a date prints "-" for its day, date and
// time.
void deathTexts(PrintCall &c)
{
    // Runs before the test for rows because it serves both cases: with a row a null column prints
    // "-", without one each of these parameters gets the blank.
    setRowTexts(c, {{"txtNamaPasien", "namapasien"}, {"txtAlamat", "alamatlengkap"}, {"txtTglKematian", "tglkematian"},
                    {"txtJamKematian", "jamkematian"}, {"txtNamaDokter", "namalengkap"}},
                kBlank);
    if (c.rows().isEmpty()) {
        c.setParam("txtHari", kBlank);
        c.setParam("txtNipDokter", kBlank);
        return;
    }
    // Takes the raw date-time column, not the formatted "tglkematian", since the weekday is worked
    // out from a date. The query selects the column in both forms for this reason.
    c.setParam("txtHari", weekdayOf(c, "tglmeninggal"));
    const QString age = ageAtRegistration(c, "tgllahir", "tglregistrasi");
    // A birth date of 10-03-1951 and a registration on 15-05-2024 give "73 Thn 2 Bln 5 Hr / "
    // followed by the sex, or by "-" when that is null. Without a birth date the age is empty and
    // the whole text becomes "-", the sex left out with it.
    c.setParam("txtUmur", age.isEmpty() ? QStringLiteral("-") : age + QStringLiteral(" / ") + textOrDash(c, "jeniskelamin"));
    // The prefix is always printed with a row, so a doctor without a number shows as "NIP. -".
    c.setParam("txtNipDokter", QStringLiteral("NIP. ") + textOrDash(c, "nippns"));
    c.setParam("txtNoSurat", textOrDash(c, "nosuratkematian"));
}

// ---- Request for procedures on the body -----------------------------------------------------

// The request with its registration, patient (one address, the first by key), last room, the
// responsible person's relationship and the five officers. The birth date carries the age at the
// registration.
constexpr auto kRequestSql = R"sql(
    select case spj.objectjeniskelaminfk when 1 then 'Tn ' || spj.penanggungjawab
                                         when 2 then 'Ny ' || spj.penanggungjawab end as penanggungjawab,
           hk.hubungankeluarga, spj.alamat,
           pg.namalengkap as petugassatu, pg1.namalengkap as namapetugasdua, pg2.namalengkap as namapetugastiga,
           pg3.namalengkap as namapetugasempat, pg4.namalengkap as namapetugaslima,
           pm.namapasien, pm.nocm, jk1.jeniskelamin as jkpasien, pm.nobpjs,
           case when pm.tgllahir is not null and pd.tglregistrasi is not null then
               to_char(pm.tgllahir, 'DD-MM-YYYY') || ' ('
               || extract(year from age(pd.tglregistrasi::date, pm.tgllahir::date)) || 'Thn '
               || extract(month from age(pd.tglregistrasi::date, pm.tgllahir::date)) || ' Bln '
               || extract(day from age(pd.tglregistrasi::date, pm.tgllahir::date)) || ' Hr)' end as tgllahir,
           alm.alamatlengkap, ru.namaruangan,
           to_char(pd.tglregistrasi, 'DD-MM-YYYY') as tglregistrasi,
           to_char(pd.tglpulang, 'DD-MM-YYYY') as tglpulang,
           spj.nosurat, spj.covid, spj.noncovid, spj.pemulasaraanjenazah, spj.pengkafanan, spj.plastisisasi,
           spj.kantongjenazah, spj.petijenazah, spj.disinfektanjenazah, spj.pelayanankerohanian,
           spj.transportasiambulan, spj.disinfektanambulan
    from pasiendaftar_t pd
    inner join suratpermohonanjenazah_t spj on spj.pasiendaftarfk = pd.norec
    inner join pasien_m pm on pm.id = pd.nocmfk
    left join jeniskelamin_m jk1 on jk1.id = pm.objectjeniskelaminfk
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = pm.id
                       order by a.id limit 1) alm on true
    left join ruangan_m ru on ru.id = pd.objectruanganlastfk
    left join hubungankeluarga_m hk on hk.id = spj.objecthubungankeluargafk
    left join pegawai_m pg on pg.id = spj.petugassatu
    left join pegawai_m pg1 on pg1.id = spj.petugasdua
    left join pegawai_m pg2 on pg2.id = spj.petugastiga
    left join pegawai_m pg3 on pg3.id = spj.petugasempat
    left join pegawai_m pg4 on pg4.id = spj.petugaslima
    where spj.norec = ?
)sql";

// The services asked for, each with a "no" and a "yes" box.
const char *const kServices[] = {"pemulasaraanjenazah", "pengkafanan", "plastisisasi", "kantongjenazah", "petijenazah",
                                 "disinfektanjenazah", "pelayanankerohanian", "transportasiambulan", "disinfektanambulan"};

// A flag counts as false only when it is false; a flag left empty counts as asked for.
bool isFalse(const QVariant &flag)
{
    if (flag.isNull())
        return false;
    // Comparing as text treats the column types alike: a boolean false reads "false", an integer 0
    // reads "0", and a text " F " becomes "f" after trimming and lowering. Whatever matches none
    // of the three, an empty text included, counts as asked for.
    const QString text = flag.toString().trimmed().toLower();
    return text == QLatin1String("0") || text == QLatin1String("false") || text == QLatin1String("f");
}

// Turns the flags of the first row into marks and then fills the texts. Each box is set outright,
// to the mark or to an empty string, so none keeps what the design holds once a row was found.
void requestTexts(PrintCall &c)
{
    if (c.rows().isEmpty())
        return; // the boxes and texts keep the form's own
    const QString mark = QStringLiteral("V");
    // These two flags have a single box each and are judged separately, so neither box excludes
    // the other. With covid 1 and noncovid 0, "box_covid" gets "V" and "box_noncovid" is emptied;
    // with both null, both are marked.
    for (const char *flag : {"covid", "noncovid"})
        c.setParam(QStringLiteral("box_%1").arg(QLatin1String(flag)), isFalse(c.first(flag)) ? QString() : mark);
    // An entry of kServices is used twice, as the query's column and as the middle of the
    // parameter names, so a renamed service has to change in the SQL and in the design as well.
    for (const char *service : kServices) {
        const bool asked = !isFalse(c.first(service));
        // The two boxes are set from one decision, so exactly one of them carries the mark. For
        // "petijenazah" stored as 0, "box_petijenazah_tidak" gets "V" and "box_petijenazah_ya" is
        // emptied; a null flag gives the reverse.
        c.setParam(QStringLiteral("box_%1_tidak").arg(QLatin1String(service)), asked ? QString() : mark);
        c.setParam(QStringLiteral("box_%1_ya").arg(QLatin1String(service)), asked ? mark : QString());
    }
    // No text for a missing row is passed, as that case has already returned. Some columns come
    // composed from the SQL: "tgllahir" reads like "10-03-1951 (73Thn 2 Bln 5 Hr)" and is null, so
    // "-", when either date is missing. "penanggungjawab" is null as well when the person's sex
    // code is neither 1 nor 2, and then the name prints as "-".
    setRowTexts(c, {{"txtPenanggungJawab", "penanggungjawab"}, {"txtHubungan", "hubungankeluarga"},
                    {"txtAlamatPenanggungJawab", "alamat"}, {"txtPetugas1", "petugassatu"}, {"txtPetugas2", "namapetugasdua"},
                    {"txtPetugas3", "namapetugastiga"}, {"txtPetugas4", "namapetugasempat"}, {"txtPetugas5", "namapetugaslima"},
                    {"txtNamaPasien", "namapasien"}, {"txtNoBpjs", "nobpjs"}, {"txtNoCm", "nocm"}, {"txtTglLahir", "tgllahir"},
                    {"txtJenisKelamin", "jkpasien"}, {"txtAlamatPasien", "alamatlengkap"}, {"txtRuangan", "namaruangan"},
                    {"txtTglMasuk", "tglregistrasi"}, {"txtTglPulang", "tglpulang"}, {"txtNoSurat", "nosurat"}});
}

// ---- Body hand-over letter ------------------------------------------------------------------

// The registration with its patient (one address, the first by key) and, when it exists, the
// hand-over record with its officers; the time of death on the 24-hour clock.
constexpr auto kHandOverSql = R"sql(
    select pg1.namalengkap as petugas, jb.namajabatan, spj.umur, pm.nocm as norm, pd.noregistrasi, pm.namapasien,
           pm.tgllahir, pd.tglregistrasi, pm.nosuratkematian, ag.agama, kg.name as kebangsaan, ru.namaruangan,
           jk.jeniskelamin,
           to_char(pm.tgllahir, 'DD-MM-YYYY') as tglkelahiran,
           to_char(pd.tglregistrasi, 'DD-MM-YYYY') as tglrawat,
           kp.kelompokpasien, alm.alamatlengkap,
           pg2.namalengkap as petugasjenazah, pg2.nippns,
           case when spj.penanggungjawab is not null
                then spj.penanggungjawab || ' / ' || coalesce(spj.noidentitas, '') end as penanggungjawab,
           hk.hubungankeluarga,
           to_char(pd.tglmeninggal, 'DD-MM-YYYY') as tglkematian,
           to_char(pd.tglmeninggal, 'HH24:MI:SS') as jamkematian,
           to_char(pd.tglmeninggal, 'YYYY') as tahunkematian,
           to_char(pd.tglmeninggal, 'MM') as bulankematian,
           to_char(pd.tglmeninggal, 'DD') as tgl,
           pd.tglmeninggal,
           spj.penanggungjawab as namapenanggungjawab
    from pasiendaftar_t pd
    inner join pasien_m pm on pm.id = pd.nocmfk
    left join suratpelimpahanjenazah_t spj on spj.pasiendaftarfk = pd.norec
    left join jeniskelamin_m jk on jk.id = pm.objectjeniskelaminfk
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = pm.id
                       order by a.id limit 1) alm on true
    left join pegawai_m pg1 on pg1.id = spj.petugasruanganfk
    left join pegawai_m pg2 on pg2.id = spj.petugasjenazahfk
    left join jabatan_m jb on jb.id = spj.jabatanfk
    left join hubungankeluarga_m hk on hk.id = spj.objecthubungankeluargafk
    left join kebangsaan_m kg on kg.id = pm.objectkebangsaanfk
    left join ruangan_m ru on ru.id = pd.objectruanganlastfk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    left join agama_m ag on ag.id = pm.objectagamafk
    where pd.noregistrasi = ?
)sql";

// The texts that are a column's plain value; those put together from several values are set in
// handOverTexts(). The hand-over record is joined with a left join, so a registration without one
// still gives a row, and the parameters fed by that record print "-". "txtPenanggungJawab" carries
// the name and the identity number, "txtNamaPenanggungJawab" the name alone.
const RowTexts kHandOverTexts{
    {"txtPetugas", "petugas"}, {"txtUmurTercatat", "umur"}, {"txtJabatan", "namajabatan"}, {"txtTgl", "tgl"},
    {"txtBulan", "bulankematian"}, {"txtTahun", "tahunkematian"}, {"txtJamKematian", "jamkematian"},
    {"txtNamaPasien", "namapasien"}, {"txtNoSuratKematian", "nosuratkematian"}, {"txtNoRegistrasi", "noregistrasi"},
    {"txtNoRm", "norm"}, {"txtJenisKelamin", "jeniskelamin"}, {"txtKebangsaan", "kebangsaan"},
    {"txtRuangan", "namaruangan"}, {"txtTglRawat", "tglrawat"}, {"txtKelompokPasien", "kelompokpasien"},
    {"txtAlamat", "alamatlengkap"}, {"txtPetugasJenazah", "petugasjenazah"}, {"txtPenanggungJawab", "penanggungjawab"},
    {"txtHubungan", "hubungankeluarga"}, {"txtNamaPenanggungJawab", "namapenanggungjawab"},
};

void handOverTexts(PrintCall &c)
{
    setRowTexts(c, kHandOverTexts, kBlank);
    // These three parameters are not in kHandOverTexts, so setRowTexts() has not blanked them. A
    // further parameter computed below has to join this list, or it keeps the design's text when
    // no registration is found.
    if (c.rows().isEmpty()) {
        for (const char *param : {"txtTglLahirUmur", "txtNipPetugasJenazah", "txtHari"})
            c.setParam(param, kBlank);
        return;
    }
    c.setParam("txtHari", weekdayOf(c, "tglmeninggal"));
    // The birth date is tested first because the pieces would otherwise join to "- ( )". With one,
    // the text reads like "10-03-1951 (73 Thn 2 Bln 5 Hr )", the age being counted to the
    // registration and not to the death.
    c.setParam("txtTglLahirUmur", c.first("tgllahir").isNull()
                                      ? QStringLiteral("-")
                                      : textOrDash(c, "tglkelahiran") + QStringLiteral(" (")
                                            + ageAtRegistration(c, "tgllahir", "tglregistrasi") + QStringLiteral(" )"));
    c.setParam("txtNipPetugasJenazah", QStringLiteral("NIP : ") + textOrDash(c, "nippns"));
}

} // namespace

// Only the registration number is bound to the query; the other arguments still hold their
// positions, so that "view" is read from the fourth value. The steps run in the order listed, with
// the signature folder cleared before the new picture is prepared. deathTexts() reads the query's
// rows and therefore belongs in `after`.
Document deathCertificate()
{
    using printing::SignaturePicture;
    return {.function = "frmCetakSuratKetKematian.Cetak",
            .args = {"strNoregistrasi", "strIdPegawai", "strUser", "view"},
            .selectors = {{.text = "cetak-surat-keterangan-meninggal", .status = "Sedang Dicetak!!", .by = "ri@lumen",
                           .calls = {"p1 to p4"}}},
            .window = letterWindow("frmCetakSuratKetKematian", "SuratKeteranganMeninggal", "LaporanPasienPulang"),
            .design = "crSuratKeteranganMeninggal",
            .query = {kDeathSql, {"strNoregistrasi"}},
            .steps = {printing::signatureFolderCleared(),
                      printing::signaturePictures("Section10", {SignaturePicture{"picttddokter", [](const PrintCall &c) {
                                                                                    // The signature is chosen by the doctor's id from
                                                                                    // the query, not by "strIdPegawai", so it belongs to
                                                                                    // the same doctor whose name and number the
                                                                                    // certificate prints. The id is null when the
                                                                                    // registration has no examining doctor.
                                                                                    return c.first("pegawaiid");
                                                                                }, "picTtdDokter"}})},
            .after = deathTexts};
}

// The value passed as "strNoregistrasi" is compared with the norec of the request record, unlike
// in the other two letters, where it is matched with the registration number. A registration may
// have several requests, and this key picks the one to print.
Document requestLetter()
{
    return {.function = "frmPermohonanPelayananJenazah.Cetak",
            .args = {"strNoregistrasi", "strIdPegawai", "view"},
            .selectors = {{.text = "cetak-surat-permohonan-tindakan-pada-jenazah", .status = "Sedang Dicetak!!", .by = "tt8",
                           .calls = {"p1 to p3"}}},
            .window = letterWindow("frmPermohonanPelayananJenazah", "SuratPermohonanPelayananJenazah", "LaporanPasienPulang"),
            .design = "crSuratPermohonanPelayananJenazah",
            .query = {kRequestSql, {"strNoregistrasi"}},
            .after = requestTexts};
}

// Found by the registration number, so the letter can be printed before a hand-over record exists.
// The window takes the same preselection key as the other two letters and a printer key of its
// own.
Document handOverLetter()
{
    return {.function = "frmCetakSuratSerahTerimaJenazah.Cetak",
            .args = {"strNoregistrasi", "strUser", "view"},
            .selectors = {{.text = "cetak-surat-serah-terima-jenazah", .status = "Sedang Dicetak!!", .by = "ri@lumen",
                           .calls = {"p1 to p3"}}},
            .window = letterWindow("frmCetakSuratSerahTerimaJenazah", "SuratSerahTerimaJenazah", "LaporanPasienPulang"),
            .design = "crSuratSerahTerimaJenazah",
            .query = {kHandOverSql, {"strNoregistrasi"}},
            .after = handOverTexts};
}

} // namespace tallyhost::mortuary_records
