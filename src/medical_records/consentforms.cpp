/*
 * Builds the print job for one of ten patient forms that share a letterhead and patient fields.
 * document() finds the window in a constant table, copies that row's settings into a doc::Document
 * and appends the steps its flags ask for: letterhead, patient fields, then the refusal texts or
 * the name and age, then the print time. The steps are small closures that do their work later, on
 * the doc::PrintCall they are handed, so ages and clock times are worked out when a step runs.
 * Object and column names must agree between the SQL, the steps and the design.
 */
#include "medical_records/consentforms.h"

#include "core/koneksi.h"
#include "core/mdterbilang.h"
#include "medical_records/formprint.h"
#include "platform/report/report.h"
#include "platform/report/textformat.h"
#include "printing/documenttexts.h"

#include <QDateTime>

#include <array>

namespace tallyhost::medical_records::consentforms {

namespace {

// The patient by medical-record number, as the members read it: with the name and sex letter in one
// text (the members without that text read the same row, the belongings letter its first row only),
// or with the patient's first address by key.
enum class Query { Patient, FirstPatient, WithAddress };

// Sex 1 reads 'L'; any other value, null included, falls to 'P'. The raw birth date stays beside
// its text form because ageText() calculates from it. The text ends with a line break and no
// limit, so queryText() can append one.
constexpr auto kPatientSql = R"sql(
select ps.nocm, ps.namapasien, to_char(ps.tgllahir, 'DD-MM-YYYY') as tgllahir,
       case when ps.objectjeniskelaminfk = 1 then 'L' else 'P' end as jk,
       concat(ps.namapasien, ' ( ', case when ps.objectjeniskelaminfk = 1 then 'L' else 'P' end, ' )') as namapasienjk,
       ps.tgllahir as tanggallahir
from pasien_m ps
where ps.statusenabled = true and ps.nocm = ?
order by ps.id
)sql";

// The left join keeps a patient without an address, whose three address columns are then null; the
// inner limit keeps several addresses from multiplying the patient row. There is no namapasienjk
// column here, so nameSexAndAge() cannot run on this query.
constexpr auto kWithAddressSql = R"sql(
select ps.nocm, ps.namapasien, to_char(ps.tgllahir, 'DD - MM - YYYY') as tgllahir,
       case when ps.objectjeniskelaminfk = 1 then 'L' else 'P' end as jk,
       al.alamatlengkap, al.kecamatan, al.kotakabupaten,
       ps.tgllahir as tanggallahir
from pasien_m ps
left join lateral (select a.alamatlengkap, a.kecamatan, a.kotakabupaten
                   from alamat_m a
                   where a.nocmfk = ps.id
                   order by a.id
                   limit 1) al on true
where ps.statusenabled = true and ps.nocm = ?
order by ps.id
limit 1
)sql";

// What a member adds to the letterhead's first five texts and the four patient fields.
enum class City { None, CommaBlank, Comma };
// OneText puts date and hour into txtWaktuCetak, DateAndHour into txtTanggalCetak and txtJamCetak,
// so the choice must fit the text objects the design has.
enum class PrintTime { None, OneText, DateAndHour };

struct Member {
    const char *window;
    const char *design;
    Query query;
    const char *printerKey;
    City city;
    bool age;          // the age text (and, but for the refusal, the name-and-sex field)
    // None for the refusal as well, since refusalTexts() writes the print time itself.
    PrintTime time;
    // Takes precedence over age in document(): the refusal's row sets both and gets refusalTexts()
    // in place of nameSexAndAge().
    bool refusal;      // the officer and the statement's own four texts
};

