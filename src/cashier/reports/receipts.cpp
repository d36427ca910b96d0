/*
 * Builds the receipt lists in their variants, the receipts per visit room and the list of
 * guarantor parts for company patients. The receipt lists only choose columns and conditions and
 * leave the statement to receiptsql, while the other two have SQL texts of their own. The visit
 * room report joins two selects, one for bills with registration and one for sales without, so its
 * period is bound twice and its conditions are given for each half. Small helpers keep the
 * argument names for cashiers, department and room the same in all of them.
 */
#include "cashier/reports/cashierreports.h"

#include "cashier/reports/receiptsql.h"
#include "printing/incomesql.h"

namespace tallyhost::cashier::reports {

namespace {

namespace filters = printing::reportfilters;
namespace incomesql = printing::incomesql;
using printing::periodreport::period;

// The cafe's bills are the bills of its room; its patients are the cafe's guests.
constexpr int kCafeRoom = 831;

// The services of each paid bill with registration, summed per registration and visit room, then the
// sales without registration. Every service counts once. What the bill's last receipt paid (in all,
// in cash, in other kinds) and the bill's guarantor share stand on the bill's first room alone, so the
// columns add up to what the receipts took and what the guarantors owe, however many rooms a bill
// has.
constexpr auto kVisitRoomSql = R"sql(
select * from (
select case when %1 then rk.cash else 0 end as tunai,
       case when %1 then rk.noncash else 0 end as nontunai,
       pd.noregistrasi,
       sbm.tglsbm,
       ps.nocm,
       ps.namapasien,
       kps.kelompokpasien,
       ru.namaruangan,
       pg.namalengkap,
       kasir.namaexternal as kasir,
       case when %1 then {paid} else 0 end as totaldibayar,
       case when %1 then coalesce(sp.totalprekanan, 0) else 0 end as "hutangPenjamin",
       sum(line.amount) as totalharusdibayar,
       lu.namaexternal as "namaLogin"
from pasiendaftar_t pd
join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
join strukpelayanan_t sp on sp.norec = pp.strukfk
join strukbuktipenerimaan_t sbm on sbm.norec = sp.nosbmlastfk
cross join lateral (select (pp.hargajual - coalesce(pp.hargadiscount, 0)) * pp.jumlah + coalesce(pp.jasa, 0) as amount) line
{payment}
left join loginuser_s lu on lu.id = sbm.objectpegawaipenerimafk
left join pegawai_m kasir on kasir.id = lu.objectpegawaifk
left join pasien_m ps on ps.id = sp.nocmfk
left join pegawai_m pg on pg.id = pd.objectpegawaifk
left join ruangan_m ru on ru.id = apd.objectruanganfk
left join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
where sbm.tglsbm >= cast(? as timestamp) and sbm.tglsbm < cast(? as timestamp){registered}
group by sp.norec, sbm.norec, pd.noregistrasi, sbm.tglsbm, ps.nocm, ps.namapasien, kps.kelompokpasien, ru.id, ru.namaruangan,
         pg.namalengkap, kasir.namaexternal, sp.totalprekanan, lu.namaexternal, rk.cash, rk.noncash, sbm.totaldibayar
union all
select rk.cash,
       rk.noncash,
       sp.nostruk,
       sbm.tglsbm,
       '-',
       sp.namapasien_klien,
       'Non Layanan',
       '-',
       '-',
       kasir.namaexternal,
       {paid},
       coalesce(sp.totalprekanan, 0),
       sp.totalharusdibayar,
       lu.namaexternal
from strukpelayanan_t sp
join strukbuktipenerimaan_t sbm on sbm.norec = sp.nosbmlastfk
{payment}
left join loginuser_s lu on lu.id = sbm.objectpegawaipenerimafk
left join pegawai_m kasir on kasir.id = lu.objectpegawaifk
where sp.noregistrasifk is null
  and sbm.tglsbm >= cast(? as timestamp) and sbm.tglsbm < cast(? as timestamp){sales}
) receipts
order by tglsbm, noregistrasi)sql";

// The guarantor parts of the company patients' bills of the period, each once however many services
// its bill has.
constexpr auto kCompanySql = R"sql(
select distinct kps.kelompokpasien,
       sppj.norec,
       sp.tglstruk,
       pd.noregistrasi,
       pd.tglregistrasi,
       ps.nocm,
       ps.namapasien,
       ru.namaruangan,
       pg.namalengkap,
       sppj.totalppenjamin,
       sppj.totalharusdibayar,
       sppj.totalsudahdibayar,
       sppj.totalharusdibayar - sppj.totalppenjamin as "sisaBayar",
       sppj.totalbiaya,
       sppj.noverifikasi
from strukpelayananpenjamin_t sppj
join strukpelayanan_t sp on sp.norec = sppj.nostrukfk
join pelayananpasien_t pp on pp.strukfk = sp.norec
join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
join pasien_m ps on ps.id = pd.nocmfk
left join pegawai_m pg on pg.id = pd.objectpegawaifk
left join ruangan_m ru on ru.id = pd.objectruanganlastfk
left join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
where sp.tglstruk >= cast(? as timestamp) and sp.tglstruk < cast(? as timestamp)
  and pd.objectkelompokpasienlastfk = 5{filters}
order by pd.noregistrasi, sp.tglstruk, sppj.norec)sql";

