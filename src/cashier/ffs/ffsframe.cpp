#include "cashier/ffs/ffsframe.h"

#include "cashier/ffs/feeforservice.h"
#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/apperror.h"
#include "platform/report/textformat.h"

#include <QDateTime>

namespace tallyhost::cashier::ffs {

namespace {

namespace filters = printing::reportfilters;
namespace reporttexts = printing::reporttexts;
using printing::reportfilters::IdSet;

// The one join skeleton: a service's detail lines with its staff rows, the patient, the product, the
// staff member, the visit's room, the registration's patient group and class. Every join is a left
// join, as the windows' fixed conditions discard what a join leaves empty; %1 holds the joins of an
// area of its own (the product kinds, the registration's last room). The staff role is bound.
constexpr auto kLinesSql = R"sql(
from pasiendaftar_t pd
left join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
left join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
left join pelayananpasiendetail_t ppd on ppd.pelayananpasien = pp.norec
left join pelayananpasienpetugas_t ppp on ppp.pelayananpasien = pp.norec
left join pasien_m ps on ps.id = pd.nocmfk
left join produk_m pr on pr.id = ppd.produkfk
left join pegawai_m pg on pg.id = ppp.objectpegawaifk
left join ruangan_m ru on ru.id = apd.objectruanganfk
left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
left join kelas_m kls on kls.id = pd.objectkelasfk%1
where ppp.objectjenispetugaspefk = ?)sql";

// The columns of a report's lines, which its design prints: %1 the tested time, %2 the day label, %3
// the patient's name, %4 the fee, %5 the line amount (the tariff).
constexpr auto kReportColumnsSql = R"sql(
select %1 as tglregistrasi,
       %2,
       pd.noregistrasi,
       concat(pd.noregistrasi, ' (' || kls.namakelas || ')') as noregkelas,
       ru.namaruangan,
       ps.nocm,
       %3 as namapasien,
       pr.namaproduk,
       pg.namalengkap,
       %4 as total,
       %5 as totaltarif)sql";

// The columns a recap sums per staff member and product: %1 the fee. Each service counts once in the
// quantity per staff member and product, however many detail lines (price components) it has.
constexpr auto kRecapColumnsSql = R"sql(
select pr.namaproduk,
       pg.namalengkap,
       %1 as total,
       case when row_number() over (partition by pp.norec, ppp.norec, ppd.produkfk order by ppd.norec) = 1
            then pp.jumlah else 0 end as jumlah)sql";

constexpr auto kProductKindJoin = "\njoin detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk";
constexpr auto kLastRoomJoin = "\nleft join ruangan_m ru1 on ru1.id = pd.objectruanganlastfk";

// What an area counts beyond the skeleton.
struct AreaLines {
    const char *testedTime;
    const char *patientGroup;
    const char *price;         // the detail line's price the amount starts from
    bool nameWithGroup;        // the patient's name with the group's
    const char *joins;
    const char *fixed;
};

const AreaLines &linesOf(Area area)
{
    static const AreaLines emergency{"pd.tglregistrasi", "pd.objectkelompokpasienlastfk", "hargajual", false, "",
                                     " and pr.id = 400 and ru.objectdepartemenfk = 24"};
    static const AreaLines inpatient{"pp.tglpelayanan", "kp.id", "hargajual", true, kProductKindJoin,
                                     " and ru.objectdepartemenfk in (16, 26)"};
    static const AreaLines theatre{"pp.tglpelayanan", "kp.id", "hargajual", true, "", " and ru.objectdepartemenfk = 25"};
    static const AreaLines laboratory{"pp.tglpelayanan", "kp.id", "hargasatuan", true, "", " and ru.objectdepartemenfk = 3"};
    static const AreaLines radiology{"pp.tglpelayanan", "kp.id", "hargasatuan", true, kLastRoomJoin, " and ru.id = 35"};
    static const AreaLines wing{"pp.tglpelayanan", "kp.id", "hargajual", true, kProductKindJoin,
                                " and pg.id is not null and djp.objectjenisprodukfk <> 97 and ru.objectdepartemenfk = 18"};
    switch (area) {
    case Area::Emergency:
        return emergency;
    case Area::Inpatient:
        return inpatient;
    case Area::Theatre:
        return theatre;
    case Area::Laboratory:
        return laboratory;
    case Area::Radiology:
        return radiology;
    case Area::ExecutiveWing:
    case Area::Outpatient:
        return wing;
    }
    return wing;
}