// The size must equal the number of rows: more rows do not compile, fewer leave zeroed entries
// that member() would still walk over.
constexpr std::array<Member, 10> kMembers{{
    {"frmCetakTindakanFiksasi", "crERMTindakanFiksasi", Query::Patient, "EMR-TidakanFiksasi", City::CommaBlank, false, PrintTime::OneText, false},
    {"frmCetakTindakanInjeksi", "crERMTindakanInjeksi", Query::Patient, "EMR-TidakanInjeksi", City::CommaBlank, false, PrintTime::OneText, false},
    {"frmCetakTindakanECT", "crERMTindakanECT", Query::Patient, "EMR-TidakanECT", City::CommaBlank, true, PrintTime::OneText, false},
    {"frmCetakSuratPernyataanPenolakan", "crSuratPernyataanPenolakan", Query::WithAddress, "EMR-SuratPernyataanPenolakan", City::CommaBlank, true, PrintTime::None, true},
    {"frmCetakPemberianInformasi", "crSuratPemberianInformasi", Query::Patient, "EMR-PemberianInformasi", City::None, false, PrintTime::None, false},
    {"frmCetakSuratBarangMilikPasien", "crSuratBarangMilikPasien", Query::FirstPatient, "EMR-SuratBarangMilikPasien", City::None, false, PrintTime::DateAndHour, false},
    {"frmCetakTindakanAnastesiUmum", "crERMTindakanAnastersiUmum", Query::Patient, "EMR-TidakanAnastesiUmum", City::Comma, true, PrintTime::None, false},
    {"frmCetakKebutuhanRencanaPulang", "crSuratKebutuhanRencanaPulang", Query::Patient, "EMR-KebutuhanRencanaPulang", City::None, false, PrintTime::None, false},
    {"frmCetakTindakanInfus", "crERMTindakanInfus", Query::Patient, "EMR-TidakanInfus", City::None, false, PrintTime::None, false},
    {"frmCetakTindakanKateter", "crERMTindakanKateter", Query::Patient, "EMR-TidakanKateter", City::None, false, PrintTime::None, false},
}};

// Exact, case-sensitive match on the window name. The pointer leads into the constant table, so it
// stays valid for the life of the program.
const Member *member(const QString &window)
{
    for (const Member &m : kMembers)
        if (window == QLatin1String(m.window))
            return &m;
    return nullptr;
}

QString queryText(Query query)
{
    switch (query) {
    case Query::Patient:
        return QString::fromUtf8(kPatientSql);
    case Query::FirstPatient:
        // The shared text ends after "order by ps.id", so the row kept is the one with the lowest
        // id.
        return QString::fromUtf8(kPatientSql) + QStringLiteral("limit 1\n");
    case Query::WithAddress:
        return QString::fromUtf8(kWithAddressSql);
    }
    return QString();
}

// Years, months and days up to the database's current date; "-" without a birth date.
QString ageText(const doc::PrintCall &c)
{
    const QVariant born = c.first(QStringLiteral("tanggallahir"));
    if (born.isNull())
        return QStringLiteral("-");
    // Both dates go in as year/month/day text. Today comes from the database here, while
    // printDate() and printHour() read this machine's clock.
    return mdTerbilang::HitungUmurHari(born.toDate().toString(QStringLiteral("yyyy/MM/dd")),
                                       printing::texts::databaseToday().toString(QStringLiteral("yyyy/MM/dd")));
}

// "19 Desember 2026": the date of printing with the month's Indonesian name.
QString printDate()
{
    return report::textformat::date(QDate::currentDate(), QStringLiteral("dd MMMM yyyy"));
}

QString printHour()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm"));
}

// ---- the steps the members share ----------------------------------------------------------------

doc::Step letterheadStep(City city)
{
    switch (city) {
    case City::CommaBlank:
        return {QStringLiteral("letterhead with the city and \", \""), [](doc::PrintCall &c) { setLetterhead(c.report(), true); }};
    case City::Comma:
        return {QStringLiteral("letterhead with the city and \",\""), [](doc::PrintCall &c) {
                    setLetterhead(c.report(), false);
                    // With ProfileKota "Bandung" the text reads "Bandung,": the comma without the
                    // blank that the other city variant carries.
                    c.report().setText(QStringLiteral("txtKotaRS"), Koneksi::profile().ProfileKota + QStringLiteral(","));
                }};
    case City::None:
        break;
    }
    return {QStringLiteral("letterhead"), [](doc::PrintCall &c) { setLetterhead(c.report(), false); }};
}

// Built once and returned by reference; the closure captures nothing, so all documents can use the
// same step.
const doc::Step &patientFields()
{
    static const doc::Step step{QStringLiteral("patient fields"), [](doc::PrintCall &c) {
        // Column nocm binds object fldnocm to {Ado.nocm}. Both queries select these four columns;
        // a new query has to do so too.
        for (const char *column : {"nocm", "namapasien", "jk", "tgllahir"})
            c.report().setDataSource(QStringLiteral("fld") + QLatin1String(column), QStringLiteral("{Ado.%1}").arg(QLatin1String(column)));
    }};
    return step;
}

