// The eligibility letter label and the patient identity labels of a prescription or a sale.
#include "pharmacy/documents.h"
#include "pharmacy/labelsequence.h"
#include "pharmacy/labelwindows.h"

namespace tallyhost::pharmacy {

namespace {

// One label for each insurance use recorded with the letter's number.
constexpr auto kEligibilityLabelSql = R"sql(
    select ps.nocm, pas.nosep, ps.namapasien, pd.tglregistrasi, ps.tgllahir, pd.noregistrasi
    from pemakaianasuransi_t pas
    inner join pasiendaftar_t pd on pd.norec = pas.noregistrasifk
    inner join pasien_m ps on ps.id = pd.nocmfk
    where pas.nosep = ?
)sql";

// The prescription's patient, one label: the name with the sex's display text where there is one, the
// age at registration in years, months and days after the date of birth.
constexpr auto kIdentityLabelSql = R"sql(
    select pm.noidentitas, sr.noresep, pm.namapasien,
           pm.namapasien || coalesce(' ( ' || jk.reportdisplay || ' )', '') as nama,
           pm.nocm, pd.noregistrasi, pm.tgllahir, pd.tglregistrasi, coalesce(pm.noidentitas, '') as nik,
           to_char(pm.tgllahir, 'DD-MM-YYYY') || ' (' || date_part('year', a.umur) || ' Thn ' || date_part('month', a.umur)
               || ' Bln ' || date_part('day', a.umur) || ' Hr)' as umur,
           sr.noresep || ' / ' || to_char(sr.tglresep, 'DD-MM-YYYY') as notrans,
           pm.nocm || ' / ' || pd.noregistrasi as cmreg
    from strukresep_t sr
    inner join antrianpasiendiperiksa_t apd on apd.norec = sr.pasienfk
    inner join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    inner join pasien_m pm on pm.id = pd.nocmfk
    left join jeniskelamin_m jk on jk.id = pm.objectjeniskelaminfk
    cross join lateral (select age(pd.tglregistrasi::date, pm.tgllahir::date) as umur) a
    where sr.norec = ?
    limit 1
)sql";

// The sale's buyer, in capitals.
constexpr auto kSaleIdentityLabelSql = R"sql(
    select sp.nostruk as noresep, upper(sp.namapasien_klien) as namapasien, '-' as cmreg,
           coalesce(to_char(sp.tglfaktur, 'DD-MM-YYYY'), '-') as tgllahir, coalesce(sp.namatempattujuan, '-') as alamat,
           sp.nostruk || ' / ' || to_char(sp.tglstruk, 'DD-MM-YYYY') as notrans
    from strukpelayanan_t sp
    where sp.norec = ?
    limit 1
)sql";

} // namespace

QList<doc::Document> identityLabelDocuments()
{
    return {
        labelDocument({.function = "frmCetakLabelSep.CetakLabelSep",
                       .args = {"noSep", "view"},
                       .selector = {.text = "cetak-label-sep", .status = "Cetak Label Farmasi", .calls = {"p0, p1"}},
                       .window = labelWindow("frmCetakLabelSep", "LabelFarmasi"),
                       .output = doc::Output::Direct,
                       .design = "Cr_cetakLabelSep",
                       .record = "noSep",
                       .query = {kEligibilityLabelSql, {"noSep"}}}),
        labelDocument({.function = "frmCetakLabelIdentitasPasien.CetakLabel",
                       .args = {"noRec", "view", "third"},
                       .selector = {.text = "cetak-LabelIdentitasPasien", .status = "Cetak Label Farmasi", .calls = {"p0 to p2"}},
                       .window = labelWindow("frmCetakLabelIdentitasPasien", "LabelIdentitasPasien"),
                       .output = doc::Output::Direct,
                       .design = "Cr_cetakLabelIdentitasPaisien",
                       .record = "noRec",
                       .query = {kIdentityLabelSql, {"noRec"}},
                       .withoutRows = Label::WithoutRows::PrintEmpty}),
        // The buyer's name and the sale's date of record stand where the patient's name and age do; a
        // sale has no identity or registration number.
        labelDocument({.function = "frmCetakLabelIdentitasPasienOB.CetakLabel",
                       .args = {"noRecSP", "view", "third"},
                       .selector = {.text = "cetak-LabelIdentitasPasienOB", .status = "Cetak Label Farmasi", .calls = {"p0 to p2"}},
                       .window = labelWindow("frmCetakLabelIdentitasPasienOB", "LabelIdentitasPasien"),
                       .design = "Cr_cetakLabelIdentitasPaisien",
                       .record = "noRecSP",
                       .query = {kSaleIdentityLabelSql, {"noRecSP"}},
                       .withoutRows = Label::WithoutRows::PrintEmpty,
                       .fields = {{"fldNama", "{ado.namapasien}"}, {"fldUmur", "{ado.tgllahir}"}, {"fldNoIdentitas", kNone},
                                  {"fldNoRegistrasi", kNone}}}),
    };
}

} // namespace tallyhost::pharmacy