// The rooms of the executive wing.
const QList<int> kWingRooms = {491, 528, 534, 527, 532, 526, 529, 531, 530, 533, 510, 511, 512,
                               514, 517, 518, 524, 513, 516, 515, 519, 520, 521, 522, 523, 525};

// The product kinds a doctor of type 1 earns on in the wards.
constexpr auto kInpatientKinds = " and djp.objectjenisprodukfk in (100, 101, 22)";

// The fee component of the service-fee code, and its caption.
struct Fee {
    int component;
    QString caption;
};

Fee feeOfCode(const QString &code)
{
    const std::optional<double> number = feeCode(code);
    if (number == 1.0)
        return {35, QStringLiteral("Jasa Medis")};
    if (number == 2.0)
        return {21, QStringLiteral("Jasa Dr Anestesi")};
    if (number == 3.0)
        return {22, QStringLiteral("Jasa Asisten Spesialis")};
    throw AppError(AppError::TypeMismatch, QStringLiteral("the service-fee code is not 1, 2 or 3"));
}

// The departments of the registration's last room for each side of the hospital.
IdSet sideOf(const QString &side)
{
    const std::optional<double> number = reporttexts::numberOf(side);
    if (number == 1.0)
        return IdSet::in({18, 27, 28, 24});
    if (number == 2.0)
        return IdSet::in({16, 25});
    throw AppError(AppError::TypeMismatch, QStringLiteral("the side of the hospital is not 1 or 2"));
}

// The employee type of a doctor the request names; a doctor without a row or without a type fails.
int employeeTypeOf(const QString &doctorId)
{
    const qint64 id = reporttexts::requireWholeNumber(doctorId, QStringLiteral("doctor's id"));
    const RowSet rows = Koneksi::ReadRs2(QStringLiteral("select objecttypepegawaifk from pegawai_m where id = ?"), {id});
    if (rows.isEmpty())
        throw AppError(AppError::InvalidArgument, QStringLiteral("the doctor is no employee"));
    if (rows.isNull(QStringLiteral("objecttypepegawaifk")))
        throw AppError(AppError::InvalidArgument, QStringLiteral("the doctor has no employee type"));
    return rows.value(0).toInt();
}

QString patientTypeCaption(PatientType form, const QString &group)
{
    const QString caption = form == PatientType::Report ? QStringLiteral("Type Pasien : ") : QStringLiteral("TIPE PASIEN : ");
    if (group.isEmpty())
        return caption + QStringLiteral("ALL");
    if (reporttexts::numberOf(group) == 153.0)
        return caption + QStringLiteral("Non BPJS");
    const qint64 id = reporttexts::requireWholeNumber(group, QStringLiteral("patient group"));
    const RowSet rows = Koneksi::ReadRs(QStringLiteral("select kelompokpasien from kelompokpasien_m where id = ?"), {id});
    if (rows.isEmpty())
        throw AppError(AppError::InvalidArgument, QStringLiteral("the patient group is not known"));
    return caption + rows.text(QStringLiteral("kelompokpasien"));
}

// A fixed signer's texts from the settings; a setting not written prints as a signer without holder.
reporttexts::Signatory fixedSigner(const FixedSigner &signer)
{
    const auto setting = [](const char *key) {
        try {
            return SavetoFile::ReadIniAppDir(QStringLiteral("Setting.ini"), QStringLiteral("FeeForService"), QString::fromUtf8(key));
        } catch (const AppError &) {
            return QString();
        }
    };
    const QString name = setting(signer.nameKey);
    const QString number = setting(signer.numberKey);
    return {name.isEmpty() ? QStringLiteral("-") : name, QStringLiteral("Nip. ") + (number.isEmpty() ? QStringLiteral("-") : number),
            QString::fromUtf8(signer.caption)};
}

