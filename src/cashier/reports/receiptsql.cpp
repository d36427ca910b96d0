#include "cashier/reports/receiptsql.h"

#include "printing/incomesql.h"

namespace tallyhost::cashier::reports::receiptsql {

namespace {

constexpr auto kBaseSql = R"sql(
select %1rk.cash as tunai,
       rk.noncash as nontunai,
       coalesce(pd.noregistrasi, sp.nostruk) as noregistrasi,
       sbm.tglsbm,
       ps.nocm,
       coalesce(ps.namapasien, sp.namapasien_klien) as namapasien,
       %2 as kelompokpasien,
       ru.namaruangan,
       pg.namalengkap,
       %3 as kasir,
       {paid} as totaldibayar,
       case when %5 then coalesce(sp.totalprekanan, 0) else 0 end as "hutangPenjamin",
       case when %5 then sp.totalharusdibayar else 0 end as totalharusdibayar,
       %4 as "namaLogin"
from strukbuktipenerimaan_t sbm
join strukpelayanan_t sp on sp.norec = sbm.nostrukfk
{payment}
left join loginuser_s lu on lu.id = sbm.objectpegawaipenerimafk
left join pegawai_m kasir on kasir.id = lu.objectpegawaifk
left join pasiendaftar_t pd on pd.norec = sp.noregistrasifk
left join pasien_m ps on ps.id = sp.nocmfk
left join pegawai_m pg on pg.id = pd.objectpegawaifk
left join ruangan_m ru on ru.id = pd.objectruanganlastfk
left join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
where sbm.tglsbm >= cast(? as timestamp) and sbm.tglsbm < cast(? as timestamp){filters}%6)sql";

} // namespace

doc::Query baseQuery(const Columns &c, QList<doc::Clause> filters, const QString &paymentKindArgument)
{
    namespace incomesql = printing::incomesql;
    QList<doc::Clause> payment{QString(incomesql::receiptKindJoin(QLatin1String(kReceipt)))};
    QList<doc::Clause> paid{"sbm.totaldibayar"};
    if (!paymentKindArgument.isEmpty()) {
        payment = {incomesql::receiptPayment(QLatin1String(kReceipt), paymentKindArgument)};
        paid = {incomesql::receiptPaid(paymentKindArgument)};
        filters.prepend(incomesql::keptReceipts(paymentKindArgument));
    }
    return {.sql = QString::fromUtf8(kBaseSql).arg(c.leading, c.patientGroup, c.cashier, c.login, QLatin1String(kFirstOfItsBill),
                                                   QLatin1String(kOrder)),
            .binds = {printing::periodreport::period()},
            .places = {{"payment", payment}, {"paid", paid}, {"filters", filters}}};
}

doc::Query registrationList(const char *sql)
{
    namespace filters = printing::reportfilters;
    return {.sql = QString::fromUtf8(sql) + QStringLiteral("{filters}\norder by tglregistrasi, noregistrasi"),
            .binds = {printing::periodreport::period()},
            .places = {{"filters",
                        {filters::equalsIfGiven(QStringLiteral("objectruanganlastfk"), QStringLiteral("roomId"), QStringLiteral("room")),
                         filters::equalsIfGiven(QStringLiteral("objectkelompokpasienlastfk"), QStringLiteral("patientGroupId"),
                                                QStringLiteral("patient group")),
                         filters::containsIfGiven(QStringLiteral("noregistrasi"), QStringLiteral("registrationNo")),
                         filters::containsIfGiven(QStringLiteral("nocm"), QStringLiteral("recordNo")),
                         filters::containsIfGiven(QStringLiteral("namapasien"), QStringLiteral("patientName"))}}}};
}

} // namespace tallyhost::cashier::reports::receiptsql