// The cashier list of the reports that take one.
doc::Clause cashierList()
{
    return filters::idsIfGiven(QString::fromLatin1(receiptsql::kCashier), QStringLiteral("cashierIds"), u',', QStringLiteral("cashier list"));
}

// The column is passed in because the alias ru stands for a different room from query to query:
// the registration's last room or the room of the visit.
doc::Clause department(const char *column)
{
    return filters::equalsIfGiven(QString::fromUtf8(column), QStringLiteral("departmentId"), QStringLiteral("department"));
}

doc::Clause room(const char *column)
{
    return filters::equalsIfGiven(QString::fromUtf8(column), QStringLiteral("roomId"), QStringLiteral("room"));
}

} // namespace

// The variants differ in their arguments: Base takes a single cashierId and no payment kind, the
// others a list in cashierIds and a payment kind.
doc::Query receipts(Receipts which)
{
    receiptsql::Columns columns;
    if (which == Receipts::Cafe)
        columns.patientGroup = QStringLiteral("case when sp.objectruanganfk = %1 then 'CAFE DAHLIA MEKAR' else kps.kelompokpasien end")
                                   .arg(kCafeRoom);
    QList<doc::Clause> conditions;
    if (which == Receipts::Base)
        conditions << filters::equalsIfGiven(QString::fromLatin1(receiptsql::kCashier), QStringLiteral("cashierId"), QStringLiteral("cashier"));
    else
        conditions << cashierList();
    // In the shared query both columns hang on the left joined registration. Giving either
    // argument therefore leaves out receipts of bills without one.
    conditions << department("ru.objectdepartemenfk") << room("pd.objectruanganlastfk");
    // This tests the room of the bill itself, not the patient's last room, and so goes beside the
    // room condition above. A hand-written condition needs the leading " and ", since it is
    // appended straight to the where clause.
    if (which == Receipts::Cafe)
        conditions << QStringLiteral(" and sp.objectruanganfk = %1").arg(kCafeRoom);
    return receiptsql::baseQuery(columns, conditions, which == Receipts::Base ? QString() : QStringLiteral("paymentKindId"));
}

// A service of price 100, discount 10, quantity 2 and jasa 5 counts 185, as the discount is taken
// per unit and jasa once. A bill with services of 200 in room A and 100 in room B, paid with 300,
// gives two rows: totalharusdibayar is 200 and 100, totaldibayar 300 and 0.
doc::Query receiptsPerVisitRoom()
{
    const QString kinds = QStringLiteral("paymentKindId");
    // These conditions go into both halves. The sales half joins neither ru nor pd, so department
    // and room are added to the registered half alone, and sales stay listed when those are given.
    const QList<doc::Clause> sales{cashierList(), incomesql::keptReceipts(kinds)};
    // The window runs after where and group by, so it numbers the rows that are left: if a
    // condition removes room A, the payment moves to room B and is not lost. ru.id separates rooms
    // of the same name, so that just one row per bill gets number 1.
    const QString firstRoom = QStringLiteral("row_number() over (partition by sp.norec order by ru.namaruangan, ru.id) = 1");
    // The paid expression stands beside the sum in the grouped half, so it may only use columns
    // listed in the group by there, such as rk.cash, rk.noncash and sbm.totaldibayar.
    return {.sql = QString::fromUtf8(kVisitRoomSql).arg(firstRoom),
            .binds = {period(), period()},
            .places = {{"payment", {incomesql::receiptPayment(QStringLiteral("sbm"), kinds)}},
                       {"paid", {incomesql::receiptPaid(kinds)}},
                       {"registered", sales + QList<doc::Clause>{department("ru.objectdepartemenfk"), room("pd.objectruanganlastfk")}},
                       {"sales", sales}}};
}

// The join to the services repeats a guarantor part for each of them, and distinct folds the equal
// rows: three services of one registration still give one row. Selecting a column of the service
// or its visit would undo that. sisaBayar is what the guarantor part leaves over, 200 for 1000 due
// and 800 guaranteed.
doc::Query companyReceipts()
{
    return {.sql = QString::fromUtf8(kCompanySql),
            .binds = {period()},
            .places = {{"filters",
                        {room("ru.id"), filters::equalsIfGiven(QStringLiteral("pg.id"), QStringLiteral("doctorId"), QStringLiteral("doctor"))}}}};
}

} // namespace tallyhost::cashier::reports