// The printed-by argument of a window whose value carries "~" and a kind: its two parts.
std::pair<QString, std::optional<QString>> printedByParts(const Window &w, const doc::PrintCall &c)
{
    const QString printedBy = c.arg(QStringLiteral("printedByValue"));
    if (!w.printedByKind)
        return {printedBy, std::nullopt};
    const QStringList parts = printedBy.split(u'~');
    if (parts.size() < 2)
        throw AppError(AppError::InvalidArgument, QStringLiteral("the printed-by value carries no \"~\" and kind"));
    return {parts.at(0), parts.at(1)};
}

// The kind after the first "~" of the printed-by argument, read as a number.
bool isKind1(const std::optional<QString> &kind)
{
    const std::optional<double> number = kind ? reporttexts::numberOf(*kind) : std::nullopt;
    if (!number)
        throw AppError(AppError::TypeMismatch, QStringLiteral("the signatory kind is not a number"));
    return *number == 1.0;
}

QDate firstDay(const doc::PrintCall &c)
{
    return reporttexts::requireDateTime(c.arg(QStringLiteral("dateFrom")), QStringLiteral("start date")).date();
}

// The days of the period and their spans: the doctor's pass, the employee type's, the holidays; and
// the doctor's employee type where the window reads it.
struct Spans {
    dayspans::SpanList list;
    std::optional<int> doctorType;
};

Spans spansOf(const Window &w, const doc::PrintCall &c)
{
    const QDate first = firstDay(c);
    const QDate last = reporttexts::requireDateTime(c.arg(QStringLiteral("dateTo")), QStringLiteral("end date")).date();
    const QList<QDate> days = dayspans::daysOf(first, last);
    const QString doctor = c.arg(QStringLiteral("doctorId"));
    Spans spans;
    if (!doctor.isEmpty() && w.days.doctor)
        spans.doctorType = employeeTypeOf(doctor);
    const std::optional<int> &type = spans.doctorType;
    spans.list.addDays(days, !type ? *w.days.withoutDoctor : *type == 1 ? *w.days.doctor->type1 : *w.days.doctor->otherType);
    if (w.days.employeeType) {
        const QString employeeType = c.arg(QStringLiteral("employeeType"));
        if (!employeeType.isEmpty()) {
            const qint64 number = reporttexts::requireWholeNumber(employeeType, QStringLiteral("employee type"));
            spans.list.addDays(days, number == 1 ? *w.days.employeeType->type1 : *w.days.employeeType->otherType);
        }
    }
    spans.list.addHolidays(dayspans::holidaysOf(c.arg(QStringLiteral("holidays")), first));
    if (spans.list.isEmpty())
        throw AppError(AppError::InvalidArgument, QStringLiteral("the period gives no span of days"));
    return spans;
}

const QStringList kSpanReads = {QStringLiteral("dateFrom"), QStringLiteral("dateTo"), QStringLiteral("doctorId"), QStringLiteral("holidays")};

QStringList spanReads(const Window &w)
{
    return w.days.employeeType ? kSpanReads + QStringList{QStringLiteral("employeeType")} : kSpanReads;
}

// The fee component of the window: the doctors' (35), or the one its service-fee code names.
doc::Bind component(const Window &w)
{
    if (!w.feeFromCode)
        return doc::Bind::value(35);
    return doc::Bind::made({QStringLiteral("feeCode")}, [](const doc::PrintCall &c) -> QVariantList {
        return {feeOfCode(c.arg(QStringLiteral("feeCode"))).component};
    });
}

} // namespace

