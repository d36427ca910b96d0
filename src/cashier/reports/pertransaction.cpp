/*
 * Builds the queries of three cashier reports: receipts with their transaction kind, receipts with
 * their bill's amounts split by product group, and the deposits of discharged inpatients. No data
 * is read here; the functions only put together SQL text, the period that fills its ? placeholders
 * and the optional conditions. The two receipt reports share one set of conditions. The first
 * report and the deposit list hand their part to the receiptsql helpers, while the detail report
 * has a complete statement of its own and fills its numbered placeholders itself.
 */
#include "cashier/reports/cashierreports.h"

#include "cashier/reports/receiptsql.h"
#include "printing/incomesql.h"

namespace tallyhost::cashier::reports {

namespace {

namespace filters = printing::reportfilters;
using printing::periodreport::period;

// What a receipt paid: a service bill, or by the bill number a laundry or a pharmacy sale.
constexpr auto kTransactionKind = R"sql(case when sp.noregistrasifk is not null then 'Pelayanan Umum'
            when sp.nostruk like 'NL%' then 'Laundry'
            when left(sp.nostruk, 2) = 'OB' then 'Farmasi'
       end as jenistransaksi,
       )sql";

// One row per receipt of the period with its bill's amounts per product group: the bill's services and
// its detail lines are summed each on their own, so neither repeats the other, and a bill paid by
// several receipts has them on its first receipt's row alone. A missing discount counts 0. %1: the
// receipt's payment, %2: whether the row is its bill's first, %3: the order.
constexpr auto kDetailSql = R"sql(
select rk.cash as tunai,
       rk.noncash as nontunai,
       case when %2 then coalesce(lines.nl_akomodasi, 0) else 0 end as nl_akomodasi,
       case when %2 then coalesce(lines.nl_farmasi, 0) else 0 end as nl_farmasi,
       case when %2 then coalesce(lines.nl_laundry, 0) else 0 end as nl_laundry,
       case when %2 then coalesce(lines.nl_jenazah, 0) else 0 end as nl_jenazah,
       case when %2 then coalesce(services.karcis, 0) else 0 end as karcis,
       case when %2 then coalesce(services.konsul, 0) else 0 end as konsul,
       case when %2 then coalesce(services.tindakan, 0) else 0 end as tindakan,
       case when %2 then coalesce(services.lab, 0) else 0 end as lab,
       case when %2 then coalesce(services.radiologi, 0) else 0 end as radiologi,
       case when %2 then coalesce(services.farmasi, 0) else 0 end as farmasi,
       coalesce(pd.noregistrasi, sp.nostruk) as noregistrasi,
       sbm.tglsbm,
       ps.nocm,
       coalesce(ps.namapasien, sp.namapasien_klien) as namapasien,
       coalesce(kps.kelompokpasien, 'non layanan') as kelompokpasien,
       ru.namaruangan,
       pg.namalengkap,
       kasir.namalengkap as kasir,
       sbm.totaldibayar,
       case when %2 then coalesce(sp.totalprekanan, 0) else 0 end as hutangpenjamin,
       case when %2 then sp.totalharusdibayar else 0 end as totalharusdibayar,
       lu.namauser as namalogin
from strukbuktipenerimaan_t sbm
join strukpelayanan_t sp on sp.norec = sbm.nostrukfk
%1
left join loginuser_s lu on lu.id = sbm.objectpegawaipenerimafk
left join pegawai_m kasir on kasir.id = lu.objectpegawaifk
left join pasiendaftar_t pd on pd.norec = sp.noregistrasifk
left join pasien_m ps on ps.id = sp.nocmfk
left join pegawai_m pg on pg.id = pd.objectpegawaifk
left join ruangan_m ru on ru.id = pd.objectruanganlastfk
left join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
left join lateral (
    select sum(case when kp.id = 25 then pp.hargajual * pp.jumlah - coalesce(pp.hargadiscount, 0) end) as karcis,
           sum(case when kp.id = 26 then pp.hargajual * pp.jumlah - coalesce(pp.hargadiscount, 0) end) as konsul,
           sum(case when kp.id in (3, 4, 8, 9, 10, 11, 13, 14) then pp.hargajual * pp.jumlah - coalesce(pp.hargadiscount, 0) end)
               as tindakan,
           sum(case when kp.id = 1 then pp.hargajual * pp.jumlah - coalesce(pp.hargadiscount, 0) end) as lab,
           sum(case when kp.id = 2 then pp.hargajual * pp.jumlah - coalesce(pp.hargadiscount, 0) end) as radiologi,
           sum(case when pp.aturanpakai is not null then pp.hargajual * pp.jumlah + pp.jasa end) as farmasi
    from pelayananpasien_t pp
    left join produk_m pr on pr.id = pp.produkfk
    left join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
    left join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
    left join kelompokproduk_m kp on kp.id = jp.objectkelompokprodukfk
    where pp.strukfk = sp.norec) services on true
left join lateral (
    select sum(case when kp.id = 25 then spd.hargasatuan * spd.qtyproduk end) as nl_akomodasi,
           sum(case when kp.id = 24 then spd.hargasatuan * spd.qtyproduk end) as nl_farmasi,
           sum(case when kp.id = 20 then spd.hargasatuan * spd.qtyproduk end) as nl_laundry,
           sum(case when kp.id = 16 then spd.hargasatuan * spd.qtyproduk end) as nl_jenazah
    from strukpelayanandetail_t spd
    left join produk_m pr on pr.id = spd.objectprodukfk
    left join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
    left join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
    left join kelompokproduk_m kp on kp.id = jp.objectkelompokprodukfk
    where spd.nostrukfk = sp.norec) lines on true
where sbm.tglsbm >= cast(? as timestamp) and sbm.tglsbm < cast(? as timestamp){filters}%3)sql";

