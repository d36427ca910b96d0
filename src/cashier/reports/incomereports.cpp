/*
 * Prepares the income report with its fee summary, and the list of doctors' fee lines split by the
 * time of registration. The income report is made of one statement for the printed rows and two
 * fee reads that run at once, all sharing the same period and filters so that the summary matches
 * the rows. The fee list has a single statement, into which the time rule is written as SQL text.
 * In both, bound values must follow the order of the placeholders in the finished text.
 */
#include "cashier/reports/cashierreports.h"

#include "core/koneksi.h"
#include "printing/feesummary.h"
#include "printing/incomesql.h"
#include "printing/workinghours.h"

namespace tallyhost::cashier::reports {

namespace {

using namespace printing::periodreport::builder;
namespace feesummary = printing::feesummary;
namespace incomesql = printing::incomesql;

// One row per service line of the visits registered in the period, drugs left out, with its amount
// kinds and marks; only lines without a bill or of a bill in force enter the report. %1: the amount
// kinds.
constexpr auto kIncomeSql = R"sql(
select * from (
select sp.statusenabled,
       apd.objectruanganfk,
       ru.namaruangan,
       pg.namalengkap,
       ps.nocm,
       upper(ps.namapasien) as namapasien,
       kp.id as kpid,
       pr.id as prid,
       pd.noregistrasi,
       kps.kelompokpasien,
       %1,
       case when pd.objectkelompokpasienlastfk > 1 then '-' else 'v' end as nonpj,
       case when pd.objectkelompokpasienlastfk = 1 then '-' else 'v' end as pj,
       case when pp.strukfk is null then '-' else 'v' end as verif,
       pp.tglpelayanan as line_time,
       pp.norec as line_key
from pasiendaftar_t pd
left join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
left join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
left join pegawai_m pg on pg.id = apd.objectpegawaifk
left join ruangan_m ru on ru.id = apd.objectruanganfk
left join produk_m pr on pr.id = pp.produkfk
left join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
left join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
left join kelompokproduk_m kp on kp.id = jp.objectkelompokprodukfk
left join pasien_m ps on ps.id = pd.nocmfk
left join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
left join strukpelayanan_t sp on sp.norec = pp.strukfk
where apd.tglregistrasi >= cast(? as timestamp) and apd.tglregistrasi < cast(? as timestamp)
  and djp.objectjenisprodukfk <> 97)sql";

// Closes the subselect that kIncomeSql opens. The filters have to be appended before this text,
// because they name apd, ru and pd, which can't be seen outside the subselect. The statusenabled
// test keeps a line without a bill too, as the left join leaves that column null. The last two
// sort keys fix the order of lines within a registration.
constexpr auto kIncomeEnd = R"sql(
) lines
where statusenabled is null
order by noregistrasi, line_time, line_key)sql";

// The fee lines of one component of the lines above, each with its registration's time.
constexpr auto kIncomeFeesSql = R"sql(
select sp.statusenabled, pd.tglregistrasi, (ppd.hargajual - coalesce(ppd.hargadiscount, 0)) * pp.jumlah as total
from pasiendaftar_t pd
join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
join pelayananpasiendetail_t ppd on ppd.pelayananpasien = pp.norec
left join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
left join produk_m pr on pr.id = pp.produkfk
left join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
left join ruangan_m ru on ru.id = apd.objectruanganfk
left join strukpelayanan_t sp on sp.norec = pp.strukfk
where apd.tglregistrasi >= cast(? as timestamp) and apd.tglregistrasi < cast(? as timestamp)
  and ppd.komponenhargafk = ?
  and djp.objectjenisprodukfk <> 97
  and sp.statusenabled is null)sql";

// The doctors' fee lines of the registrations of the period, each once, with the marks of its
// registration's bills. %1: the amount kinds, %2: the registration's payment, %3: the time rule.
constexpr auto kFeeLinesSql = R"sql(
select apd.objectruanganfk,
       ru.namaruangan,
       apd.objectpegawaifk,
       pg.namalengkap,
       ps.nocm,
       upper(ps.namapasien) as namapasien,
       pd.noregistrasi,
       kps.kelompokpasien,
       pay.kind as id,
       %1,
       case when pay.kind is null or pay.kind = 1 then '-' else 'v' end as cc,
       case when pd.objectkelompokpasienlastfk = 1 then '-' else 'v' end as pj,
       case when pay.bills = 0 then '-' else 'v' end as verif,
       case when pay.receipts = 0 then '-' else 'v' end as sbm
from pasiendaftar_t pd
join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
left join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
join pelayananpasiendetail_t ppd on ppd.pelayananpasien = pp.norec
left join pegawai_m pg on pg.id = apd.objectpegawaifk
left join ruangan_m ru on ru.id = apd.objectruanganfk
join produk_m pr on pr.id = pp.produkfk
join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
join kelompokproduk_m kp on kp.id = jp.objectkelompokprodukfk
join pasien_m ps on ps.id = pd.nocmfk
left join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
%2
where pd.tglregistrasi >= cast(? as timestamp) and pd.tglregistrasi < cast(? as timestamp)
  and djp.objectjenisprodukfk <> 97
  and ppd.komponenhargafk = 35
  and %3)sql";

