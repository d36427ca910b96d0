/*
 * Prepares the daily income detail per class and the income recap from one select that spreads
 * each service line's price and quantity over columns by kind. Three placeholders make the
 * difference between the two forms: the procedure kinds, the extra columns and the extra joins.
 * Conditions are then appended to the open where clause and the order comes last. The detail alone
 * filters by registration numbers and class.
 */
#include "management/laporanpelayanan/servicereports.h"

namespace tallyhost::management::servicereports {

namespace {

using namespace printing::periodreport::builder;

// One line per service line: its unit price in the amount column of its kind's class and its quantity
// in the volume column, when it has a price (0 in every other column). %1: the procedure kinds,
// %2: the daily detail's columns, %3: its joins.
constexpr auto kKindColumnsSql = R"sql(
select pd.noregistrasi,
       rv.namaruangan,
       coalesce(pp.hargadiscount, 0) as hargadiscount,
       case when jp.id in (99, 25) and pp.hargajual is not null then pp.hargajual else 0 end as "Akomodasi",
       case when jp.id in (99, 25) and pp.hargajual is not null then pp.jumlah else 0 end as "VolAkomodasi",
       case when jp.id = 101 and pp.hargajual is not null then pp.hargajual else 0 end as "Visit",
       case when jp.id = 101 and pp.hargajual is not null then pp.jumlah else 0 end as "VolVisit",
       case when jp.id = 27666 and pp.hargajual is not null then pp.hargajual else 0 end as "SewaAlat",
       case when jp.id = 27666 and pp.hargajual is not null then pp.jumlah else 0 end as "VolSewaAlat",
       case when jp.id in (%1) and pp.hargajual is not null then pp.hargajual else 0 end as "Tindakan",
       case when jp.id in (%1) and pp.hargajual is not null then pp.jumlah else 0 end as "VolTindakan",
       case when jp.id = 100 and pp.hargajual is not null then pp.hargajual else 0 end as "Konsultasi",
       case when jp.id = 100 and pp.hargajual is not null then pp.jumlah else 0 end as "VolKonsultasi"%2
from pasiendaftar_t pd
left join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
left join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
join produk_m pr on pr.id = pp.produkfk
left join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
left join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
left join ruangan_m rv on rv.id = apd.objectruanganfk
left join departemen_m dv on dv.id = rv.objectdepartemenfk
join pasien_m ps on ps.id = pd.nocmfk%3
where pp.tglpelayanan >= cast(? as timestamp) and pp.tglpelayanan < cast(? as timestamp))sql";

// Starts with a comma because it continues the select list right behind "VolKonsultasi"; the recap
// puts an empty text in its place.
constexpr auto kDailyColumns = R"sql(,
       ps.nocm,
       ps.namapasien,
       km.namakamar,
       pr.id as idproduk,
       pr.namaproduk,
       jp.id as jpid,
       jp.jenisproduk)sql";

// kl exists only through this join, which ties the class filter to the daily detail.
constexpr auto kDailyJoins = R"sql(
left join kamar_m km on km.id = apd.objectkamarfk
left join kelas_m kl on kl.id = apd.objectkelasfk)sql";

// The tables are static, so the returned reference outlives the call.
const reporttexts::TitleTable &titleOf(KindColumns which)
{
    static const reporttexts::TitleTable recap{
        QStringLiteral("REKAPITULASI PENDAPATAN"),
        {{16, QStringLiteral("REKAPITULASI PENDAPATAN RAWAT INAP")}, {18, QStringLiteral("REKAPITULASI PENDAPATAN RAWAT JALAN")}},
        QStringLiteral("REKAPITULASI PENDAPATAN RAWAT JALAN")};
    static const reporttexts::TitleTable daily{
        QStringLiteral("RINCIAN PENDAPATAN HARIAN PER KELAS"),
        {{16, QStringLiteral("RINCIAN PENDAPATAN HARIAN PER KELAS RAWAT INAP")},
         {18, QStringLiteral("RINCIAN PENDAPATAN HARIAN PER KELAS RAWAT JALAN")}},
        std::nullopt};
    return which == KindColumns::Recap ? recap : daily;
}

} // namespace

Prepared kindColumns(const Args &a, KindColumns which)
{
    const bool daily = which == KindColumns::DailyDetail;
    // The registrations of the daily detail, split at "|": each item is one registration number.
    const QStringList registrations =
        daily ? printing::reportfilters::keyList(arg(a, QStringLiteral("registrationNumbers")), u'|', QStringLiteral("registration list"))
              : QStringList();
    // Kept once for both the filter and the title, so the heading names the department the rows
    // were chosen by.
    const QString departmentId = arg(a, QStringLiteral("departmentId"));
    // One call fills all placeholders in a single pass, including the repeated %1. A line of kind
    // 15 with price 50000 and quantity 2 shows 50000 under Tindakan and 2 under VolTindakan in the
    // detail.
    const QString sql = QString::fromUtf8(kKindColumnsSql)
                            .arg(daily ? QStringLiteral("102, 15, 26, 107, 22, 49, 74, 108") : QStringLiteral("102"),
                                 daily ? QString::fromUtf8(kDailyColumns) : QString(),
                                 daily ? QString::fromUtf8(kDailyJoins) : QString());
    Prepared p;
    p.data = Statement(sql, bounds(a).values());
    // The recap keeps just the kinds that have an amount column. The detail also lists other kinds
    // by product name, with 0 in every amount column.
    if (daily)
        p.data.append(QStringLiteral(" and djp.objectjenisprodukfk is not null and djp.objectjenisprodukfk <> 97"
                                     " and pr.id not in (10011572, 10011571, 402611)"));
    else
        p.data.append(QStringLiteral(" and jp.id in (25, 99, 100, 101, 102, 27666)"));
    // For the recap the list is empty, as its arguments carry no registration numbers.
    p.data.append(printing::reportfilters::inListIfGiven(QStringLiteral("pd.noregistrasi"), registrations));
    // dv is the department of the visited room, so a registration shows only its services given
    // there.
    p.data.append(equalsIfGiven(QStringLiteral("dv.id"), departmentId, QStringLiteral("department")));
    p.data.append(equalsIfGiven(QStringLiteral("rv.id"), arg(a, QStringLiteral("roomId")), QStringLiteral("room")));
    // Without this guard the recap would name kl, which its statement does not join, and the query
    // would fail.
    if (daily)
        p.data.append(equalsIfGiven(QStringLiteral("kl.id"), arg(a, QStringLiteral("classId")), QStringLiteral("class")));
    // The registration and the service time keep the lines in the same order every time it prints.
    p.data.append(QStringLiteral("\norder by pd.noregistrasi, pp.tglpelayanan"));

    addPeriodAndPrintedBy(p, a, period::kDays);
    addTitle(p, titleOf(which), departmentId);
    return p;
}

} // namespace tallyhost::management::servicereports
