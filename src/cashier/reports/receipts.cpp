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
// sales without registration. Every service counts once, in the kind of its bill's receipt. %1: the
// receipt kind, %2: the filters of the first part, %3: the filters of the second.
constexpr auto kVisitRoomSql = R"sql(
select * from (
select sum(case when rk.kind = 1 then line.amount else 0 end) as tunai,
       sum(case when rk.kind > 1 then line.amount else 0 end) as nontunai,
       pd.noregistrasi,
       sbm.tglsbm,
       ps.nocm,
       ps.namapasien,
       kps.kelompokpasien,
       ru.namaruangan,
       pg.namalengkap,
       kasir.namaexternal as kasir,
       sum(line.amount) as totaldibayar,
       coalesce(sp.totalprekanan, 0) as "hutangPenjamin",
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
group by pd.noregistrasi, sbm.tglsbm, ps.nocm, ps.namapasien, kps.kelompokpasien, ru.namaruangan, pg.namalengkap,
         kasir.namaexternal, coalesce(sp.totalprekanan, 0), lu.namaexternal
union all
select case when rk.kind = 1 then sbm.totaldibayar else 0 end,
       case when rk.kind > 1 then sbm.totaldibayar else 0 end,
       sp.nostruk,
       sbm.tglsbm,
       '-',
       sp.namapasien_klien,
       'Non Layanan',
       '-',
       '-',
       kasir.namaexternal,
       sbm.totaldibayar,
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

// The cashier list and the payment kind of the reports that take them.
Statement cashierListAndKind(const Args &a, const QString &receipt)
{
    Statement s = filters::inListIfGiven(QString::fromLatin1(receiptsql::kCashier),
                                         filters::idList(arg(a, QStringLiteral("cashierIds")), u',', QStringLiteral("cashier list")));
    s.append(filters::paymentKindCondition(arg(a, QStringLiteral("paymentKindId")), QString::fromLatin1(receiptsql::kKind),
                                           incomesql::receiptHasKind(receipt)));
    return s;
}

} // namespace

Prepared receipts(const Args &a, Receipts which)
{
    receiptsql::Columns columns;
    if (which == Receipts::Cafe)
        columns.patientGroup = QStringLiteral("case when sp.objectruanganfk = %1 then 'CAFE DAHLIA MEKAR' else kps.kelompokpasien end")
                                   .arg(kCafeRoom);
    Prepared p;
    p.data = Statement(receiptsql::baseSql(columns), bounds(a).values());
    if (which == Receipts::Base)
        p.data.append(equalsIfGiven(QString::fromLatin1(receiptsql::kCashier), arg(a, QStringLiteral("cashierId")), QStringLiteral("cashier")));
    else
        p.data.append(cashierListAndKind(a, QString::fromLatin1(receiptsql::kReceipt)));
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
    Statement registered = cashierListAndKind(a, QStringLiteral("sbm.norec"));
    registered.append(equalsIfGiven(QStringLiteral("ru.objectdepartemenfk"), arg(a, QStringLiteral("departmentId")), QStringLiteral("department")));
    registered.append(equalsIfGiven(QStringLiteral("pd.objectruanganlastfk"), arg(a, QStringLiteral("roomId")), QStringLiteral("room")));
    const Statement sales = cashierListAndKind(a, QStringLiteral("sbm.norec"));
    Prepared p;
    p.data = Statement(QString::fromUtf8(kVisitRoomSql).arg(incomesql::receiptKindJoin(QStringLiteral("sbm.norec")), registered.text(), sales.text()),
                       bounds(a).values() + registered.values() + bounds(a).values() + sales.values());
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