// The deposits of discharged inpatients: per registration of department 35 or 16 with a discharge,
// the sum of its deposit services, and the whole days from the registration to the start of today.
constexpr auto kDepositSql = R"sql(
select * from (
    select pd.tglregistrasi,
           extract(day from current_date::timestamp - pd.tglregistrasi)::integer as hari,
           pd.noregistrasi,
           ps.nocm,
           ps.namapasien,
           kl.namakelas,
           kps.kelompokpasien,
           rk.namarekanan,
           ru.namaruangan,
           sum(pp.hargajual * pp.jumlah) as deposit,
           pd.objectkelompokpasienlastfk,
           pd.objectkelasfk,
           pd.objectrekananfk,
           pd.objectruanganlastfk
    from pasiendaftar_t pd
    join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
    join ruangan_m ru on ru.id = pd.objectruanganlastfk
    join pasien_m ps on ps.id = pd.nocmfk
    join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
    left join kelas_m kl on kl.id = pd.objectkelasfk
    left join rekanan_m rk on rk.id = pd.objectrekananfk
    where ru.objectdepartemenfk in (35, 16)
      and pd.tglpulang is not null
      and pp.produkfk = 402611
    group by pd.tglregistrasi, pd.objectkelompokpasienlastfk, pd.objectkelasfk, pd.objectrekananfk,
             pd.objectruanganlastfk, pd.noregistrasi, ps.nocm, ps.namapasien, kl.namakelas, kps.kelompokpasien,
             rk.namarekanan, ru.namaruangan
) deposits
where tglregistrasi >= cast(? as timestamp) and tglregistrasi < cast(? as timestamp))sql";

// The receipts of the per-transaction reports are filtered by doctor, last room and cashier.
QList<doc::Clause> transactionFilters()
{
    // The conditions name aliases, not tables, so a query that takes them must join the
    // registration as pd and have whatever kCashier refers to. pd is left joined in the receipt
    // queries: once a doctor or a room is given, a sale without registration has null there, fails
    // the comparison and drops out of the report.
    return {filters::equalsIfGiven(QStringLiteral("pd.objectpegawaifk"), QStringLiteral("doctorId"), QStringLiteral("doctor")),
            filters::equalsIfGiven(QStringLiteral("pd.objectruanganlastfk"), QStringLiteral("roomId"), QStringLiteral("room")),
            filters::equalsIfGiven(QString::fromLatin1(receiptsql::kCashier), QStringLiteral("cashierId"), QStringLiteral("cashier"))};
}

} // namespace

// The registration decides before the bill number. A bill with a registration is 'Pelayanan Umum'
// even if its number starts with NL; without one, NL17 gives 'Laundry', OB17 gives 'Farmasi', and
// a number with another start leaves the kind null.
doc::Query receiptsPerTransaction()
{
    receiptsql::Columns columns;
    // The shared select list goes on with rk.cash directly after this fragment, so the fragment
    // has to end with its own comma. Without it the statement would not parse.
    columns.leading = QString::fromUtf8(kTransactionKind);
    columns.cashier = QStringLiteral("kasir.namalengkap");
    columns.login = QStringLiteral("lu.namauser");
    return receiptsql::baseQuery(columns, transactionFilters());
}

// Each of the two sums runs in a lateral subquery without grouping, which yields exactly one row
// even for a bill without lines, so these joins neither repeat nor lose a receipt. A bill of 500
// paid by receipts of 300 and 200 shows 300 and 200 as totaldibayar, but 500 and 0 as
// totalharusdibayar, so adding up the column counts the bill once.
doc::Query receiptsPerTransactionDetail()
{
    // One arg call with three texts fills the placeholders in a single pass; chained calls would
    // search the inserted SQL for placeholders too. {filters} stands before %3, so the conditions
    // still belong to the where clause and the order comes after them.
    return {.sql = QString::fromUtf8(kDetailSql).arg(printing::incomesql::receiptKindJoin(QStringLiteral("sbm")),
                                                     QString::fromLatin1(receiptsql::kFirstOfItsBill), QString::fromLatin1(receiptsql::kOrder)),
            .binds = {period()},
            .places = {{"filters", transactionFilters()}}};
}

// The period is tested against the registration, not the discharge, and its end is excluded. A
// patient registered on 1 March at 10:00 and listed on 4 March has 2 days and 14 hours up to
// midnight, so hari is 2. The inner join to the deposit services leaves out registrations that
// have none.
doc::Query dischargedDeposits()
{
    // The helper adds conditions and an order with bare column names. The grouped query is
    // therefore wrapped in an outer select that exposes each of those names once, and the text
    // ends inside its where clause.
    return receiptsql::registrationList(kDepositSql);
}

} // namespace tallyhost::cashier::reports
