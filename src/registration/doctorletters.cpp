// The letters a doctor fills in the web application: the doctor's letter (the complaint ticked, the
// examination's result) and the sick-leave letter (the days of rest in figures and in words). Both
// read one letter row with its patient, first address and doctor; the ticks and the letter number
// are the designs' own formulas.
#include "registration/deskdocuments.h"

#include "core/mdterbilang.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

namespace {

// The letter's columns of each kind and the joins both share; a doctor without a staff number prints
// "NIP. " alone, a patient without an occupation an empty one.
constexpr auto kLetterSql = R"sql(
    select sk.nosurat, sk.norec, ps.nocm, pd.noregistrasi, ps.namapasien, to_char(ps.tgllahir, 'DD-MM-YYYY') as tgllahir,
           {columns}, jk.jeniskelamin, alm.alamatlengkap, pg.namalengkap, 'NIP. ' || coalesce(pg.nippns, '') as nip,
           coalesce(pk.pekerjaan, '') as pekerjaan
    from suratketerangan_t sk
    join pasiendaftar_t pd on pd.norec = sk.pasiendaftarfk
    join pasien_m ps on ps.id = pd.nocmfk
    {first address of ps, inner}
    join pegawai_m pg on pg.id = sk.dokterfk
    join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    left join pekerjaan_m pk on pk.id = ps.objectpekerjaanfk
    where sk.norec = ?
)sql";

constexpr auto kComplaintColumns = "sk.idkeluhan, sk.keluhan, sk.keluhanlainnya, sk.hasilpemeriksaan";
constexpr auto kRestColumns = "ps.tempatlahir, sk.lamaistrahat, to_char(sk.tglawal, 'DD-MM-YYYY') as tglawal, "
                              "to_char(sk.tglakhir, 'DD-MM-YYYY') as tglakhir";

QString letterSql(const char *columns)
{
    return withFirstAddress(QString::fromUtf8(kLetterSql).replace(u"{columns}"_s, QString::fromUtf8(columns)));
}

// The days of rest in words beside the figures, as the section holding both is formatted: "( tiga )
// Hari". A figure that holds no number raises the words' own box, once for the whole print.
doc::Step restInWords()
{
    return doc::sectionHandler(u"days of rest in words"_s, u"Section10"_s, [](report::SectionFormat &f) {
        const QString days = f.fieldValue(u"txtLamaIstirahat"_s).toString();
        f.setText(u"txtLamaIstirahatTerbilang"_s, u"( "_s + mdTerbilang::TerbilangAngka(days, QString()) + u" ) Hari"_s);
    });
}

// Both letters print from the same window: the preview preselects the printer its user chose last,
// which the window never writes; "Cetak" asks for a printer first.
const printing::WindowSpec kLetterWindow{.name = u"frmSuratDokter"_s,
                                         .printerKey = u"SuratKeteranganDokter"_s,
                                         .guardedButtons = true,
                                         .perUserPrinter = true};

doc::Document letter(const char *function, const char *selector, const char *design, const char *columns,
                     QList<doc::Step> steps = {})
{
    return {.function = QString::fromUtf8(function),
            .args = {"norec", "p2", "view"},
            .selectors = {deskSelector(selector, "ri@lumen", "p1 to p3")},
            .window = kLetterWindow,
            .design = QString::fromUtf8(design),
            .query = {letterSql(columns), {"norec"}},
            .steps = std::move(steps),
            .withoutRows = {doc::WithoutRows::Fail, u"no letter has that key"_s}};
}

} // namespace

QList<doc::Document> doctorLetters()
{
    return {
        letter("frmSuratDokter.CetakSuratDokter", "cetak-suratketerangandokter", "crCetakSuratDokter", kComplaintColumns),
        // The sick-leave letter prints on the doctor's letter's printer too.
        letter("frmSuratDokter.CetakSuratKeteranganSakit", "cetak-suratketerangansakit", "crCetakSuratIjinSakit",
               kRestColumns, {restInWords()}),
    };
}

} // namespace tallyhost::registration
