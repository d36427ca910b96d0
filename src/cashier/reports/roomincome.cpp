/*
 * Assembles the room income statement from one shared body and adds the report's heading texts.
 * Recap and detail use the same joins, period and filters, so both cover the same service lines
 * and differ only in columns, grouping and order. The pieces must be appended in sequence: body,
 * filters, then grouping.
 */
#include "cashier/reports/cashierreports.h"

#include "printing/incomesql.h"

namespace tallyhost::cashier::reports {

namespace {

using namespace printing::periodreport::builder;

// The service lines of whole days per visit room and patient group (and, in the detail, per
// registration, bill and receipt). The bill's guarantor parts are not joined: a bill with two of them
// is still counted once. %1: the amount kinds, %2: the detail's columns.
constexpr auto kRoomIncomeSql = R"sql(
select apd.objectruanganfk,
       ru.namaruangan,
       %1,
       kps.id as idkelompokpasien,
       kps.kelompokpasien%2
from pelayananpasien_t pp
join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
join ruangan_m ru on ru.id = apd.objectruanganfk
join produk_m pr on pr.id = pp.produkfk
join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
join kelompokproduk_m kp on kp.id = jp.objectkelompokprodukfk
join pasien_m ps on ps.id = pd.nocmfk
join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
left join strukpelayanan_t sp on sp.norec = pp.strukfk
left join strukbuktipenerimaan_t sbm on sbm.norec = sp.nosbmlastfk
left join pegawai_m pg on pg.id = apd.objectpegawaifk
where pp.tglpelayanan >= cast(? as timestamp) and pp.tglpelayanan < cast(? as timestamp))sql";

// Starts with a comma because it follows the last recap column directly. A line without a bill, or
// whose bill has no last receipt, shows 'Belum'; the left joins keep such lines in the report.
constexpr auto kDetailColumns = R"sql(,
       pd.noregistrasi,
       ps.nocm,
       ps.namapasien,
       case when pp.strukfk is null or sbm.norec is null then 'Belum' else 'Sudah' end as statusbayar)sql";

constexpr auto kRecapGrouping = R"sql(
group by apd.objectruanganfk, ru.namaruangan, kps.id, kps.kelompokpasien
order by ru.namaruangan, kps.kelompokpasien)sql";

// The payment status is computed from pp.strukfk and sbm.norec, so both must be grouped. A
// registration with two bills in one room therefore gives two rows, while its unbilled lines there
// share one.
constexpr auto kDetailGrouping = R"sql(
group by apd.objectruanganfk, ru.namaruangan, kps.id, kps.kelompokpasien, pd.noregistrasi, ps.nocm, ps.namapasien,
         pp.strukfk, sbm.norec
order by pd.noregistrasi, ru.namaruangan)sql";

} // namespace

Prepared roomIncome(const Args &a, RoomIncome which)
{
    printing::incomesql::AmountKinds kinds;
    kinds.counts = true;
    const bool detail = which == RoomIncome::Detail;
    Prepared p;
    // The recap fills %2 with an empty text. The two period values bind the body's two question
    // marks in order, and the end is exclusive.
    p.data = Statement(QString::fromUtf8(kRoomIncomeSql)
                           .arg(printing::incomesql::amountKindColumns(kinds), detail ? QString::fromUtf8(kDetailColumns) : QString()),
                       PeriodBounds::wholeDaysOf(arg(a, QStringLiteral("dateFrom")), arg(a, QStringLiteral("dateTo"))).values());
    // The filters extend the where clause, so they have to come before the grouping is appended.
    p.data.append(equalsIfGiven(QStringLiteral("apd.objectruanganfk"), arg(a, QStringLiteral("roomId")), QStringLiteral("room")));
    p.data.append(equalsIfGiven(QStringLiteral("pd.objectkelompokpasienlastfk"), arg(a, QStringLiteral("patientGroupId")),
                                QStringLiteral("patient group")));
    p.data.append(QString::fromUtf8(detail ? kDetailGrouping : kRecapGrouping));
    addPeriodAndPrinterOf(p, a, period::kWholeDays, QStringLiteral("printedById"));
    p.parameters.insert(QStringLiteral("PatientType"), reporttexts::patientType(arg(a, QStringLiteral("patientGroupId"))));
    return p;
}

} // namespace tallyhost::cashier::reports
