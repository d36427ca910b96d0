// The patient-safety reports: the daily and yearly censuses of incidents by type, the list of the
// incidents of a period, and one incident report on the quality committee's form.
#include "bridge/pmkp/documents.h"

#include "platform/formats.h"
#include "printing/dispatcher.h"
#include "printing/periodbounds.h"

#include <QDateTime>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::bridge {

namespace {

using namespace doc;

// ---- Periods from the request ---------------------------------------------------------------

// A date the web application sends: a day ("2024-05-10", "10-05-2024", "10/05/2024"), or a day and a
// time ("2024-05-10 08:30", "2024-05-10T08:30:00").
struct Moment {
    QDateTime at;
    bool dayOnly = true;
};

std::optional<Moment> momentOf(const QString &text, const char *what)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const char *form : {"yyyy-MM-dd", "dd-MM-yyyy", "dd/MM/yyyy"}) {
        const QDate day = QDate::fromString(t, QLatin1String(form));
        if (day.isValid())
            return Moment{QDateTime(day, QTime(0, 0)), true};
    }
    for (const char *form : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm",
                             "dd-MM-yyyy HH:mm:ss", "dd-MM-yyyy HH:mm", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm"}) {
        const QDateTime at = QDateTime::fromString(t, QLatin1String(form));
        if (at.isValid())
            return Moment{at, false};
    }
    throw dispatch::PlainError(AppError::TypeMismatch, u"the %1 is no date"_s.arg(QLatin1String(what)));
}

QVariant nullText()
{
    return QVariant(QMetaType::fromType<QString>());
}

QVariant timestamp(const QDateTime &at)
{
    return at.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

// The room of the request: empty for every room, else a room's id.
QVariant roomOf(const PrintCall &call)
{
    const QString room = call.arg(u"idRuangan"_s).trimmed();
    if (room.isEmpty())
        return nullText();
    static const QRegularExpression id(u"^[0-9]{1,9}$"_s);
    if (!id.match(room).hasMatch())
        throw dispatch::PlainError(AppError::TypeMismatch, u"the room id is no number"_s);
    return room;
}

// ---- Counted incidents ----------------------------------------------------------------------

// An incident counts once when it has been investigated (one worksheet or more), its registration,
// patient, type and kind known, and it falls in the period [from, to) and in the room when one is
// named. A period without ends counts nothing.
constexpr auto kCountedSql = R"sql(
    with counted as (
        select l.insidenkeselamatanfk, l.tglinsiden
        from laporaninsideninternal_t l
        join pasiendaftar_t pd on pd.norec = l.noregistrasifk
        join pasien_m ps on ps.id = pd.nocmfk
        join insidenkeselamatan_m t on t.id = l.insidenkeselamatanfk
        join jeniskeselamatan_m k on k.id = t.jeniskesalamatanfk
        where exists (select 1 from lembarkerjainvestigasi_t w where w.laporaninsidenfk = l.norec)
          and l.tglinsiden >= cast(? as timestamp) and l.tglinsiden < cast(? as timestamp)
          and (cast(? as integer) is null or pd.objectruanganlastfk = cast(? as integer))
    )
    select k.nourut || '. ' || k.jeniskeselamatan as jenis, t.jeniskesalamatanfk, k.jeniskeselamatan,
           t.id as insidenkeselamatanfk, t.namakeselamatan,
           %1,
           t.nourut
    from insidenkeselamatan_m t
    join jeniskeselamatan_m k on k.id = t.jeniskesalamatanfk
    left join counted c on c.insidenkeselamatanfk = t.id and t.namakeselamatan is not null
    group by k.nourut, k.jeniskeselamatan, t.jeniskesalamatanfk, t.id, t.namakeselamatan, t.nourut
    order by jenis, t.nourut, t.id
)sql";

// Every incident type with its count per day of the month (i .. xxxi) or per month (jan .. des).
QString censusSql(const char *part, const QStringList &columns)
{
    QStringList counts;
    for (qsizetype n = 0; n < columns.size(); ++n)
        counts << u"count(c.tglinsiden) filter (where extract(%1 from c.tglinsiden) = %2) as %3"_s
                      .arg(QLatin1String(part))
                      .arg(n + 1)
                      .arg(columns.at(n));
    return QString::fromUtf8(kCountedSql).arg(counts.join(u",\n           "_s));
}