// The income report's four filters: the doctor, the department ("16" the inpatient departments), the
// room and the patient group ("153" the groups 1, 3 and 5).
Statement incomeFilters(const Args &a)
{
    // The result is appended to the row query and to the fee query, so both must join the aliases
    // apd, ru and pd. That is why kIncomeFeesSql joins ruangan_m although it selects nothing from
    // it.
    Statement s = equalsIfGiven(QStringLiteral("apd.objectpegawaifk"), arg(a, QStringLiteral("doctorId")), QStringLiteral("doctor"));
    s.append(filters::idCondition(QStringLiteral("ru.objectdepartemenfk"),
                                  filters::mapValue(arg(a, QStringLiteral("departmentId")), filters::maps::inpatientDepartments(),
                                                    QStringLiteral("department"))));
    s.append(equalsIfGiven(QStringLiteral("apd.objectruanganfk"), arg(a, QStringLiteral("roomId")), QStringLiteral("room")));
    s.append(filters::idCondition(QStringLiteral("pd.objectkelompokpasienlastfk"),
                                  filters::mapValue(arg(a, QStringLiteral("patientGroupId")), filters::maps::patientGroup153(),
                                                    QStringLiteral("patient group"))));
    return s;
}

} // namespace

// Rows are left for the returned statement to fetch, while the fee figures are read here and
// returned as finished texts. A filter added to one side only would make the summary disagree with
// the list.
Prepared incomeReport(const Args &a)
{
    const Statement conditions = incomeFilters(a);
    incomesql::AmountKinds kinds;
    // The query has no group by, so the amount kinds must be plain values of a single line.
    kinds.summed = false;
    kinds.ticketsUnderAccommodation = true;
    Prepared p;
    p.data = Statement(QString::fromUtf8(kIncomeSql).arg(incomesql::amountKindColumns(kinds)), bounds(a).values());
    p.data.append(conditions).append(QString::fromUtf8(kIncomeEnd));

    // Runs the fee query for one component and reduces its rows to figures. The two bounds and the
    // component fill the three placeholders in that order, and the values of the filters come
    // after them. A fee of 50000 with a discount of 5000 on a service line of quantity 2 enters
    // the sum as 90000. The registration time goes along because sumFees needs it beside the
    // amount.
    const auto fees = [&](int component) {
        Statement lines(QString::fromUtf8(kIncomeFeesSql), bounds(a).values() + QVariantList{component});
        lines.append(conditions);
        const RowSet rows = component == 35 ? Koneksi::ReadRs3(lines.text(), lines.values()) : Koneksi::ReadRs4(lines.text(), lines.values());
        return feesummary::figures(feesummary::sumFees(rows, QStringLiteral("total"), QStringLiteral("tglregistrasi")));
    };
    const feesummary::FeeFigures medical = fees(35);
    const feesummary::FeeFigures paramedic = fees(25);
    // The list is read by position: five medical figures, five paramedic ones, a fixed 0 and the
    // paramedic net again, with each total given twice. This assignment replaces the whole
    // parameter map, so the period and printed-by texts can only be added after it.
    p.parameters = feesummary::summaryTexts({medical.total, medical.workingHoursShare, medical.total, medical.deduction,
                                             medical.net, paramedic.total, paramedic.workingHoursShare, paramedic.total,
                                             paramedic.deduction, paramedic.net, 0, paramedic.net});
    addPeriodAndPrintedBy(p, a, period::kAsReceived);
    return p;
}

// Lists the fee lines of component 35, with the two values of FeeTime choosing which registrations
// count. The room and the doctor are the only optional filters.
Prepared feeLineList(const Args &a, FeeTime which)
{
    // The time rule looks at when the patient was registered, not at when the service was given.
    const QString registered = QStringLiteral("pd.tglregistrasi");
    // The brackets around the two alternatives are needed because the text lands after an "and".
    // Without them the "or" would let weekend registrations in whatever their period, product kind
    // or fee component.
    const QString window = which == FeeTime::InHoursOrWeekend
                               ? QStringLiteral("(%1 or %2)").arg(printing::workinghours::inHoursCondition(registered),
                                                                  printing::workinghours::weekendCondition(registered))
                               : printing::workinghours::weekdayOutsideHoursCondition(registered);
    incomesql::AmountKinds kinds;
    kinds.summed = false;
    // Price, quantity and discount are taken from the fee line, so the amount columns show the
    // doctor's fee and not the price of the whole service.
    kinds.price = QStringLiteral("ppd.hargajual");
    kinds.quantity = QStringLiteral("ppd.jumlah");
    kinds.discount = QStringLiteral("ppd.hargadiscount");
    Prepared p;
    // All three texts are filled in by one arg call, which doesn't look for markers again inside
    // what it has inserted. Only the two period bounds are bound here, so the inserted texts must
    // not bring placeholders of their own.
    p.data = Statement(QString::fromUtf8(kFeeLinesSql)
                           .arg(incomesql::amountKindColumns(kinds), incomesql::registrationPaymentJoin(QStringLiteral("pd.norec")), window),
                       bounds(a).values());
    p.data.append(equalsIfGiven(QStringLiteral("apd.objectruanganfk"), arg(a, QStringLiteral("roomId")), QStringLiteral("room")));
    p.data.append(equalsIfGiven(QStringLiteral("apd.objectpegawaifk"), arg(a, QStringLiteral("doctorId")), QStringLiteral("doctor")));
    // The fee line's key comes last so that fees of the same registration and time print in a
    // fixed order.
    p.data.append(QStringLiteral("\norder by pd.noregistrasi, ppd.tglpelayanan, ppd.norec"));
    addPeriodAndPrintedBy(p, a, period::kAsReceived);
    return p;
}

} // namespace tallyhost::cashier::reports
