/*
 * Builds the receipt report, its variants by registration time, the recap per bill and the summary
 * figures of the receipt report. Two SQL texts carry them: one groups the services of the bills by
 * cashier, visit room, doctor and registration, the other gives one row per bill with its cash,
 * other and guaranteed parts. Small builders fill the placeholders of these texts, and the public
 * functions add the period and the conditions. The summary is a hook rather than a query: it reads
 * the bill rows itself when a print call runs it and turns them into totals.
 */
#include "cashier/reports/cashierreports.h"

#include "core/koneksi.h"
#include "platform/apperror.h"
#include "printing/feesummary.h"
#include "printing/incomesql.h"
#include "printing/workinghours.h"

namespace tallyhost::cashier::reports {

namespace {

namespace filters = printing::reportfilters;
using printing::periodreport::period;
namespace feesummary = printing::feesummary;
namespace incomesql = printing::incomesql;

// The bills of the period with their services, per cashier, visit room and doctor, patient, payment
// kind, receipt room and registration. Every bill counts in the one kind of its last receipt. The
// receipt's room has names of its own beside the visit room's. %1: the first column, %2: the amount
// kinds, %3: the receipt kind, %4: the fee-component join, %5: the bill condition, %6: the grouping.
constexpr auto kDetailSql = R"sql(
select %1 as tglstruk,
       kasir.id,
       kasir.namalengkap as kasir,
       apd.objectruanganfk,
       ru.namaruangan,
       apd.objectpegawaifk,
       pg.namalengkap,
       ps.nocm,
       upper(ps.namapasien) as namapasien,
       %2,
       rk.kind as objectcarabayarfk,
       sbm.objectruanganfk as objectruanganfkpenerimaan,
       rs.namaruangan as namaruanganpenerimaan,
       pd.noregistrasi,
       case when rk.kind = 1 then '-' else 'v' end as cc,
       case when pd.objectkelompokpasienlastfk = 1 then '-' else 'v' end as pj
from strukpelayanan_t sp
join pelayananpasien_t pp on pp.strukfk = sp.norec
join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
join pegawai_m pg on pg.id = apd.objectpegawaifk
join ruangan_m ru on ru.id = apd.objectruanganfk
join produk_m pr on pr.id = pp.produkfk
join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
join kelompokproduk_m kp on kp.id = jp.objectkelompokprodukfk
join pasien_m ps on ps.id = sp.nocmfk%4
left join strukbuktipenerimaan_t sbm on sbm.norec = sp.nosbmlastfk
%3
left join loginuser_s lu on lu.id = sbm.objectpegawaipenerimafk
left join pegawai_m kasir on kasir.id = lu.objectpegawaifk
left join ruangan_m rs on rs.id = sbm.objectruanganfk
where sp.tglstruk >= cast(? as timestamp) and sp.tglstruk < cast(? as timestamp)%5{filters}%6)sql";

// %1 is the same expression as the first selected column, because PostgreSQL rejects a selected
// column that is neither grouped nor aggregated. It also sets how fine the rows are: with
// sp.tglstruk two bills of one registration at 09:00 and 11:00 stay two rows, with
// pd.tglregistrasi they merge if their cashier, rooms, doctor and payment kind agree.
constexpr auto kDetailGrouping = R"sql(
group by %1, kasir.id, kasir.namalengkap, apd.objectruanganfk, ru.namaruangan, apd.objectpegawaifk, pg.namalengkap,
         ps.nocm, ps.namapasien, rk.kind, sbm.objectruanganfk, rs.namaruangan, pd.noregistrasi, pd.objectkelompokpasienlastfk
order by pd.noregistrasi, kasir.namalengkap, ru.namaruangan)sql";

// The bills of the period, each once under the first visit (by key) of its registration, with what
// its patient paid in cash or by card, what is guaranteed, and its doctors' fee components. A bill
// whose last receipt was paid partly in cash and partly otherwise counts in both kinds, each with its
// part of the bill. %1: the receipt kind, %2: the patient's own share beside the guarantor's, %3: the
// order, %4: the cash part of the bill, %5: its other part.
constexpr auto kBillsSql = R"sql(
select pd.tglregistrasi as "tglRegistrasi",
       kasir.id,
       kasir.namalengkap as kasir,
       apd.objectruanganfk,
       ru.namaruangan,
       apd.objectpegawaifk,
       pg.namalengkap,
       sp.norec,
       case when rk.cashshare > 0 and pd.objectkelompokpasienlastfk = 1 then 1 else 0 end as "CH",
       case when rk.cashshare < 1 and pd.objectkelompokpasienlastfk = 1 then 1 else 0 end as "KK",
       case when pd.objectkelompokpasienlastfk > 1 then 1 else 0 end as "JM",
       case when pd.objectkelompokpasienlastfk = 1 then %4 else 0 end as "P_CH",
       case when pd.objectkelompokpasienlastfk = 1 then %5 else 0 end as "P_KK",
       case when pd.objectkelompokpasienlastfk > 1
            then coalesce(sp.totalprekanan, 0)%2 else 0 end as "P_JM",
       fee.m_jasa as "M_jasa",
       fee.pr_jasa as "Pr_Jasa"
