#include "cashier/reports/cashierreports.h"

#include "printing/feesummary.h"
#include "printing/incomesql.h"

namespace tallyhost::cashier::reports {

namespace {

namespace filters = printing::reportfilters;
using printing::periodreport::period;
namespace feesummary = printing::feesummary;
namespace incomesql = printing::incomesql;

// One row per service line of the period's registrations (BPJS groups 2 and 4 left out), with its
// amount kinds and the marks its registration's bills give it: paid other than in cash, guaranteed,
// billed, with a receipt. %1: the amount kinds, %2: the registration's payment.
constexpr auto kLinesSql = R"sql(
select apd.objectruanganfk,
       ru.namaruangan,
       apd.objectpegawaifk,
       pg.namalengkap,
       ps.nocm,
       upper(ps.namapasien) as namapasien,
       pd.statuspasien,
       pd.noregistrasi,
       kps.kelompokpasien,
       %1,
       case when pay.kind is null or pay.kind = 1 then '-' else 'v' end as cc,
       case when pd.objectkelompokpasienlastfk = 1 then '-' else 'v' end as pj,
       pay.kind as id,
       case when pay.bills = 0 then '-' else 'v' end as verif,
       case when pay.receipts = 0 then '-' else 'v' end as sbm
from pasiendaftar_t pd
join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
join produk_m pr on pr.id = pp.produkfk
left join pegawai_m pg on pg.id = apd.objectpegawaifk
left join ruangan_m ru on ru.id = apd.objectruanganfk
left join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
left join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
left join kelompokproduk_m kp on kp.id = jp.objectkelompokprodukfk
left join pasien_m ps on ps.id = pd.nocmfk
left join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
%2
where pd.tglregistrasi >= cast(? as timestamp) and pd.tglregistrasi < cast(? as timestamp)
  and djp.objectjenisprodukfk <> 97
  and pd.objectkelompokpasienlastfk not in (4, 2){filters}
order by pd.noregistrasi, pp.tglpelayanan, pp.norec)sql";

// The period's receipt sums, each service line once: the net amounts of a registration's lines in
// cash and non-cash by the parts its registration's receipts were paid in, and as guaranteed when its
// registration is billed and not self-paying. %1: the registration's payment, %2 and %3: the cash
// part and the other part of a registration's lines.
constexpr auto kReceiptSumsSql = R"sql(
select sum(%2) as cash,
       sum(%3) as kk,
       sum(case when pay.bills > 0 then reg.guaranteed end) as jm
from (
    select pd.norec,
           sum(line.amount) as amount,
           sum(case when pd.objectkelompokpasienlastfk > 1 then line.amount end) as guaranteed
    from pasiendaftar_t pd
    join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
    join produk_m pr on pr.id = pp.produkfk
    join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
    join pasien_m ps on ps.id = pd.nocmfk
    cross join lateral (select (pp.hargajual - coalesce(pp.hargadiscount, 0)) * pp.jumlah as amount) line
    where pd.tglregistrasi >= cast(? as timestamp) and pd.tglregistrasi < cast(? as timestamp)
      and djp.objectjenisprodukfk <> 97{filters}
    group by pd.norec) reg
%1)sql";

// The fee lines of one fee component of the period's registrations, with the registration's time.
constexpr auto kFeeLinesSql = R"sql(
select pd.tglregistrasi, (ppd.hargajual - coalesce(ppd.hargadiscount, 0)) * ppd.jumlah as total
from pasiendaftar_t pd
join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
join pelayananpasiendetail_t ppd on ppd.pelayananpasien = pp.norec
where pd.tglregistrasi >= cast(? as timestamp) and pd.tglregistrasi < cast(? as timestamp)
  and ppd.komponenhargafk = ?{filters})sql";

const doc::Clause &doctor()
{
    static const doc::Clause clause =
        filters::equalsIfGiven(QStringLiteral("apd.objectpegawaifk"), QStringLiteral("doctorId"), QStringLiteral("doctor"));
    return clause;
}

const doc::Clause &room()
{
    static const doc::Clause clause = filters::equalsIfGiven(QStringLiteral("apd.objectruanganfk"), QStringLiteral("roomId"), QStringLiteral("room"));
    return clause;
}

// The summary covers the whole period, room and doctor: the patient group narrows the lines only.
const doc::Query &receiptSums()
{
    const QString lines = QStringLiteral("reg.amount"), payment = QStringLiteral("pay");
    static const doc::Query query{.sql = QString::fromUtf8(kReceiptSumsSql)
                                             .arg(incomesql::registrationPaymentJoin(QStringLiteral("reg.norec")),
                                                  incomesql::cashPart(lines, payment), incomesql::nonCashPart(lines, payment)),
                                  .binds = {period()},
                                  .places = {{"filters", {doctor(), room()}}}};
    return query;
}

const doc::Query &feeLines(int component)
{
    static const auto of = [](int c) {
        return doc::Query{.sql = QString::fromUtf8(kFeeLinesSql), .binds = {period(), doc::Bind::value(c)}, .places = {{"filters", {doctor(), room()}}}};
    };
    static const doc::Query medical = of(35), paramedic = of(25);
    return component == 35 ? medical : paramedic;
}

} // namespace

doc::Query incomePerDoctor()
{
    incomesql::AmountKinds kinds;
    kinds.summed = false;
    return {.sql = QString::fromUtf8(kLinesSql).arg(incomesql::amountKindColumns(kinds), incomesql::registrationPaymentJoin(QStringLiteral("pd.norec"))),
            .binds = {period()},
            .places = {{"filters",
                        {room(), doctor(),
                         filters::equalsIfGiven(QStringLiteral("pd.objectkelompokpasienlastfk"), QStringLiteral("patientGroupId"),
                                                QStringLiteral("patient group"))}}}};
}

doc::Hook incomePerDoctorSummary()
{
    return [](doc::PrintCall &call) {
        const RowSet receipts = call.read(receiptSums());
        const auto fees = [&](int component) {
            return feesummary::figures(feesummary::sumFees(call.read(feeLines(component)), QStringLiteral("total"), QStringLiteral("tglregistrasi")));
        };
        const feesummary::FeeFigures medical = fees(35);
        const feesummary::FeeFigures paramedic = fees(25);
        const Decimal cash = feesummary::sumColumn(receipts, QStringLiteral("cash"));
        const Decimal nonCash = feesummary::sumColumn(receipts, QStringLiteral("kk"));
        const Decimal guaranteed = feesummary::sumColumn(receipts, QStringLiteral("jm"));
        feesummary::setSummary(call, {cash, nonCash, feesummary::cardCharge(nonCash), guaranteed, medical.total, medical.workingHoursShare,
                                      medical.total, medical.deduction, medical.net, paramedic.total, paramedic.workingHoursShare,
                                      paramedic.total, paramedic.deduction, paramedic.net, 0, paramedic.net});
    };
}

} // namespace tallyhost::cashier::reports
