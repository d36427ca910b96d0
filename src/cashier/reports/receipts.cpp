#include "cashier/reports/cashierreports.h"

#include "cashier/reports/receiptsql.h"
#include "printing/incomesql.h"

namespace tallyhost::cashier::reports {

namespace {

using namespace printing::periodreport::builder;
namespace incomesql = printing::incomesql;

// The cafe's bills are the bills of its room; its patients are the cafe's guests.
constexpr int kCafeRoom = 831;

// The services of each paid bill with registration, summed per registration and visit room, then the
// sales without registration. Every service counts once. What the bill's last receipt paid (in all,
// in cash, in other kinds) and the bill's guarantor share stand on the bill's first room alone, so the
// columns add up to what the receipts took and what the guarantors owe, however many rooms a bill
// has. %1: the receipt's payment, %2: the filters of the first part, %3: those of the second, %4: what
// a receipt counts as paid.
constexpr auto kVisitRoomSql = R"sql(
select * from (
select case when %5 then rk.cash else 0 end as tunai,
       case when %5 then rk.noncash else 0 end as nontunai,
       pd.noregistrasi,
       sbm.tglsbm,
       ps.nocm,
       ps.namapasien,
       kps.kelompokpasien,
       ru.namaruangan,
       pg.namalengkap,
       kasir.namaexternal as kasir,
       case when %5 then %4 else 0 end as totaldibayar,
       case when %5 then coalesce(sp.totalprekanan, 0) else 0 end as "hutangPenjamin",
       sum(line.amount) as totalharusdibayar,
       lu.namaexternal as "namaLogin"
from pasiendaftar_t pd
join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
join strukpelayanan_t sp on sp.norec = pp.strukfk
join strukbuktipenerimaan_t sbm on sbm.norec = sp.nosbmlastfk
cross join lateral (select (pp.hargajual - coalesce(pp.hargadiscount, 0)) * pp.jumlah + coalesce(pp.jasa, 0) as amount) line
%1
left join loginuser_s lu on lu.id = sbm.objectpegawaipenerimafk
left join pegawai_m kasir on kasir.id = lu.objectpegawaifk
left join pasien_m ps on ps.id = sp.nocmfk
left join pegawai_m pg on pg.id = pd.objectpegawaifk
left join ruangan_m ru on ru.id = apd.objectruanganfk
left join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
where sbm.tglsbm >= cast(? as timestamp) and sbm.tglsbm < cast(? as timestamp)%2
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
       %4,
       coalesce(sp.totalprekanan, 0),
       sp.totalharusdibayar,
       lu.namaexternal
from strukpelayanan_t sp
join strukbuktipenerimaan_t sbm on sbm.norec = sp.nosbmlastfk
%1
left join loginuser_s lu on lu.id = sbm.objectpegawaipenerimafk
left join pegawai_m kasir on kasir.id = lu.objectpegawaifk
where sp.noregistrasifk is null
  and sbm.tglsbm >= cast(? as timestamp) and sbm.tglsbm < cast(? as timestamp)%3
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
  and pd.objectkelompokpasienlastfk = 5)sql";

// The cashier list of the reports that take one.
Statement cashierList(const Args &a)
{
    return filters::inListIfGiven(QString::fromLatin1(receiptsql::kCashier),
                                  filters::idList(arg(a, QStringLiteral("cashierIds")), u',', QStringLiteral("cashier list")));
}

filters::PaymentKinds paymentKinds(const Args &a)
{
    return filters::PaymentKinds::fromRequest(arg(a, QStringLiteral("paymentKindId")));
}

} // namespace

Prepared receipts(const Args &a, Receipts which)
{
    receiptsql::Columns columns;
    if (which == Receipts::Cafe)
        columns.patientGroup = QStringLiteral("case when sp.objectruanganfk = %1 then 'CAFE DAHLIA MEKAR' else kps.kelompokpasien end")
                                   .arg(kCafeRoom);
    Prepared p;
    if (which == Receipts::Base) {
        p.data = receiptsql::baseStatement(bounds(a), columns);
        p.data.append(equalsIfGiven(QString::fromLatin1(receiptsql::kCashier), arg(a, QStringLiteral("cashierId")), QStringLiteral("cashier")));
    } else {
        p.data = receiptsql::baseStatement(bounds(a), columns, paymentKinds(a));
        p.data.append(cashierList(a));
    }
    p.data.append(equalsIfGiven(QStringLiteral("ru.objectdepartemenfk"), arg(a, QStringLiteral("departmentId")), QStringLiteral("department")));
    p.data.append(equalsIfGiven(QStringLiteral("pd.objectruanganlastfk"), arg(a, QStringLiteral("roomId")), QStringLiteral("room")));
    if (which == Receipts::Cafe)
        p.data.append(QStringLiteral(" and sp.objectruanganfk = %1").arg(kCafeRoom));
    p.data.append(QString::fromLatin1(receiptsql::kOrder));
    addPeriodAndPrintedBy(p, a, period::kAsReceived);
    return p;
}

Prepared receiptsPerVisitRoom(const Args &a)
{
    const filters::PaymentKinds kinds = paymentKinds(a);
    const incomesql::ReceiptPayment payment = incomesql::receiptPaymentJoin(QStringLiteral("sbm.norec"), kinds);
    Statement sales = cashierList(a);
    if (!kinds.keepsEvery())
        sales.append(QStringLiteral(" and rk.kept"));
    Statement registered = sales;
    registered.append(equalsIfGiven(QStringLiteral("ru.objectdepartemenfk"), arg(a, QStringLiteral("departmentId")), QStringLiteral("department")));
    registered.append(equalsIfGiven(QStringLiteral("pd.objectruanganlastfk"), arg(a, QStringLiteral("roomId")), QStringLiteral("room")));
    const QString paid = kinds.keepsEvery() ? QStringLiteral("sbm.totaldibayar") : QStringLiteral("rk.cash + rk.noncash");
    const QString firstRoom = QStringLiteral("row_number() over (partition by sp.norec order by ru.namaruangan, ru.id) = 1");
    const QVariantList span = bounds(a).values();
    Prepared p;
    p.data = Statement(QString::fromUtf8(kVisitRoomSql).arg(payment.join, registered.text(), sales.text(), paid, firstRoom),
                       payment.values + span + registered.values() + payment.values + span + sales.values());
    addPeriodAndPrintedBy(p, a, period::kAsReceived);
    return p;
}

Prepared companyReceipts(const Args &a)
{
    Prepared p;
    p.data = Statement(QString::fromUtf8(kCompanySql), bounds(a).values());
    p.data.append(equalsIfGiven(QStringLiteral("ru.id"), arg(a, QStringLiteral("roomId")), QStringLiteral("room")));
    p.data.append(equalsIfGiven(QStringLiteral("pg.id"), arg(a, QStringLiteral("doctorId")), QStringLiteral("doctor")));
    p.data.append(QStringLiteral("\norder by pd.noregistrasi, sp.tglstruk, sppj.norec"));
    addPeriodAndPrintedBy(p, a, period::kAsReceived);
    return p;
}

} // namespace tallyhost::cashier::reports
