/*
 * Builds the print documents of a training plan: four letters and two evaluation forms.
 * documents() describes each one as a Form, and document() turns it into a doc::Document with its
 * selector, SQL and an after step. The SQL builders share plan columns, joins and the plan
 * condition, whose one question mark is bound to noPlanning. Once the rows are there, the after
 * step walks the form's texts and sets a design parameter for each, read from the first row or,
 * for an evaluation form without rows, from a fixed substitute. Dates travel from SQL as
 * DD-MM-YYYY text, and planDate() parses them back, so both sides must keep that format.
 */
#include "management/sdm/training.h"

#include "platform/apperror.h"
#include "platform/formats.h"
#include "printing/documenttexts.h"

namespace tallyhost::management::training {

namespace {

using doc::Document;
using doc::PrintCall;
using doc::WithoutRows;

// A plan prints while it is enabled. The flag is compared by its text, so the condition holds for a
// flag stored as a number (1) and as a boolean (true) alike.
constexpr auto kPlanCondition = R"sql(cast(sp.statusenabled as text) in ('1', 'true') and sp.noplanning = ?)sql";

// A plan's own columns as every letter selects them, its first and last day as day-first texts.
QString planColumns(bool planNameUpperCased)
{
    // The columns need strukplanning_t under the alias sp. The aliases are a contract with
    // textFor(), which reads namaplanning, tglsiklusawal and tglsiklusakhir by name; the
    // upper-cased variant therefore keeps the alias namaplanning and prints in capitals without
    // further code.
    return QStringLiteral(R"sql(sp.tglpengajuan,
       %1 as namaplanning,
       sp.deskripsiplanning as penyelenggara,
       sp.tempat,
       sp.keteranganlainnya,
       to_char(sp.tglsiklusawal, 'DD-MM-YYYY') as tglsiklusawal,
       to_char(sp.tglsiklusakhir, 'DD-MM-YYYY') as tglsiklusakhir)sql")
        .arg(planNameUpperCased ? QStringLiteral("upper(sp.namaplanning)") : QStringLiteral("sp.namaplanning"));
}

// An employee's position: the first of the employee's position mappings by key, so an employee mapped
// twice is still listed once.
QString positionOf(const QString &employee, const QString &alias)
{
    // The employee's table alias must already be joined before this text, because the lateral
    // subquery reads its id. The matching is done inside the subquery, hence "on true", and the
    // left join keeps an employee without a mapping, with a null position.
    return QStringLiteral("left join lateral (select m.objectjabatanfk from mappegawaijabatantounitkerja_m m "
                          "where m.objectpegawaifk = %1.id order by m.id limit 1) %2 on true")
        .arg(employee, alias);
}

// The participants of the plan, one row each, with their position, funding and (for the assignment
// letter) education.
QString participantsSql(bool withEducation)
{
    // withEducation also decides the case of the plan name, as it is handed on to planColumns():
    // the assignment letter gets the name in capitals, the invitation as stored. The education
    // column and its join are added or left out together, since the column refers to the alias pd
    // that the join introduces. The plan and detail joins are inner, so a plan without
    // participants gives no rows.
    return QStringLiteral(R"sql(
select %1,
       spd.pegawaifk,
       pg.nippns,
       pg.namalengkap,
       mp.objectjabatanfk,
       jb.namajabatan,
       spd.asalprodukfk,
       ap.asalproduk%2
from strukplanning_t sp
join strukplanningdetail_t spd on spd.noplanningfk = sp.norec
left join pegawai_m pg on pg.id = spd.pegawaifk
%3
left join jabatan_m jb on jb.id = mp.objectjabatanfk
left join asalproduk_m ap on ap.id = spd.asalprodukfk%4
where %5
order by spd.norec)sql")
        .arg(planColumns(withEducation), withEducation ? QStringLiteral(",\n       pd.pendidikan") : QString(),
             positionOf(QStringLiteral("pg"), QStringLiteral("mp")),
             withEducation ? QStringLiteral("\nleft join pendidikan_m pd on pd.id = pg.objectpendidikanterakhirfk") : QString(),
             QString::fromUtf8(kPlanCondition));
}

// The unit's head with the head's position, and the speaker.
QString headAndSpeakerColumns()
{
    // The aliases kp, jb and na come from headAndSpeakerJoins(), so a query that uses these
    // columns must include those joins too.
    return QStringLiteral(R"sql(kp.namalengkap as kepalainstalasi,
       jb.namajabatan as jabataninstalasi,
       kp.nippns as nipkpi,
       na.id as narasumberfk,
       na.namalengkap as narasumber)sql");
}

QString headAndSpeakerJoins()
{
    // The order matters: the room gives the head, the head's id feeds the position look-up, and
    // the position found there gives its name. All are left joins, so a plan without a room, head
    // or speaker still gives its row, with nulls in those columns.
    return QStringLiteral(R"sql(left join ruangan_m ru on ru.id = sp.objectruanganfk
left join pegawai_m kp on kp.id = ru.objectpegawaikepalafk
%1
left join jabatan_m jb on jb.id = mp.objectjabatanfk
left join narasumber_m na on na.id = sp.narasumberfk)sql")
        .arg(positionOf(QStringLiteral("kp"), QStringLiteral("mp")));
}

QString speakerRequestSql()
{
    // The alias ru in the select list is also introduced by headAndSpeakerJoins(), not by this
    // text.
    return QStringLiteral(R"sql(
select %1,
       sp.objectruanganfk,
       ru.objectpegawaikepalafk,
       %2
from strukplanning_t sp
%3
where %4
order by sp.norec)sql")
        .arg(planColumns(true), headAndSpeakerColumns(), headAndSpeakerJoins(), QString::fromUtf8(kPlanCondition));
}

// Every distinct row of the plan with its agenda entries; a plan without agenda gives one row.
QString documentationRequestSql()
{
    // With select distinct, PostgreSQL accepts only sort expressions that are in the select list,
    // so sa.norec, sad.tglpelatihan and sad.sesikegiatan must stay selected as long as the order
    // by names them.
    return QStringLiteral(R"sql(
select distinct %1,
       %2,
       sa.norec,
       sad.tglpelatihan,
       sad.sesikegiatan,
       sad.keterangan,
       sad.jpl
from strukplanning_t sp
left join strukagenda_t sa on sa.noplanningfk = sp.norec
left join strukagendadetail_t sad on sad.strukagendafk = sa.norec
%3
where %4
order by sad.tglpelatihan, sad.sesikegiatan, sa.norec)sql")
        .arg(planColumns(true), headAndSpeakerColumns(), headAndSpeakerJoins(), QString::fromUtf8(kPlanCondition));
}

// One row per score row of every evaluation of the plan, its scores as whole numbers. A plan whose
// speaker is missing keeps its evaluations.
QString evaluationSql(const QString &header, const QString &detail, const QString &detailKey, const QStringList &scores)
{
    // For the score persiapan the loop yields "cast(evnd.persiapan as integer) as persiapan":
    // arg() replaces both %1 markers, so the result column keeps its table name. The names go into
    // the SQL unquoted and unbound, so they must be fixed column names and not input.
    QStringList columns;
    for (const QString &score : scores)
        columns << QStringLiteral("cast(evnd.%1 as integer) as %1").arg(score);
    // The list of scores must not be empty, or the comma after evn.totalnilai would stand directly
    // before "from" and break the statement. The evaluation and its detail are inner joins: a plan
    // without evaluations, or an evaluation without score rows, contributes nothing, and the form
    // then prints with noRowText().
    return QStringLiteral(R"sql(
select sp.norec,
       to_char(evn.tglevaluasi, 'DD-MM-YYYY') as tglevaluasi,
       evn.materi,
       evn.narasumberfk,
       na.namalengkap,
       evn.saran,
       evn.totalnilai,
       %1
from strukplanning_t sp
left join narasumber_m na on na.id = sp.narasumberfk
join %2 evn on evn.noplanningfk = sp.norec
join %3 evnd on evnd.%4 = evn.norec
where %5
order by evn.norec, evnd.norec)sql")
        .arg(columns.join(QStringLiteral(",\n       ")), header, detail, detailKey, QString::fromUtf8(kPlanCondition));
}

// Each name must be a column of evaluasinarasumberdetail_t, the detail table this list is paired
// with in documents().
const QStringList kSpeakerScores = {
    QStringLiteral("penguasaanmateri"),      QStringLiteral("ketepatanwaktu"),
    QStringLiteral("sistematikapenyajian"),  QStringLiteral("penggunaanmetodedanalatbantu"),
    QStringLiteral("empati"),                QStringLiteral("penggunaanbahasa"),
    QStringLiteral("pemberianmotivasi"),     QStringLiteral("isimateri"),
    QStringLiteral("penyajianmateri"),       QStringLiteral("dapatditerapkanklinik"),
    QStringLiteral("kesempatantanyajawab"),  QStringLiteral("kerjasamaantartimpengajar"),
    QStringLiteral("penampilanfasilitator"), QStringLiteral("pencapaiantujuanpembelajaran"),
};
// These are columns of evaluasipenyelenggaradetail_t; dapatditerapkanklinik occurs in both lists,
// but each query reads it from its own detail table.
const QStringList kOrganiserScores = {
    QStringLiteral("efektivitaspenyelenggaraan"), QStringLiteral("persiapan"),
    QStringLiteral("dapatditerapkanklinik"),      QStringLiteral("hubunganpeserta"),
    QStringLiteral("hubunganantarpeserta"),       QStringLiteral("kebersihan"),
    QStringLiteral("kebersihantoilet"),
};

// ---- The texts a document sets from its first row -------------------------------------------------

// The texts, each a design parameter of that name.
enum class Text {
    LetterDate,      // {?TanggalSurat}
    Period,          // {?Periode}
    PlanName,        // {?NamaPlanning}
    EndDate,         // {?TanggalAkhir}
    DayAndStartDate, // {?HariTanggalMulai}
    WeekdayWithComma,// {?HariMulai}
    TrainingDate,    // {?TanggalPelatihan}
    EvaluationDate,  // {?TanggalEvaluasi}
    TotalScore,      // {?TotalNilai}
    Suggestion,      // {?Saran}
    SpeakerName,     // {?NamaNarasumber}
    Material,        // {?Materi}
};

// A new enumerator needs a case here and in textFor(). Without one here the parameter name comes
// out empty, and no design parameter would get the text.
QString parameterOf(Text text)
{
    switch (text) {
    case Text::LetterDate: return QStringLiteral("TanggalSurat");
    case Text::Period: return QStringLiteral("Periode");
    case Text::PlanName: return QStringLiteral("NamaPlanning");
    case Text::EndDate: return QStringLiteral("TanggalAkhir");
    case Text::DayAndStartDate: return QStringLiteral("HariTanggalMulai");
    case Text::WeekdayWithComma: return QStringLiteral("HariMulai");
    case Text::TrainingDate: return QStringLiteral("TanggalPelatihan");
    case Text::EvaluationDate: return QStringLiteral("TanggalEvaluasi");
    case Text::TotalScore: return QStringLiteral("TotalNilai");
    case Text::Suggestion: return QStringLiteral("Saran");
    case Text::SpeakerName: return QStringLiteral("NamaNarasumber");
    case Text::Material: return QStringLiteral("Materi");
    }
    return QString();
}

// A day of the plan the letter needs: a plan without it cannot say when its training is.
QDate requiredPlanDate(const PrintCall &c, const QString &column, const char *what)
{
    // The column must hold the DD-MM-YYYY text from planColumns(). A null and a text that does not
    // parse both end in the error below, so no letter is filled with a blank training date.
    const QDate date = planDate(c.first(column));
    if (!date.isValid())
        throw AppError(AppError::TypeMismatch, QStringLiteral("the training plan has no %1").arg(QLatin1String(what)));
    return date;
}

// A column's text; a null prints empty.
QString textOf(const PrintCall &c, const QString &column)
{
    const QVariant value = c.first(column);
    return value.isNull() ? QString() : value.toString();
}

QString scoreText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    // A total that reads as a number is written in plain form; one that does not is printed as it
    // came rather than dropped.
    const std::optional<double> number = printing::texts::fieldNumber(value);
    return number ? printing::texts::plainNumber(*number) : value.toString();
}

// Without a row the speaker's form still prints, with a dash for its speaker and suggestion and a
// zero score; the organiser's form leaves its texts empty.
QString noRowText(Text text, bool speakerForm)
{
    if (!speakerForm)
        return QString();
    switch (text) {
    case Text::SpeakerName:
    case Text::Suggestion: return QStringLiteral("-");
    case Text::TotalScore: return QStringLiteral("0");
    // The speaker form's evaluation date ends here: without a row there is no date to show.
    default: return QString();
    }
}

// A form may list a text only if its query selects the column read here. Period, for example,
// needs both plan days, which evaluationSql() does not select, while Material needs materi, which
// the letters do not select.
QString textFor(Text text, const PrintCall &c)
{
    switch (text) {
    // The date of a letter is the day it is printed, so a reprint on a later day carries a later
    // date.
    case Text::LetterDate: return letterDate(QDate::currentDate());
    case Text::Period:
        return period(requiredPlanDate(c, QStringLiteral("tglsiklusawal"), "first day"),
                      requiredPlanDate(c, QStringLiteral("tglsiklusakhir"), "last day"));
    case Text::PlanName: return textOf(c, QStringLiteral("namaplanning"));
    case Text::EndDate: return letterDate(requiredPlanDate(c, QStringLiteral("tglsiklusakhir"), "last day"));
    case Text::DayAndStartDate: return dayAndDate(requiredPlanDate(c, QStringLiteral("tglsiklusawal"), "first day"));
    case Text::WeekdayWithComma: return weekdayWithComma(requiredPlanDate(c, QStringLiteral("tglsiklusawal"), "first day"));
    case Text::TrainingDate: return letterDate(requiredPlanDate(c, QStringLiteral("tglsiklusawal"), "first day"));
    // Unlike the plan days, an evaluation date may be missing: planDate() then gives an invalid
    // date and dayAndDate() an empty text, and the form still prints.
    case Text::EvaluationDate: return dayAndDate(planDate(c.first(QStringLiteral("tglevaluasi"))));
    case Text::TotalScore: return scoreText(c.first(QStringLiteral("totalnilai")));
    case Text::Suggestion: return textOf(c, QStringLiteral("saran"));
    case Text::SpeakerName: {
        // The speaker is left joined, so the name can be null; null and empty both become the dash
        // that noRowText() gives.
        const QString name = textOf(c, QStringLiteral("namalengkap"));
        return name.isEmpty() ? QStringLiteral("-") : name;
    }
    case Text::Material: return textOf(c, QStringLiteral("materi"));
    }
    return QString();
}

// One training document: its window and design, its selector, its query and the texts it sets.
struct Form {
    // The fields are filled by position in documents(), so their order must not change without
    // changing those lists. The window name also forms the function name: frmSuratTugas becomes
    // frmSuratTugas.Cetak.
    const char *window;
    const char *design;
    const char *selector;
    QString sql;
    QList<Text> texts;
    // Set for a form that may print without rows; it selects both the withoutRows rule and the use
    // of noRowText().
    bool evaluation = false;
    // Has an effect only together with evaluation, and only when there are no rows.
    bool speakerForm = false;
    QString caption = QStringLiteral("Wardhaven");
};

Document document(const Form &f)
{
    // Copies for the lambda below to own: it runs long after the Form, a temporary in documents(),
    // is gone, so capturing f by reference would dangle.
    const QList<Text> texts = f.texts;
    const bool evaluation = f.evaluation, speakerForm = f.speakerForm;
    return {.function = QString::fromUtf8(f.window) + QStringLiteral(".Cetak"),
            .args = {"view", "noPlanning"},
            .selectors = {{.text = QString::fromUtf8(f.selector), .status = "Sedang Dicetak!!", .by = "ri@lumen", .calls = {"p0, p1"}}},
            .window = {.name = QString::fromUtf8(f.window), .printerKey = QStringLiteral("PasienDaftar"), .caption = f.caption},
            .design = QString::fromUtf8(f.design),
            .query = {f.sql, {"noPlanning"}},
            // A letter needs its plan; an evaluation form prints empty without one.
            .withoutRows = evaluation ? WithoutRows{} : WithoutRows{WithoutRows::Fail, QStringLiteral("no enabled training plan of this number has rows")},
            .after = [texts, evaluation, speakerForm](PrintCall &c) {
                // The row check comes first because textFor() reads the first row. For a letter
                // the check is skipped, so a missing plan day raises the error of
                // requiredPlanDate().
                for (Text text : texts)
                    c.setParam(parameterOf(text), evaluation && c.rows().isEmpty() ? noRowText(text, speakerForm) : textFor(text, c));
            }};
}

} // namespace

