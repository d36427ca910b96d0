/*
 * Builds the room income statement as a query within a query: the inner one picks and filters rows
 * of the income view, the outer one sums them. Detail and recap share the filters, sums and
 * grouping and differ only in one extra patient column. The inner statement must be complete
 * before it is placed between the outer text's open parenthesis and the closing one that starts
 * the grouping text.
 */
#include "management/laporanpelayanan/servicereports.h"

namespace tallyhost::management::servicereports {

namespace {

using namespace printing::periodreport::builder;

// The income view's rows of whole registration days, without drugs, cancelled rows and three
// employees whose rows the hospital keeps out of these reports; summed per registration, room, doctor,
// group and marks. %1: the detail's patient column.
constexpr auto kInnerSql = R"sql(
select tglregistrasi, noregistrasi, nocm, upper(namapasien) as namapasien, objectruanganfk, namaruangan, namalengkap,
       kelompokpasien, nonpj, pj, verif, karcis, volkarcis, embos, volembos, konsul, volkonsul, tindakan, voltindakan,
       diskon
from v_pendapatan
where tglregistrasi >= cast(? as timestamp) and tglregistrasi < cast(? as timestamp)
  and objectjenisprodukfk <> 97
  and norecbatal is null
  and pegawaifk not in (320272, 13119, 13096))sql";

constexpr auto kOuterSql = R"sql(
select tglregistrasi, nocm, noregistrasi, namapasien, objectruanganfk, namaruangan, namalengkap,%1
       sum(karcis) as karcis, sum(volkarcis) as volkarcis, sum(embos) as embos, sum(volembos) as volembos,
       sum(konsul) as konsul, sum(volkonsul) as volkonsul, sum(tindakan) as tindakan, sum(voltindakan) as voltindakan,
       sum(diskon) as diskon, kelompokpasien, nonpj, pj, verif
from ()sql";

// The marks nonpj, pj and verif are grouped, not summed, so one registration, room and doctor with
// two different verif values gives two rows.
constexpr auto kOuterGrouping = R"sql(
) income
group by tglregistrasi, noregistrasi, nocm, namapasien, objectruanganfk, namaruangan, namalengkap, kelompokpasien, nonpj,
         pj, verif
order by noregistrasi, namaruangan, namalengkap)sql";

} // namespace

Prepared roomIncome(const Args &a, RoomIncome which)
{
    // The filters belong in the inner query because the department, patient group and employee
    // keys they test are not among its selected columns, so the outer query cannot see them.
    Statement inner(QString::fromUtf8(kInnerSql), PeriodBounds::wholeDaysOf(arg(a, QStringLiteral("dateFrom")), arg(a, QStringLiteral("dateTo"))).values());
    inner.append(equalsIfGiven(QStringLiteral("objectdepartemenfk"), arg(a, QStringLiteral("departmentId")), QStringLiteral("department")));
    inner.append(equalsIfGiven(QStringLiteral("objectruanganfk"), arg(a, QStringLiteral("roomId")), QStringLiteral("room")));
    inner.append(equalsIfGiven(QStringLiteral("objectkelompokpasienlastfk"), arg(a, QStringLiteral("patientGroupId")),
                               QStringLiteral("patient group")));
    inner.append(equalsIfGiven(QStringLiteral("pegawaifk"), arg(a, QStringLiteral("doctorId")), QStringLiteral("doctor")));

    Prepared p;
    // The inserted column brings its own trailing comma, so the select list is valid with or
    // without it. It needs no grouping entry, being made of nocm and noregistrasi, which are both
    // grouped. The placeholder is filled before the inner statement is added, so a percent sign in
    // there is left alone.
    p.data = Statement(QString::fromUtf8(kOuterSql).arg(which == RoomIncome::Detail
                                                            ? QStringLiteral("\n       nocm || '  /  ' || noregistrasi as pasien,")
                                                            : QString()));
    p.data.append(inner).append(QString::fromUtf8(kOuterGrouping));
    addPeriodAndPrinterOf(p, a, period::kTanggal, QStringLiteral("printedById"));
    return p;
}

} // namespace tallyhost::management::servicereports
