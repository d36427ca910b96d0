#include "management/laporanpelayanan/servicereports.h"

namespace tallyhost::management::servicereports {

namespace {

// The income view's rows of whole registration days, without drugs, cancelled rows and three
// employees whose rows the hospital keeps out of these reports; summed per registration, room, doctor,
// group and marks.
constexpr auto kInnerSql = R"sql(
select tglregistrasi, noregistrasi, nocm, upper(namapasien) as namapasien, objectruanganfk, namaruangan, namalengkap,
       kelompokpasien, nonpj, pj, verif, karcis, volkarcis, embos, volembos, konsul, volkonsul, tindakan, voltindakan,
       diskon
from v_pendapatan
where tglregistrasi >= cast(? as timestamp) and tglregistrasi < cast(? as timestamp)
  and objectjenisprodukfk <> 97
  and norecbatal is null
  and pegawaifk not in (320272, 13119, 13096){filters})sql";

// %1: the detail's patient column, %2: the rows summed (kInnerSql).
constexpr auto kOuterSql = R"sql(
select tglregistrasi, nocm, noregistrasi, namapasien, objectruanganfk, namaruangan, namalengkap,%1
       sum(karcis) as karcis, sum(volkarcis) as volkarcis, sum(embos) as embos, sum(volembos) as volembos,
       sum(konsul) as konsul, sum(volkonsul) as volkonsul, sum(tindakan) as tindakan, sum(voltindakan) as voltindakan,
       sum(diskon) as diskon, kelompokpasien, nonpj, pj, verif
from (%2
) income
group by tglregistrasi, noregistrasi, nocm, namapasien, objectruanganfk, namaruangan, namalengkap, kelompokpasien, nonpj,
         pj, verif
order by noregistrasi, namaruangan, namalengkap)sql";

} // namespace

doc::Query roomIncome(RoomIncome which)
{
    namespace filters = printing::reportfilters;
    return {.sql = QString::fromUtf8(kOuterSql)
                       .arg(which == RoomIncome::Detail ? QStringLiteral("\n       nocm || '  /  ' || noregistrasi as pasien,") : QString(),
                            QString::fromUtf8(kInnerSql)),
            .binds = {printing::periodreport::wholeDays()},
            .places = {{"filters",
                        {filters::equalsIfGiven(QStringLiteral("objectdepartemenfk"), QStringLiteral("departmentId"), QStringLiteral("department")),
                         filters::equalsIfGiven(QStringLiteral("objectruanganfk"), QStringLiteral("roomId"), QStringLiteral("room")),
                         filters::equalsIfGiven(QStringLiteral("objectkelompokpasienlastfk"), QStringLiteral("patientGroupId"),
                                                QStringLiteral("patient group")),
                         filters::equalsIfGiven(QStringLiteral("pegawaifk"), QStringLiteral("doctorId"), QStringLiteral("doctor"))}}}};
}

} // namespace tallyhost::management::servicereports