QString letterDate(const QDate &date)
{
    // An invalid date has no month to name, so it must return before formats::monthName() is
    // asked.
    if (!date.isValid())
        return QString();
    return date.toString(QStringLiteral("dd ")) + formats::monthName(date) + date.toString(QStringLiteral(" yyyy"));
}

// Both dates must be valid, as nothing is checked here; textFor() ensures it through
// requiredPlanDate(). A plan from 3 to 5 March joins the days 03 and 05 with "s.d." before month
// and year, and a one-day plan on 5 March shows 05 once.
QString period(const QDate &first, const QDate &last)
{
    const QString firstDay = first.toString(QStringLiteral("dd "));
    const QString lastDay = last.toString(QStringLiteral("dd "));
    const QString monthAndYear = formats::monthName(first) + first.toString(QStringLiteral(" yyyy"));
    if (firstDay == lastDay)
        return firstDay + monthAndYear;
    return firstDay + QStringLiteral(" s.d. ") + lastDay + monthAndYear;
}

QString dayAndDate(const QDate &date)
{
    // The check covers the whole text, as letterDate() alone would come back empty and leave a day
    // name and comma in front of nothing.
    return date.isValid() ? formats::dayName(date) + QStringLiteral(", ") + letterDate(date) : QString();
}

QString weekdayWithComma(const QDate &date)
{
    return date.isValid() ? formats::dayName(date) + QLatin1Char(',') : QString();
}