const QStringList kDays{u"i"_s,     u"ii"_s,    u"iii"_s,  u"iv"_s,   u"v"_s,     u"vi"_s,    u"vii"_s,   u"viii"_s,
                        u"ix"_s,    u"x"_s,     u"xi"_s,   u"xii"_s,  u"xiii"_s,  u"xiv"_s,   u"xv"_s,    u"xvi"_s,
                        u"xvii"_s,  u"xviii"_s, u"xix"_s,  u"xx"_s,   u"xxi"_s,   u"xxii"_s,  u"xxiii"_s, u"xxiv"_s,
                        u"xxv"_s,   u"xxvi"_s,  u"xxvii"_s, u"xxviii"_s, u"xxix"_s, u"xxx"_s,  u"xxxi"_s};
const QStringList kMonths{u"jan"_s, u"feb"_s, u"mar"_s, u"apr"_s, u"mei"_s, u"jun"_s,
                          u"jul"_s, u"ags"_s, u"sep"_s, u"okt"_s, u"nov"_s, u"des"_s};

enum class Span { Month, Year };

// The census of the start date's month or year (of that year only), when both dates are given; the
// title names the month or the year. The end date only has to be given.
Hook census(Span span)
{
    return [span](PrintCall &call) {
        const std::optional<Moment> start = momentOf(call.arg(u"tglAwal"_s), "start date");
        const bool counts = start && !call.arg(u"tglAkhir"_s).trimmed().isEmpty();
        QVariant from = nullText(), to = nullText();
        QString title = span == Span::Month ? u"BULAN"_s : u"TAHUN"_s;
        if (start) {
            const QDate day = start->at.date();
            const QDate first = span == Span::Month ? QDate(day.year(), day.month(), 1) : QDate(day.year(), 1, 1);
            if (counts) {
                from = timestamp(QDateTime(first, QTime(0, 0)));
                to = timestamp(QDateTime(span == Span::Month ? first.addMonths(1) : first.addYears(1), QTime(0, 0)));
            }
            title += span == Span::Month ? u" %1 %2"_s.arg(formats::monthName(day.month())).arg(day.year())
                                         : u" %1"_s.arg(day.year());
        }
        call.setParam(u"judul"_s, title);
        const QVariant room = roomOf(call);
        call.setQuery({span == Span::Month ? censusSql("day", kDays) : censusSql("month", kMonths),
                       {Bind::value(from), Bind::value(to), Bind::value(room), Bind::value(room)}});
    };
}

// One row per investigated incident of the period (every one without a period) and room: the
// patient, where and when, what happened, a 1 in the column of its kind and the regradings of its
// worksheets.
constexpr auto kListSql = R"sql(
    select ps.namapasien || coalesce(' (' || ps.nocm || ')', '') as namapasien, pd.noregistrasi,
           coalesce(ru.namaruangan, '') as namaruangan, to_char(l.tglinsiden, 'DD-MM-YYYY') as tglinsiden, l.insiden,
           case when k.id = 1 then 1 else 0 end as sentinel, case when k.id = 2 then 1 else 0 end as ktd,
           case when k.id = 3 then 1 else 0 end as ktc, case when k.id = 4 then 1 else 0 end as knc,
           case when k.id = 5 then 1 else 0 end as kpc,
           (select string_agg(distinct w.regrading, ', ' order by w.regrading) from lembarkerjainvestigasi_t w
            where w.laporaninsidenfk = l.norec) as regrading,
           (array['Januari', 'Februari', 'Maret', 'April', 'Mei', 'Juni', 'Juli', 'Agustus', 'September',
                  'Oktober', 'November', 'Desember'])[extract(month from l.tglinsiden)::int]
               || ' ' || to_char(l.tglinsiden, 'YYYY') as bulan
    from laporaninsideninternal_t l
    join pasiendaftar_t pd on pd.norec = l.noregistrasifk
    join pasien_m ps on ps.id = pd.nocmfk
    join insidenkeselamatan_m t on t.id = l.insidenkeselamatanfk
    join jeniskeselamatan_m k on k.id = t.jeniskesalamatanfk
    left join ruangan_m ru on ru.id = pd.objectruanganlastfk
    where exists (select 1 from lembarkerjainvestigasi_t w where w.laporaninsidenfk = l.norec)
      and (cast(? as timestamp) is null or (l.tglinsiden >= cast(? as timestamp) and l.tglinsiden < cast(? as timestamp)))
      and (cast(? as integer) is null or pd.objectruanganlastfk = cast(? as integer))
    order by l.tglinsiden, l.norec
)sql";

