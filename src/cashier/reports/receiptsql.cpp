/*
 * Holds the SQL that several cashier reports share: a statement with one row per receipt, and the
 * common ending of the registration lists. Both functions start from a text that ends inside its
 * where clause and append conditions to it, with bound values kept in the order of their
 * placeholders.
 */
#include "cashier/reports/receiptsql.h"

#include "printing/incomesql.h"

namespace tallyhost::cashier::reports::receiptsql {

namespace {

// %1: leading columns with their own trailing comma, or nothing, %2: patient group, %3: cashier,
// %4: login, %5: payment join, %6: amount paid, %7: whether the row is its bill's first.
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
       %6 as totaldibayar,
       case when %7 then coalesce(sp.totalprekanan, 0) else 0 end as "hutangPenjamin",
       case when %7 then sp.totalharusdibayar else 0 end as totalharusdibayar,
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
where sbm.tglsbm >= cast(? as timestamp) and sbm.tglsbm < cast(? as timestamp))sql";

} // namespace

// The result has no order by, so a caller can still append conditions and must put the order after
// them.
printing::reportfilters::Statement baseStatement(const printing::PeriodBounds &period, const Columns &c,
                                                 const printing::reportfilters::PaymentKinds &kept)
{
    const printing::incomesql::ReceiptPayment payment = printing::incomesql::receiptPaymentJoin(QLatin1String(kReceipt), kept);
    // Under a payment-kind filter a receipt counts with what its kept payments paid.
    const QString paid = kept.keepsEvery() ? QStringLiteral("sbm.totaldibayar") : QStringLiteral("rk.cash + rk.noncash");
    const QString firstOfItsBill = QLatin1String(kFirstOfItsBill);
    // Values are bound by position. The payment join stands before the where clause, so its values
    // come before the two of the period.
    printing::reportfilters::Statement s(
        QString::fromUtf8(kBaseSql).arg(c.leading, c.patientGroup, c.cashier, c.login, payment.join, paid, firstOfItsBill),
        payment.values + period.values());
    // The join only marks the receipts; this condition removes those without a kept payment. A
    // receipt of 300 in cash and 200 by card, with only cash kept, stays and counts 300.
    if (!kept.keepsEvery())
        s.append(QStringLiteral(" and rk.kept"));
    return s;
}

// The given text must end in a where clause whose only placeholders are the two period bounds, and
// must expose the columns below under these bare names.
printing::periodreport::Prepared registrationList(const printing::periodreport::Args &a, const char *sql)
{
    using namespace printing::periodreport::builder;
    Prepared p;
    p.data = Statement(QString::fromUtf8(sql), bounds(a).values());
    p.data.append(equalsIfGiven(QStringLiteral("objectruanganlastfk"), arg(a, QStringLiteral("roomId")), QStringLiteral("room")));
    p.data.append(equalsIfGiven(QStringLiteral("objectkelompokpasienlastfk"), arg(a, QStringLiteral("patientGroupId")),
                                QStringLiteral("patient group")));
    p.data.append(filters::containsIfGiven(QStringLiteral("noregistrasi"), arg(a, QStringLiteral("registrationNo"))));
    p.data.append(filters::containsIfGiven(QStringLiteral("nocm"), arg(a, QStringLiteral("recordNo"))));
    p.data.append(filters::containsIfGiven(QStringLiteral("namapasien"), arg(a, QStringLiteral("patientName"))));
    // The order has to come after the last condition. The registration number settles the order of
    // registrations made at the same time.
    p.data.append(QStringLiteral("\norder by tglregistrasi, noregistrasi"));
    addPeriodAndPrintedBy(p, a, period::kAsReceived);
    return p;
}

} // namespace tallyhost::cashier::reports::receiptsql