QDate planDate(const QVariant &value)
{
    // Only day-first text parses: "05-03-2025" is 5 March 2025, while "2025-03-05" gives an
    // invalid date. A query must therefore deliver its dates through to_char and not as raw date
    // columns.
    return value.isNull() ? QDate() : QDate::fromString(value.toString().trimmed(), QStringLiteral("dd-MM-yyyy"));
}

// Reads the score lists above, which are initialised at program start, so it must not be called
// from the static initialiser of another source file. frmSdm::module() calls it on first use.
QList<doc::Document> documents()
{
    using T = Text;
    // In the evaluation entries the first flag is evaluation and the second speakerForm; the
    // organiser's form passes false for the second, so its texts stay empty without rows.
    return {
        document({"frmUndanganPesertaPelatihan", "crSuratUndanganPelatihan", "cetak-undangan-pelatihan", participantsSql(false),
                  {T::LetterDate, T::WeekdayWithComma, T::TrainingDate}}),
        document({"frmEvaluasiNarasumber", "crEvaluasiNarasumber", "cetak-evaluasi-narasumber",
                  evaluationSql(QStringLiteral("evaluasinarasumber_t"), QStringLiteral("evaluasinarasumberdetail_t"),
                                QStringLiteral("evaluasinarasumberfk"), kSpeakerScores),
                  {T::EvaluationDate, T::TotalScore, T::Suggestion, T::SpeakerName}, true, true}),
        document({"frmSuratTugas", "crSuratTugas", "cetak-surat-tugas", participantsSql(true), {T::LetterDate, T::Period, T::PlanName}}),
        document({"frmSuratPermohonanNarasumber", "crSuratPermohonanNarasumber", "cetak-permohonan-narasumber", speakerRequestSql(),
                  {T::LetterDate, T::Period, T::EndDate, T::PlanName}}),
        document({"frmSurafrmSuratPermohonanDokumentasitPermohonanNarasumber", "crSuratPermohonanDokumentasi", "cetak-permohonan-mc",
                  documentationRequestSql(), {T::DayAndStartDate, T::Period}}),
        document({"frmEvaluasiPenyelenggara", "crEvaluasiPenyelenggara", "cetak-evaluasi-penyelenggara",
                  evaluationSql(QStringLiteral("evaluasipenyelenggara_t"), QStringLiteral("evaluasipenyelenggaradetail_t"),
                                QStringLiteral("evaluasipenyelenggarafk"), kOrganiserScores),
                  {T::EvaluationDate, T::TotalScore, T::Material}, true, false, QStringLiteral("Velmora")}),
    };
}

} // namespace tallyhost::management::training