// Both ends included: an end without a time covers its whole day, one with a time its whole minute.
void incidentList(PrintCall &call)
{
    const std::optional<Moment> start = momentOf(call.arg(u"tglAwal"_s), "start date");
    const std::optional<Moment> end = momentOf(call.arg(u"tglAkhir"_s), "end date");
    QVariant from = nullText(), to = nullText();
    if (start && end) {
        const QVariantList bounds = printing::PeriodBounds::fromRequest(call.arg(u"tglAwal"_s), call.arg(u"tglAkhir"_s)).values();
        from = bounds.at(0);
        to = bounds.at(1);
    }
    const auto day = [](const std::optional<Moment> &m) { return m ? m->at.toString(u"dd/MM/yyyy"_s) : QString(); };
    call.setParam(u"judul"_s, day(start) + u"  s/d  "_s + day(end));
    const QVariant room = roomOf(call);
    call.setQuery({QString::fromUtf8(kListSql),
                   {Bind::value(from), Bind::value(from), Bind::value(to), Bind::value(room), Bind::value(room)}});
}

Document safetyReport(const char *function, const char *selector, const char *design, Hook period)
{
    return {.function = QString::fromUtf8(function),
            .args = {"tglAwal", "tglAkhir", "idRuangan", "strUser", "view"},
            .selectors = {{.text = QString::fromUtf8(selector), .status = u"Cetak Laporan Pmkp"_s, .by = u"ri@lumen"_s,
                           .calls = {u"p1 to p5"_s}}},
            .window = {.name = QString::fromUtf8(function).section(u'.', 0, 0), .printerKey = u"PasienDaftar"_s},
            .design = QString::fromUtf8(design),
            .before = std::move(period)};
}

// ---- Incident report ------------------------------------------------------------------------

// The report with its patient's sex, room and payer, its dates as day-month-year and its times on
// the 24-hour clock. The design ticks the answers' marks from the coded columns.
constexpr auto kIncidentSql = R"sql(
    select l.namapasien, l.nocm, to_char(l.tglahir, 'DD-MM-YYYY') as tgllahir, l.umur, jk.jeniskelamin,
           kp.kelompokpasien, ru.namaruangan,
           to_char(l.tglmasuk, 'DD-MM-YYYY') as tglmasuk, to_char(l.tglmasuk, 'HH24:MI:SS') as jammasuk,
           to_char(l.tglinsiden, 'DD-MM-YYYY') as tglinsiden, to_char(l.tglinsiden, 'HH24:MI:SS') as jaminsiden,
           l.insiden, l.kronologisinsiden, l.jenisinsiden, l.pelaporinsiden, l.insidenpenyangkut, l.tempatinsiden,
           l.jiwa, l.unitterkait, l.akibatinsiden, l.penanganan, l.dilakukanoleh, l.kejadiansama, l.langkahpenanganan,
           l.pembuatlaporan, l.penerimalaporan,
           to_char(l.tgllapor, 'DD-MM-YYYY') as tgllapor, to_char(l.tglterima, 'DD-MM-YYYY') as tglterima, l.grading
    from laporaninsideninternal_t l
    join jeniskelamin_m jk on jk.id = l.jeniskelaminfk
    join ruangan_m ru on ru.id = l.ruanganfk
    left join kelompokpasien_m kp on kp.id = l.penanggungbiayapasienfk
    where l.norec = ?
)sql";

} // namespace

QList<Document> safetyDocuments()
{
    return {
        safetyReport("frmLaporanSensusBulananKeselamatan.Cetak", "cetak-lap-sensus-keselamatan-bulanan",
                     "crLaporanSensusBulananKeselamatan", incidentList),
        safetyReport("frmLaporanSensusTahunanKeselamatan.Cetak", "cetak-lap-sensus-keselamatan-tahunan",
                     "crLaporanSensusTahunanKeselamatan", census(Span::Year)),
        safetyReport("frmLaporanSensusHarianKeselamatan.Cetak", "cetak-lap-sensus-keselamatan-Harian",
                     "crLaporanSensusHarianKeselamatan", census(Span::Month)),
        {.function = u"frmLaporanInsedenKeKomiteMutu.Cetak"_s,
         .args = {"norec", "view"},
         .selectors = {{.text = u"cetak-lap-insiden-keomite-mutu"_s, .status = u"Cetak Laporan Pmkp"_s, .by = u"vtk@lumen"_s,
                        .calls = {u"p1, p2"_s}}},
         .window = {.name = u"frmLaporanInsedenKeKomiteMutu"_s, .printerKey = u"PasienDaftar"_s},
         .design = u"crLaporanInsidenKeKomiteMutu"_s,
         .query = {QString::fromUtf8(kIncidentSql), {"norec"}},
         .withoutRows = nothingToPrint("no incident report of that key")},
    };
}

} // namespace tallyhost::bridge
