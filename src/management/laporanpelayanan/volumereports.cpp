#include "management/laporanpelayanan/servicereports.h"

#include "platform/apperror.h"

namespace tallyhost::management::servicereports {

namespace {

using namespace printing::periodreport::builder;
using printing::reportfilters::IdSet;
using printing::reportfilters::ValueMap;

// One line per service line of the period: its category, its price and quantity (0 where it has
// none, and a quantity without a price counts 0). %1: the category's accommodation rule, %2: the
// procedure groups, %3: the class columns, %4: the class join, %5: the department's room.
constexpr auto kVolumeSql = R"sql(
select pd.noregistrasi,
       rv.namaruangan,
       kps.kelompokpasien,
       pr.namaproduk,
       case when %1 then 'Akomodasi'
            when kp.id = 26 and jp.id in (101, 100) then 'Visit'
            when kp.id in (%2) then 'Tindakan'
            when kp.id = 34 then 'Sewa Alat'
       end as jenisproduk,
       coalesce(pp.hargajual, 0) as hargajual,
       case when pp.jumlah is null or pp.hargajual is null then 0 else pp.jumlah end as jumlah%3
from pasiendaftar_t pd
left join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
left join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
join produk_m pr on pr.id = pp.produkfk
left join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
left join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
left join kelompokproduk_m kp on kp.id = jp.objectkelompokprodukfk
left join ruangan_m rv on rv.id = apd.objectruanganfk
left join ruangan_m rd on rd.id = %5
left join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk%4
where pp.tglpelayanan >= cast(? as timestamp) and pp.tglpelayanan < cast(? as timestamp)
  and djp.objectjenisprodukfk is not null and djp.objectjenisprodukfk <> 97)sql";

// The departments of the plain and per-class reports: "16" the inpatient departments, "25" the
// theatre alone, any other number every department but those.
ValueMap departmentsOfTableA()
{
    return {IdSet::any(), {{16, IdSet::in({16, 17, 26})}, {25, IdSet::in({25})}}, IdSet::notIn({16, 17, 25, 26})};
}

const reporttexts::TitleTable &titleOf(VolumeReport which)
{
    static const reporttexts::TitleTable plain{
        QStringLiteral("LAPORAN VOLUME KEGIATAN DAN PENDAPATAN"),
        {{16, QStringLiteral("LAPORAN VOLUME KEGIATAN DAN PENDAPATAN RAWAT INAP")},
         {18, QStringLiteral("LAPORAN VOLUME KEGIATAN DAN PENDAPATAN RAWAT JALAN")}},
        std::nullopt};
    static const reporttexts::TitleTable perClass{
        QStringLiteral("LAPORAN VOLUME KEGIATAN DAN PENDAPATAN PER KELAS"),
        {{16, QStringLiteral("LAPORAN VOLUME KEGIATAN DAN PENDAPATAN RAWAT INAP PER KELAS")},
         {18, QStringLiteral("LAPORAN VOLUME KEGIATAN DAN PENDAPATAN RAWAT JALAN")}},
        std::nullopt};
    static const reporttexts::TitleTable staffGroup{
        QStringLiteral("LAPORAN VOLUME KEGIATAN DAN PENDAPATAN"),
        {{16, QStringLiteral("LAPORAN VOLUME KEGIATAN DAN PENDAPATAN RAWAT INAP")},
         {18, QStringLiteral("LAPORAN VOLUME KEGIATAN DAN PENDAPATAN RAWAT JALAN")}},
        std::nullopt};
    switch (which) {
    case VolumeReport::Plain: return plain;
    case VolumeReport::PerClass: return perClass;
    case VolumeReport::StaffGroup: break;
    }
    return staffGroup;
}

// The staff-group report's own rule, on the registration's last room: the departments it keeps, when
// a line is accommodation, and which product groups and products it keeps.
struct StaffGroupRule {
    IdSet departments;
    QString accommodation;
    QString products;
};

StaffGroupRule staffGroupRule(const QString &departmentId)
{
    const QString groups = QStringLiteral(" and kp.id in (3, 4, 8, 9, 10, 11, 13, 14, 25, 26, 34)");
    const QString withoutDeposits = groups + QStringLiteral(" and pr.id not in (10011571, 10011572, 402611)");
    if (departmentId.isEmpty())
        return {IdSet::in({16, 18, 25, 24}), QStringLiteral("kp.id = 25"), withoutDeposits};
    const std::optional<double> number = reporttexts::numberOf(departmentId);
    if (!number)
        throw AppError(AppError::TypeMismatch, QStringLiteral("the department is not a number"));
    if (*number == 16)
        return {IdSet::in({16}), QStringLiteral("kp.id = 25 and jp.id = 99"), withoutDeposits};
    if (*number == 18)
        return {IdSet::in({18}), QStringLiteral("kp.id = 25 and jp.id in (25, 13, 99) and pr.id = 395"), groups};
    return {IdSet::any(), QStringLiteral("kp.id = 25"), QString()};
}

} // namespace