doc::Query query(const Window &w)
{
    const AreaLines &lines = linesOf(w.area);
    const QString tested = QString::fromUtf8(lines.testedTime);
    const QString amount = QStringLiteral("((ppd.%1 - coalesce(ppd.hargadiscount, 0)) * pp.jumlah)").arg(QString::fromUtf8(lines.price));
    const QString name = lines.nameWithGroup ? QStringLiteral("upper(concat(ps.namapasien, ' (' || kp.kelompokpasien || ')'))")
                                             : QStringLiteral("upper(ps.namapasien)");

    // The select list binds the day label's values first, then the fee's component, in the order of the text.
    QString feeColumn = QStringLiteral("30000");
    QList<doc::Bind> binds;
    if (w.area != Area::Emergency) {
        feeColumn = QStringLiteral("case when ppd.komponenhargafk = ? then %1 else 0 end").arg(amount);
        binds << component(w);
    }
    binds << doc::Bind::value(w.staffRole);
    const QString columns = w.sheet == Sheet::Report
                                ? QString::fromUtf8(kReportColumnsSql).arg(tested, QStringLiteral("{dayLabel}"), name, feeColumn, amount)
                                : QString::fromUtf8(kRecapColumnsSql).arg(feeColumn);
    // The day label reads the holidays alone.
    const doc::Clause dayLabel = doc::Clause::made({QStringLiteral("dateFrom"), QStringLiteral("holidays")}, [tested](const doc::PrintCall &c) {
        dayspans::SpanList holidays;
        holidays.addHolidays(dayspans::holidaysOf(c.arg(QStringLiteral("holidays")), firstDay(c)));
        return dayspans::dayLabel(holidays, tested, QStringLiteral("harihari"), QStringLiteral("OT/Libur"));
    });

    // The fixed conditions, then the request's filters.
    QList<doc::Clause> conditions;
    if (w.componentLines == ComponentLines::Only || (w.componentLines == ComponentLines::InRecapOnly && w.sheet == Sheet::Recap))
        conditions << doc::Clause(QStringLiteral(" and ppd.komponenhargafk = ?"), {component(w)});
    conditions << QString::fromUtf8(lines.fixed);
    if (w.area == Area::Radiology)
        conditions << doc::Clause::made({QStringLiteral("side")}, [](const doc::PrintCall &c) {
            return c.clause(filters::idCondition(QStringLiteral("ru1.objectdepartemenfk"), sideOf(c.arg(QStringLiteral("side")))));
        });
    // The product kinds a doctor of type 1 earns on in the wards stand before the spans.
    const bool wards = w.area == Area::Inpatient;
    conditions << doc::Clause::made(spanReads(w), [&w, tested, wards](const doc::PrintCall &c) {
        const Spans spans = spansOf(w, c);
        doc::Fragment f = dayspans::condition(spans.list, tested);
        if (wards && spans.doctorType == 1)
            f.sql.prepend(QString::fromUtf8(kInpatientKinds));
        return f;
    });
    conditions << filters::equalsIfGiven(QStringLiteral("pg.id"), QStringLiteral("doctorId"), QStringLiteral("doctor"));
    if (w.area == Area::Outpatient)
        conditions << filters::idCondition(QStringLiteral("ru.id"), IdSet::notIn(kWingRooms));
    const doc::Clause room = filters::equalsIfGiven(QStringLiteral("ru.id"), QStringLiteral("roomId"), QStringLiteral("room"));
    if (w.area == Area::ExecutiveWing)
        conditions << doc::Clause::made({QStringLiteral("roomId")}, [room](const doc::PrintCall &c) {
            return c.clause(c.arg(QStringLiteral("roomId")).isEmpty() ? filters::idCondition(QStringLiteral("ru.id"), IdSet::in(kWingRooms)) : room);
        });
    else
        conditions << room;
    conditions << filters::idsByMap(QString::fromUtf8(lines.patientGroup), QStringLiteral("patientGroupId"), filters::maps::patientGroup153(),
                                    QStringLiteral("patient group"));
    if (w.days.employeeType)
        conditions << doc::Clause::ifGiven(QStringLiteral("employeeType"), QStringLiteral(" and pg.objecttypepegawaifk = ?"),
                                           {filters::wholeNumber(QStringLiteral("employeeType"), QStringLiteral("employee type"))});
    return {.sql = columns + QString::fromUtf8(kLinesSql).arg(QString::fromUtf8(lines.joins)) + QStringLiteral("{conditions}")
                   + QStringLiteral("\norder by %1, pd.noregistrasi, pp.norec, ppd.norec, ppp.norec").arg(tested),
            .binds = binds,
            .places = w.sheet == Sheet::Report ? QList<doc::Place>{{"dayLabel", {dayLabel}}, {"conditions", conditions}}
                                               : QList<doc::Place>{{"conditions", conditions}}};
}

