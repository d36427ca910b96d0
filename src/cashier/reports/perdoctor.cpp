#include "cashier/reports/cashierreports.h"

#include "core/koneksi.h"
#include "printing/feesummary.h"
#include "printing/incomesql.h"

namespace tallyhost::cashier::reports {

namespace {

using namespace printing::periodreport::builder;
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
  and pd.objectkelompokpasienlastfk not in (4, 2))sql";

// The period's receipt sums, each service line once: its net amount in cash or non-cash by its
// registration's payment kind, and as guaranteed when its registration is billed and not self-paying.
constexpr auto kReceiptSumsSql = R"sql(
select sum(case when pay.kind = 1 then (pp.hargajual - coalesce(pp.hargadiscount, 0)) * pp.jumlah end) as cash,
       sum(case when pay.kind > 1 then (pp.hargajual - coalesce(pp.hargadiscount, 0)) * pp.jumlah end) as kk,
       sum(case when pd.objectkelompokpasienlastfk > 1 and pay.bills > 0
                then (pp.hargajual - coalesce(pp.hargadiscount, 0)) * pp.jumlah end) as jm
from pasiendaftar_t pd
join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
join produk_m pr on pr.id = pp.produkfk
join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
join pasien_m ps on ps.id = pd.nocmfk
%1
where pd.tglregistrasi >= cast(? as timestamp) and pd.tglregistrasi < cast(? as timestamp)
  and djp.objectjenisprodukfk <> 97)sql";

// The fee lines of one fee component of the period's registrations, with the registration's time.
constexpr auto kFeeLinesSql = R"sql(
select pd.tglregistrasi, (ppd.hargajual - coalesce(ppd.hargadiscount, 0)) * ppd.jumlah as total
from pasiendaftar_t pd
join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
join pelayananpasiendetail_t ppd on ppd.pelayananpasien = pp.norec
where pd.tglregistrasi >= cast(? as timestamp) and pd.tglregistrasi < cast(? as timestamp)
  and ppd.komponenhargafk = ?)sql";

} // namespace

Prepared incomePerDoctor(const Args &a)
{
    const QVariantList span = bounds(a).values();
    const Statement doctor = equalsIfGiven(QStringLiteral("apd.objectpegawaifk"), arg(a, QStringLiteral("doctorId")), QStringLiteral("doctor"));
    const Statement room = equalsIfGiven(QStringLiteral("apd.objectruanganfk"), arg(a, QStringLiteral("roomId")), QStringLiteral("room"));
    const QString payment = incomesql::registrationPaymentJoin(QStringLiteral("pd.norec"));

    incomesql::AmountKinds kinds;
    kinds.summed = false;
    Prepared p;
    p.data = Statement(QString::fromUtf8(kLinesSql).arg(incomesql::amountKindColumns(kinds), payment), span);
    p.data.append(room).append(doctor);
    p.data.append(equalsIfGiven(QStringLiteral("pd.objectkelompokpasienlastfk"), arg(a, QStringLiteral("patientGroupId")),
                                QStringLiteral("patient group")));
    p.data.append(QStringLiteral("\norder by pd.noregistrasi, pp.tglpelayanan, pp.norec"));

    // The summary covers the whole period, room and doctor: the patient group narrows the lines only.
    Statement sums(QString::fromUtf8(kReceiptSumsSql).arg(payment), span);
    sums.append(doctor).append(room);
    const RowSet receipts = Koneksi::ReadRs2(sums.text(), sums.values());
    const auto fees = [&](int component) {
        Statement lines(QString::fromUtf8(kFeeLinesSql), span + QVariantList{component});
        lines.append(doctor).append(room);
        return feesummary::figures(
            feesummary::sumFees(Koneksi::ReadRs3(lines.text(), lines.values()), QStringLiteral("total"), QStringLiteral("tglregistrasi")));
    };
    const feesummary::FeeFigures medical = fees(35);
    const feesummary::FeeFigures paramedic = fees(25);
    const Decimal cash = feesummary::sumColumn(receipts, QStringLiteral("cash"));
    const Decimal nonCash = feesummary::sumColumn(receipts, QStringLiteral("kk"));
    const Decimal guaranteed = feesummary::sumColumn(receipts, QStringLiteral("jm"));
    p.parameters = feesummary::summaryTexts({cash, nonCash, feesummary::cardCharge(nonCash), guaranteed, medical.total,
                                             medical.workingHoursShare, medical.total, medical.deduction, medical.net,
                                             paramedic.total, paramedic.workingHoursShare, paramedic.total,
                                             paramedic.deduction, paramedic.net, 0, paramedic.net});
    addPeriodAndPrintedBy(p, a, period::kAsReceived);
    return p;
}

} // namespace tallyhost::cashier::reports
