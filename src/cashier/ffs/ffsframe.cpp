#include "cashier/ffs/ffsframe.h"

#include "cashier/ffs/feeforservice.h"
#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/apperror.h"
#include "platform/report/textformat.h"

#include <QDateTime>

namespace tallyhost::cashier::ffs {

namespace {

using namespace printing::periodreport::builder;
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

// The kind after the first "~" of the printed-by argument, read as a number.
bool isKind1(const std::optional<QString> &kind)
{
    const std::optional<double> number = kind ? reporttexts::numberOf(*kind) : std::nullopt;
    if (!number)
        throw AppError(AppError::TypeMismatch, QStringLiteral("the signatory kind is not a number"));
    return *number == 1.0;
}

void addSigners(Prepared &p, const Window &w, const Args &a, const std::optional<QString> &kind)
{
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
            if (arg(a, QStringLiteral("headSwitch")) == QLatin1String("1")) {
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
        p.parameters.insert(prefix + QStringLiteral("Name"), signatory.name);
        p.parameters.insert(prefix + QStringLiteral("Number"), signatory.number);
        p.parameters.insert(prefix + QStringLiteral("Title"), caption);
    }
}

} // namespace

Prepared prepare(const Window &w, const Args &a)
{
    const AreaLines &lines = linesOf(w.area);
    const QDate first = reporttexts::requireDateTime(arg(a, QStringLiteral("dateFrom")), QStringLiteral("start date")).date();
    const QDate last = reporttexts::requireDateTime(arg(a, QStringLiteral("dateTo")), QStringLiteral("end date")).date();

    QString printedBy = arg(a, QStringLiteral("printedByValue"));
    std::optional<QString> kind;
    if (w.printedByKind) {
        const QStringList parts = printedBy.split(u'~');
        if (parts.size() < 2)
            throw AppError(AppError::InvalidArgument, QStringLiteral("the printed-by value carries no \"~\" and kind"));
        printedBy = parts.at(0);
        kind = parts.at(1);
    }

    // The days and their spans: the doctor's pass, the employee type's, the holidays.
    const QList<QDate> days = dayspans::daysOf(first, last);
    const QString doctor = arg(a, QStringLiteral("doctorId"));
    std::optional<int> doctorType;
    if (!doctor.isEmpty() && w.days.doctor)
        doctorType = employeeTypeOf(doctor);
    dayspans::SpanList spans;
    spans.addDays(days, !doctorType ? *w.days.withoutDoctor : *doctorType == 1 ? *w.days.doctor->type1 : *w.days.doctor->otherType);
    Statement typeFilter;
    if (w.days.employeeType) {
        const QString type = arg(a, QStringLiteral("employeeType"));
        if (!type.isEmpty()) {
            const qint64 number = reporttexts::requireWholeNumber(type, QStringLiteral("employee type"));
            spans.addDays(days, number == 1 ? *w.days.employeeType->type1 : *w.days.employeeType->otherType);
            typeFilter = Statement(QStringLiteral(" and pg.objecttypepegawaifk = ?"), {number});
        }
    }
    spans.addHolidays(dayspans::holidaysOf(arg(a, QStringLiteral("holidays")), first));
    if (spans.isEmpty())
        throw AppError(AppError::InvalidArgument, QStringLiteral("the period gives no span of days"));

    const Fee fee = w.feeFromCode ? feeOfCode(arg(a, QStringLiteral("feeCode"))) : Fee{35, QString()};
    const QString tested = QString::fromUtf8(lines.testedTime);
    const QString amount = QStringLiteral("((ppd.%1 - coalesce(ppd.hargadiscount, 0)) * pp.jumlah)").arg(QString::fromUtf8(lines.price));
    const QString name = lines.nameWithGroup ? QStringLiteral("upper(concat(ps.namapasien, ' (' || kp.kelompokpasien || ')'))")
                                   : QStringLiteral("upper(ps.namapasien)");

    // The select list binds the day label's values first, then the fee's component, in the order of the text.
    QString feeColumn = QStringLiteral("30000");
    QVariantList feeValues;
    if (w.area != Area::Emergency) {
        feeColumn = QStringLiteral("case when ppd.komponenhargafk = ? then %1 else 0 end").arg(amount);
        feeValues << fee.component;
    }
    Prepared p;
    if (w.sheet == Sheet::Report) {
        const doc::Fragment label = dayspans::dayLabel(spans, tested, QStringLiteral("harihari"), QStringLiteral("OT/Libur"));
        p.data = Statement(QString::fromUtf8(kReportColumnsSql).arg(tested, label.sql, name, feeColumn, amount), label.values + feeValues);
    } else {
        p.data = Statement(QString::fromUtf8(kRecapColumnsSql).arg(feeColumn), feeValues);
    }
    p.data.append(QString::fromUtf8(kLinesSql).arg(QString::fromUtf8(lines.joins)),
                  {w.staffRole});

    // The fixed conditions, then the request's filters.
    if (w.componentLines == ComponentLines::Only || (w.componentLines == ComponentLines::InRecapOnly && w.sheet == Sheet::Recap))
        p.data.append(QStringLiteral(" and ppd.komponenhargafk = ?"), {fee.component});
    p.data.append(QString::fromUtf8(lines.fixed));
    if (w.area == Area::Inpatient && doctorType == 1)
        p.data.append(QString::fromUtf8(kInpatientKinds));
    if (w.area == Area::Radiology)
        p.data.append(filters::idCondition(QStringLiteral("ru1.objectdepartemenfk"), sideOf(arg(a, QStringLiteral("side")))));
    { const doc::Fragment spansCondition = dayspans::condition(spans, tested); p.data.append(spansCondition.sql, spansCondition.values); }
    p.data.append(equalsIfGiven(QStringLiteral("pg.id"), doctor, QStringLiteral("doctor")));
    const QString room = arg(a, QStringLiteral("roomId"));
    if (w.area == Area::Outpatient)
        p.data.append(filters::idCondition(QStringLiteral("ru.id"), IdSet::notIn(kWingRooms)));
    if (w.area == Area::ExecutiveWing && room.isEmpty())
        p.data.append(filters::idCondition(QStringLiteral("ru.id"), IdSet::in(kWingRooms)));
    else
        p.data.append(equalsIfGiven(QStringLiteral("ru.id"), room, QStringLiteral("room")));
    const QString group = arg(a, QStringLiteral("patientGroupId"));
    p.data.append(filters::idCondition(QString::fromUtf8(lines.patientGroup),
                                       filters::mapValue(group, filters::maps::patientGroup153(), QStringLiteral("patient group"))));
    p.data.append(typeFilter);
    p.data.append(QStringLiteral("\norder by %1, pd.noregistrasi, pp.norec, ppd.norec, ppp.norec").arg(tested));

    // The texts of the header and the signature blocks.
    p.parameters.insert(QStringLiteral("Title"), QString::fromUtf8(w.title));
    p.parameters.insert(QStringLiteral("Period"), fill(a, period::kShortMonth));
    p.parameters.insert(QStringLiteral("PrintedBy"), printedBy);
    if (w.feeFromCode)
        p.parameters.insert(QStringLiteral("FeeCaption"), fee.caption);
    if (w.patientType != PatientType::None)
        p.parameters.insert(QStringLiteral("PatientType"), patientTypeCaption(w.patientType, group));
    if (w.dateLine != DateLine::None)
        p.parameters.insert(QStringLiteral("DateLine"),
                            QStringLiteral("TALUNJAYA, ")
                                + report::textformat::date(QDate::currentDate(), w.dateLine == DateLine::LongMonth ? QStringLiteral("dd MMMM yyyy")
                                                                                                                   : QStringLiteral("dd MMM yyyy")));
    addSigners(p, w, a, kind);
    return p;
}

} // namespace tallyhost::cashier::ffs