from strukpelayanan_t sp
left join strukbuktipenerimaan_t sbm on sbm.norec = sp.nosbmlastfk
%1
left join loginuser_s lu on lu.id = sbm.objectpegawaipenerimafk
left join pegawai_m kasir on kasir.id = lu.objectpegawaifk
left join ruangan_m rs on rs.id = sbm.objectruanganfk
join lateral (
    select a.norec, a.noregistrasifk, a.objectruanganfk, a.objectpegawaifk
    from antrianpasiendiperiksa_t a
    where a.noregistrasifk = sp.noregistrasifk
    order by a.norec
    limit 1) apd on true
join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
join pegawai_m pg on pg.id = apd.objectpegawaifk
join ruangan_m ru on ru.id = apd.objectruanganfk
left join lateral (
    select sum(case when ppd.komponenhargafk = 35 then (ppd.hargajual - coalesce(ppd.hargadiscount, 0)) * ppd.jumlah end) as m_jasa,
           sum(case when ppd.komponenhargafk = 25 then (ppd.hargajual - coalesce(ppd.hargadiscount, 0)) * ppd.jumlah end) as pr_jasa
    from pelayananpasiendetail_t ppd
    where ppd.strukfk = sp.norec) fee on true
where sp.tglstruk >= cast(? as timestamp) and sp.tglstruk < cast(? as timestamp)
  and sp.statusenabled is null{filters}%3)sql";

// Both texts have the alias apd, but it means different visits. In the service text it is the
// visit of each service; in the bill text it is the registration's first visit by key. A
// registration seen first in room 5 and then in room 7 thus shows its room 7 services there for
// roomId 7, while its bill appears in the bill rows only for roomId 5.
QList<doc::Clause> roomAndDoctor()
{
    return {filters::equalsIfGiven(QStringLiteral("apd.objectruanganfk"), QStringLiteral("roomId"), QStringLiteral("room")),
            filters::equalsIfGiven(QStringLiteral("apd.objectpegawaifk"), QStringLiteral("doctorId"), QStringLiteral("doctor"))};
}

// The reports that list one cashier's receipts need the cashier.
doc::Clause requiredCashier()
{
    // The cashier is left joined through the bill's last receipt, so this condition also leaves
    // out bills that have no receipt yet.
    return filters::equalsRequired(QStringLiteral("kasir.id"), QStringLiteral("cashierId"), QStringLiteral("cashier"),
                                   QStringLiteral("no cashier is given: this report lists one cashier's receipts"));
}

// withPatientShare decides what a guaranteed bill counts: with 400 from the guarantor and 100 from
// the patient, P_JM is 500 with it and 400 without. A bill of patient group 1 has its amount in
// P_CH and P_KK instead. There a cashshare of 0.25 sets both CH and KK, 1 sets only CH and 0 only
// KK. The order text must bring its own leading line break, as it follows the conditions directly.
QString bills(bool withPatientShare, const char *order)
{
    // The bill text reads rk.cashshare as well, so the alias given here has to stay the one that
    // the receipt kind join uses.
    const QString due = QStringLiteral("sp.totalharusdibayar"), receipt = QStringLiteral("rk");
    return QString::fromUtf8(kBillsSql)
        .arg(incomesql::receiptKindJoin(QStringLiteral("sbm")),
             withPatientShare ? QStringLiteral(" + coalesce(sp.totalharusdibayar, 0)") : QString(), QString::fromUtf8(order),
             incomesql::cashPart(due, receipt), incomesql::nonCashPart(due, receipt));
}

// The fee join is inserted among the inner joins and the bill condition directly after the period
// test, so each must start with its own line break or blank. The grouping gets its first column
// before it is inserted, since the outer call does not look for placeholders inside inserted text.
QString detail(const QString &first, const incomesql::AmountKinds &kinds, const QString &feeJoin, const QString &billCondition)
{
    return QString::fromUtf8(kDetailSql)
        .arg(first, incomesql::amountKindColumns(kinds), incomesql::receiptKindJoin(QStringLiteral("sbm")), feeJoin, billCondition,
             QString::fromUtf8(kDetailGrouping).arg(first));
}