// Needs the namapasienjk column, so a table row with age set and refusal unset must use one of the
// two queries built on kPatientSql.
const doc::Step &nameSexAndAge()
{
    static const doc::Step step{QStringLiteral("name with sex, and age"), [](doc::PrintCall &c) {
        c.report().setDataSource(QStringLiteral("fldnamapasienjk"), QStringLiteral("{Ado.namapasienjk}"));
        c.report().setText(QStringLiteral("txtUmur"), ageText(c));
    }};
    return step;
}

const doc::Step &printTimeOneText()
{
    static const doc::Step step{QStringLiteral("print time"), [](doc::PrintCall &c) {
        // Reads like "19 Desember 2026 Jam 09:05".
        c.report().setText(QStringLiteral("txtWaktuCetak"), printDate() + QStringLiteral(" Jam ") + printHour());
    }};
    return step;
}

const doc::Step &printDateAndHour()
{
    static const doc::Step step{QStringLiteral("print date and hour"), [](doc::PrintCall &c) {
        c.report().setText(QStringLiteral("txtTanggalCetak"), printDate());
        c.report().setText(QStringLiteral("txtJamCetak"), QStringLiteral(" Jam : ") + printHour());
    }};
    return step;
}

// The statement of refusal: the officer, and the patient's name, birth date with age and address as
// texts of their own (null parts read empty).
const doc::Step &refusalTexts()
{
    static const doc::Step step{QStringLiteral("refusal texts"), [](doc::PrintCall &c) {
        auto text = [&](const char *column) { return c.first(QLatin1String(column)).toString(); };
        report::Report &r = c.report();
        r.setText(QStringLiteral("txtPetugas"), QStringLiteral("Petugas ") + Koneksi::profile().ProfileNamaExternal);
        r.setText(QStringLiteral("txtNamaNoRM"), text("namapasien") + QStringLiteral(" No. RM ") + text("nocm"));
        // The birth date carries blanks here, as in "05 - 03 - 1980", because the address query
        // formats it so.
        r.setText(QStringLiteral("txtLahirUmur"), text("tgllahir") + QStringLiteral("   /  ") + ageText(c));
        // A patient without an address still gets the labels: three empty parts give "  ,Kec.   ,
        // ".
        r.setText(QStringLiteral("txtAlamatPasien"), text("alamatlengkap") + QStringLiteral("  ,Kec. ") + text("kecamatan")
                                                         + QStringLiteral("  , ") + text("kotakabupaten"));
        r.setText(QStringLiteral("txtWaktuCetak"), printDate() + QStringLiteral(" Jam : ") + printHour());
    }};
    return step;
}

} // namespace

// An unknown window gives nullopt before anything is built. The selectors are taken by value and
// moved into the document.
std::optional<doc::Document> document(const QString &window, QList<doc::Selector> selectors)
{
    const Member *m = member(window);
    if (!m)
        return std::nullopt;
    doc::Document d;
    d.function = window + QStringLiteral(".Cetak");
    d.args = {"nocm", "view"};
    d.selectors = std::move(selectors);
    d.window = {.name = window, .printerKey = QString::fromLatin1(m->printerKey)};
    d.design = QString::fromLatin1(m->design);
    // The argument nocm fills the query's single placeholder, so the name here must be one of
    // those in args.
    d.query = {queryText(m->query), {"nocm"}};
    // No form without its patient: an empty sheet would look like a signed one.
    d.withoutRows = {doc::WithoutRows::Fail, QStringLiteral("%1: no enabled patient of this number").arg(window)};
    d.steps = {letterheadStep(m->city), patientFields()};
    if (m->refusal)
        d.steps << refusalTexts();
    else if (m->age)
        d.steps << nameSexAndAge();
    if (m->time == PrintTime::OneText)
        d.steps << printTimeOneText();
    else if (m->time == PrintTime::DateAndHour)
        d.steps << printDateAndHour();
    return d;
}

} // namespace tallyhost::medical_records::consentforms