Prepared volumeReport(const Args &a, VolumeReport which)
{
    const QString departmentId = arg(a, QStringLiteral("departmentId"));
    const bool staffGroup = which == VolumeReport::StaffGroup;
    const bool perClass = which == VolumeReport::PerClass;
    if (staffGroup && !arg(a, QStringLiteral("staffGroupId")).isEmpty()) {
        // The lines are related to no medical staff group here: a filtered report cannot be made, and an
        // unfiltered one would pass for it.
        throw AppError(AppError::InvalidArgument,
                       QStringLiteral("a medical staff group cannot be chosen: the service lines name none"));
    }
    const StaffGroupRule rule = staffGroup ? staffGroupRule(departmentId) : StaffGroupRule{};
    const IdSet departments = staffGroup ? rule.departments
                                         : printing::reportfilters::mapValue(departmentId, departmentsOfTableA(), QStringLiteral("department"));
    const QString sql = QString::fromUtf8(kVolumeSql)
                            .arg(staffGroup ? rule.accommodation : QStringLiteral("kp.id = 25 and jp.id in (99, 25)"),
                                 staffGroup ? QStringLiteral("3, 4, 8, 9, 10, 11, 13, 14") : QStringLiteral("1, 2, 3, 4, 8, 9, 10, 11, 13, 14"),
                                 perClass ? QStringLiteral(",\n       kl.id as kelasfk, kl.namakelas") : QString(),
                                 perClass ? QStringLiteral("\njoin kelas_m kl on kl.id = apd.objectkelasfk")
                                          : staffGroup ? QStringLiteral("\nleft join strukpelayanan_t sp on sp.norec = pp.strukfk")
                                                       : QString(),
                                 staffGroup ? QStringLiteral("pd.objectruanganlastfk") : QStringLiteral("apd.objectruanganfk"));
    Prepared p;
    p.data = Statement(sql, bounds(a).values());
    if (staffGroup)
        p.data.append(QStringLiteral(" and sp.statusenabled is null and pp.hargajual is not null and pp.hargajual <> 0") + rule.products);
    else
        p.data.append(QStringLiteral(" and pr.id <> 402611"));
    p.data.append(printing::reportfilters::idCondition(QStringLiteral("rd.objectdepartemenfk"), departments));
    p.data.append(equalsIfGiven(QStringLiteral("rv.id"), arg(a, QStringLiteral("roomId")), QStringLiteral("room")));
    p.data.append(equalsIfGiven(QStringLiteral("kps.id"), arg(a, QStringLiteral("patientGroupId")), QStringLiteral("patient group")));
    if (perClass)
        p.data.append(equalsIfGiven(QStringLiteral("kl.id"), arg(a, QStringLiteral("classId")), QStringLiteral("class")));
    p.data.append(QStringLiteral("\norder by pd.noregistrasi"));

    addPeriodAndPrintedBy(p, a, period::kDays);
    addTitle(p, titleOf(which), departmentId);
    return p;
}

} // namespace tallyhost::management::servicereports