// The summary of the receipt report covers every cashier of the period, still by room and doctor.
const doc::Query &summaryQuery()
{
    // Built once, on the first call, and then shared by later ones. That works because it holds
    // argument names and the period's place, not the values of one request.
    static const doc::Query query{.sql = bills(true, "\norder by pg.namalengkap"), .binds = {period()}, .places = {{"filters", roomAndDoctor()}}};
    return query;
}

} // namespace

// The first column is the bill's own time, so each bill time keeps its own row. Bills with a set
// statusenabled are left out, as they are in the bill text that feeds the summary.
doc::Query receiptReport()
{
    incomesql::AmountKinds kinds;
    return {.sql = detail(QStringLiteral("sp.tglstruk"), kinds, QString(), QStringLiteral("\n  and sp.statusenabled is null")),
            .binds = {period()},
            .places = {{"filters",
                        roomAndDoctor()
                            + QList<doc::Clause>{filters::equalsIfGiven(QStringLiteral("kasir.id"), QStringLiteral("cashierId"),
                                                                        QStringLiteral("cashier"))}}}};
}

doc::Hook receiptReportSummary()
{
    // The hook reads the bill rows once and takes all the figures from that one result, so the
    // totals belong to the same state of the data.
    return [](doc::PrintCall &call) {
        const RowSet rows = call.read(summaryQuery());
        const Decimal cash = feesummary::sumColumn(rows, QStringLiteral("P_CH"));
        const Decimal card = feesummary::sumColumn(rows, QStringLiteral("P_KK"));
        const Decimal guaranteed = feesummary::sumColumn(rows, QStringLiteral("P_JM"));
        // The doctors' fees are summed together with the registration time of their bill, which
        // the working-hours share needs. That is why the bill text selects tglRegistrasi.
        const feesummary::FeeFigures doctors =
            feesummary::figures(feesummary::sumFees(rows, QStringLiteral("M_jasa"), QStringLiteral("tglRegistrasi")));
        // This component is summed without a time, so the second part of the pair is a fixed 0.
        const feesummary::FeeFigures component25 = feesummary::figures({feesummary::sumColumn(rows, QStringLiteral("Pr_Jasa")), 0});
        // The figures are matched by position alone: the amounts paid and guaranteed, then the
        // doctors' block, then that of component 25. Moving or dropping one, even a 0, would shift
        // those after it to other places in the summary.
        feesummary::setSummary(call, {cash, card, feesummary::cardCharge(card), guaranteed, doctors.total, doctors.workingHoursShare,
                                      doctors.total, doctors.deduction, doctors.net, component25.total, 0, component25.total,
                                      component25.deduction, component25.net, 0, component25.net});
    };
}

// The time of registration decides which variant a row belongs to, while the period is tested on
// the bill's time in both.
doc::Query receiptReportByTime(FeeTime which)
{
    const QString registered = QStringLiteral("pd.tglregistrasi");
    const bool inHours = which == FeeTime::InHoursOrWeekend;
    const QString first = inHours ? QStringLiteral("sp.tglstruk") : registered;
    // The parentheses keep the two conditions together behind the " and " added below. Without
    // them, and binds tighter than or, and weekend registrations would pass whatever their period,
    // cashier or room.
    const QString window = inHours ? QStringLiteral("(%1 or %2)").arg(printing::workinghours::inHoursCondition(registered),
                                                                      printing::workinghours::weekendCondition(registered))
                                   : printing::workinghours::weekdayOutsideHoursCondition(registered);
    // The amounts come from the service's component rows, not from the service itself. The alias
    // ppd in these three columns has to match the join below; as that join is inner, a service
    // without component 35 is not listed.
    incomesql::AmountKinds kinds;
    kinds.price = QStringLiteral("ppd.hargajual");
    kinds.quantity = QStringLiteral("ppd.jumlah");
    kinds.discount = QStringLiteral("ppd.hargadiscount");
    return {.sql = detail(first, kinds,
                          QStringLiteral("\njoin pelayananpasiendetail_t ppd on ppd.pelayananpasien = pp.norec and ppd.komponenhargafk = 35"),
                          QString()),
            .binds = {period()},
            .places = {{"filters", QList<doc::Clause>{requiredCashier()} + roomAndDoctor() + QList<doc::Clause>{QStringLiteral(" and ") + window}}}};
}

// Ordering by the bill key last gives bills of the same doctor, cashier and room a fixed order.
doc::Query receiptRecap()
{
    return {.sql = bills(false, "\norder by pg.namalengkap, kasir.namalengkap, ru.namaruangan, sp.norec"),
            .binds = {period()},
            .places = {{"filters", QList<doc::Clause>{requiredCashier()} + roomAndDoctor()}}};
}

} // namespace tallyhost::cashier::reports