QList<doc::Check> checks(const Window &w)
{
    if (!w.printedByKind)
        return {};
    return {{{QStringLiteral("printedByValue")}, [&w](const doc::PrintCall &c) { printedByParts(w, c); }}};
}

QList<doc::Param> texts(const Window &w)
{
    const QString group = QStringLiteral("patientGroupId");
    QList<doc::Param> texts{{"Title", doc::Value(QVariant(QString::fromUtf8(w.title)))},
                            {"Period", printing::periodreport::text(reporttexts::period::kShortMonth)},
                            {"PrintedBy", doc::Value::ofArguments([&w](const doc::PrintCall &c) -> QVariant { return printedByParts(w, c).first; },
                                                                  {QStringLiteral("printedByValue")})}};
    if (w.feeFromCode)
        texts << doc::Param{"FeeCaption", doc::Value::ofArguments(
                                              [](const doc::PrintCall &c) -> QVariant { return feeOfCode(c.arg(QStringLiteral("feeCode"))).caption; },
                                              {QStringLiteral("feeCode")})};
    if (w.patientType != PatientType::None)
        texts << doc::Param{"PatientType", doc::Value::ofArguments(
                                               [&w, group](const doc::PrintCall &c) -> QVariant { return patientTypeCaption(w.patientType, c.arg(group)); },
                                               {group})};
    if (w.dateLine != DateLine::None) {
        const QString pattern = w.dateLine == DateLine::LongMonth ? QStringLiteral("dd MMMM yyyy") : QStringLiteral("dd MMM yyyy");
        texts << doc::Param{"DateLine", doc::Value::ofArguments(
                                            [pattern](const doc::PrintCall &) -> QVariant {
                                                return QStringLiteral("TALUNJAYA, ") + report::textformat::date(QDate::currentDate(), pattern);
                                            },
                                            {})};
    }
    return texts;
}

doc::Hook signatures(const Window &w)
{
    return [&w](doc::PrintCall &c) {
        const std::optional<QString> kind = printedByParts(w, c).second;
        int n = 0;
        for (const Signer &s : w.signers) {
            reporttexts::SignatoryTexts texts;
            texts.nullNameFails = true;
            texts.nullTitleFails = s.printsTitle;
            texts.noHolderTitle = QString::fromUtf8(s.noHolderTitle);
            reporttexts::Signatory signatory;
            QVariant caption = s.caption ? QVariant(QString::fromUtf8(s.caption)) : QVariant();
            switch (s.kind) {
            case Signer::Position:
                signatory = reporttexts::signatoryOfPosition(s.id, texts);
                break;
            case Signer::AppliedPosition:
                signatory = reporttexts::signatoryOfAppliedPosition(s.id, texts);
                break;
            case Signer::ByKind:
                signatory = fixedSigner(isKind1(kind) ? s.kind1 : s.otherKind);
                caption = signatory.title;
                break;
            case Signer::ByHeadSwitch:
                // Exactly "1": the head by position; "01", " 1" or anything else: the acting head.
                if (c.arg(QStringLiteral("headSwitch")) == QLatin1String("1")) {
                    signatory = reporttexts::signatoryOfPosition(s.id, texts);
                } else {
                    signatory = reporttexts::signatoryOfEmployee(s.acting, texts);
                    caption = QString::fromUtf8(s.actingCaption);
                }
                break;
            }
            if (s.printsTitle)
                caption = signatory.title;
            const QString prefix = QStringLiteral("Signer%1").arg(++n);
            c.setParam(prefix + QStringLiteral("Name"), signatory.name);
            c.setParam(prefix + QStringLiteral("Number"), signatory.number);
            c.setParam(prefix + QStringLiteral("Title"), caption);
        }
    };
}

} // namespace tallyhost::cashier::ffs
