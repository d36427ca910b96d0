#include "cashier/reports/receiptsql.h"

#include "printing/incomesql.h"

namespace tallyhost::cashier::reports::receiptsql {

namespace {

constexpr auto kBaseSql = R"sql(
select %1case when rk.kind = 1 then sbm.totaldibayar else 0 end as tunai,
       case when rk.kind > 1 then sbm.totaldibayar else 0 end as nontunai,
       coalesce(pd.noregistrasi, sp.nostruk) as noregistrasi,
       sbm.tglsbm,
       ps.nocm,
       coalesce(ps.namapasien, sp.namapasien_klien) as namapasien,
       %2 as kelompokpasien,
       ru.namaruangan,
       pg.namalengkap,
       %3 as kasir,
       sbm.totaldibayar,
       coalesce(sp.totalprekanan, 0) as "hutangPenjamin",
       sp.totalharusdibayar,
       %4 as "namaLogin"
from strukbuktipenerimaan_t sbm
join strukpelayanan_t sp on sp.norec = sbm.nostrukfk
%5
left join loginuser_s lu on lu.id = sbm.objectpegawaipenerimafk
left join pegawai_m kasir on kasir.id = lu.objectpegawaifk
left join pasiendaftar_t pd on pd.norec = sp.noregistrasifk
left join pasien_m ps on ps.id = sp.nocmfk
left join pegawai_m pg on pg.id = pd.objectpegawaifk
left join ruangan_m ru on ru.id = pd.objectruanganlastfk
left join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
where sbm.tglsbm between cast(? as timestamp) and cast(? as timestamp))sql";

} // namespace

QString baseSql(const Columns &c)
{
    return QString::fromUtf8(kBaseSql).arg(c.leading, c.patientGroup, c.cashier, c.login,
                                           printing::incomesql::receiptKindJoin(QLatin1String(kReceipt)));
}

printing::reportfilters::Statement registrationSearch(const printing::periodreport::Args &args)
{
    using namespace printing::periodreport::builder;
    Statement s = equalsIfGiven(QStringLiteral("objectruanganlastfk"), arg(args, QStringLiteral("roomId")), QStringLiteral("room"));
    s.append(equalsIfGiven(QStringLiteral("objectkelompokpasienlastfk"), arg(args, QStringLiteral("patientGroupId")),
                           QStringLiteral("patient group")));
    s.append(filters::containsIfGiven(QStringLiteral("noregistrasi"), arg(args, QStringLiteral("registrationNo"))));
    s.append(filters::containsIfGiven(QStringLiteral("nocm"), arg(args, QStringLiteral("recordNo"))));
    s.append(filters::containsIfGiven(QStringLiteral("namapasien"), arg(args, QStringLiteral("patientName"))));
    return s;
}

} // namespace tallyhost::cashier::reports::receiptsql
