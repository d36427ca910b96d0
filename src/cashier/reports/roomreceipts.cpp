#include "cashier/reports/cashierreports.h"

#include "printing/incomesql.h"

namespace tallyhost::cashier::reports {

namespace {

namespace filters = printing::reportfilters;
namespace incomesql = printing::incomesql;
using printing::periodreport::period;

// The registration fee and the consultation fees.
constexpr auto kRegistrationProduct = "33625";
constexpr auto kConsultationProducts = "28343, 30111, 30110, 30168, 30650, 31206, 31207, 32361, 32362, 33630, 30151, 5001885, 1002121482";

// A receipt that counts: enabled, of the period, and passing the cashier and payment-kind filters.
// %1: the joins after the receipt's payment.
constexpr auto kReceiptSources = R"sql(strukbuktipenerimaan_t sbm
    {payment}%1
    left join loginuser_s lu on lu.id = sbm.objectpegawaipenerimafk
    left join pegawai_m kasir on kasir.id = lu.objectpegawaifk
    where sbm.statusenabled is true
      and sbm.tglsbm >= cast(? as timestamp) and sbm.tglsbm < cast(? as timestamp){receipts})sql";

// The bill's receipts that count (enabled, of the period, of the cashiers listed), as the lateral
// join "bill": whether it has one, whether one of them has a payment of a kept kind, and where the
// kept kinds' part of what the bill's receipts took begins and ends. A bill's lines count under a kind
// with that part, so every kind's report shows its own part of a bill paid in several. %1: the bill,
// %2: the fractions.
constexpr auto kBillReceiptsSql = R"sql(
    cross join lateral (
        select count(*) > 0 as paid, coalesce(bool_or(rk.kept), false) as kept,
               %2
        from strukbuktipenerimaan_t sbm
        {payment}
        left join loginuser_s lu on lu.id = sbm.objectpegawaipenerimafk
        left join pegawai_m kasir on kasir.id = lu.objectpegawaifk
        where sbm.statusenabled is true
          and sbm.tglsbm >= cast(? as timestamp) and sbm.tglsbm < cast(? as timestamp)
          and sbm.nostrukfk = %1{cashiers}) bill)sql";

// The receipts of the hospital's profile per the last room of the registration they paid (a sale has
// none and counts as "FARMASI"), each receipt once, with what it took in the kinds kept and that part
// of its refund.
constexpr auto kInpatientSql = R"sql(
select coalesce(ru.namaruangan, 'FARMASI') as namaruangan,
       count(*) as qty,
       sum({paid}) as total,
       sum({refund}) as totaldibayarretur
from %1
  and sbm.kdprofile = 21
group by coalesce(ru.namaruangan, 'FARMASI')
order by 1)sql";

constexpr auto kInpatientJoins = R"sql(
    join strukpelayanan_t sp on sp.norec = sbm.nostrukfk
    left join pasiendaftar_t pd on pd.norec = sp.noregistrasifk
    left join ruangan_m ru on ru.id = pd.objectruanganlastfk)sql";

// The clinics' procedures per visited room and one pharmacy row of prescriptions, chronic
// prescriptions of BPJS patients (group 2) and counter sales. A bill counts once whatever number of
// receipts it has in the period. %1: the bill's receipts, %2: the department filter, %3: the receipt
// sources.
constexpr auto kClinicSql = R"sql(
select namaruangan, sum(qty) as qty, sum(total) as total
from (
    select ru.namaruangan, sum(pp.jumlah) as qty, sum({procedure}) as total
    from pelayananpasien_t pp
    join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    join ruangan_m ru on ru.id = apd.objectruanganfk%1
    where pp.strukresepfk is null
      and pd.objectkelompokpasienlastfk <> 2
      and pp.produkfk not in (%4, %5){billpaid}%2
    group by ru.namaruangan
    union all
    select 'Farmasi', count(*), sum(amount)
    from (
        select sum({prescribed}) as amount
        from pelayananpasien_t pp
        join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
        join pasiendaftar_t pd on pd.norec = apd.noregistrasifk%1
        where pp.strukresepfk is not null
          and pd.objectkelompokpasienlastfk <> 2{billpaid}
        group by pp.strukfk, apd.objectruanganfk) prescriptions
    union all
    select 'Farmasi', count(*), sum({paid})
    from %3
      and exists (select 1
                  from pelayananpasien_t pp
                  join strukresep_t sr on sr.norec = pp.strukresepfk
                  join antrianpasiendiperiksa_t apd on apd.norec = sr.pasienfk
                  join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
                  where pp.strukfk = sbm.nostrukfk and pp.iskronis and pd.objectkelompokpasienlastfk = 2)
    union all
    select 'Farmasi', count(*), sum({paid})
    from %3
      and exists (select 1 from strukpelayanan_t sp where sp.norec = sbm.nostrukfk and left(sp.nostruk, 2) = 'OB')
) parts
group by namaruangan
order by namaruangan)sql";

// The registration and consultation fees of the clinics' items per visited room.
constexpr auto kRegistrationSql = R"sql(
select namaruangan,
       sum(items) as jumlahpendaftaran,
       sum(pendaftaran) as pendaftaran,
       sum(dokter) as dokter,
       0 as jmlpasienkonsul,
       0 as jmldokterkonsul
from (
    select ru.namaruangan,
           case when fee.registration <> 0 then count(*) else 0 end as items,
           sum({registration}) as pendaftaran,
           sum({consultation}) as dokter
    from pelayananpasien_t pp
    join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    join ruangan_m ru on ru.id = apd.objectruanganfk
    cross join lateral (
        select case when pp.produkfk = %3 then pp.jumlah * (pp.harganetto - coalesce(pp.hargadiscount, 0)) else 0 end as registration,
               case when pp.produkfk in (%4) then pp.jumlah * (pp.harganetto - coalesce(pp.hargadiscount, 0)) else 0 end
                   as consultation) fee%1
    where pp.strukresepfk is null
      and pd.objectkelompokpasienlastfk <> 2{billpaid}%2
    group by ru.namaruangan, fee.registration
) rooms
group by namaruangan
order by namaruangan)sql";

constexpr auto kKinds = "paymentKindId";

QString receiptSources(const char *joins = "")
{
    return QString::fromUtf8(kReceiptSources).arg(QString::fromUtf8(joins));
}

// The receipts of the bill of service line pp.
QString billReceipts()
{
    return QString::fromUtf8(kBillReceiptsSql)
        .arg(QStringLiteral("pp.strukfk"),
             incomesql::weightedFractions(QStringLiteral("sbm"), QStringLiteral("rk"), QStringLiteral("keptfrom,keptto")));
}

// A bill's lines count where it has a receipt that counts; with a payment kind chosen, a receipt of
// that kind.
doc::Clause billPaid()
{
    const QString kinds = QString::fromLatin1(kKinds);
    return doc::Clause::made({kinds}, [kinds](const doc::PrintCall &call) {
        return doc::Fragment{printing::reportfilters::PaymentKinds::fromRequest(call.arg(kinds)).keepsEvery()
                                 ? QStringLiteral("\n      and bill.paid")
                                 : QStringLiteral("\n      and bill.kept")};
    });
}

// The kept kinds' part of a bill's line amount.
doc::Clause lineAmount(const char *amount)
{
    return incomesql::keptPart(QString::fromLatin1(kKinds), QString::fromUtf8(amount), QStringLiteral("bill"));
}

// The receipts' places and the department's that the query's text names, filled for the request.
QList<doc::Place> receiptPlaces(const QString &sql)
{
    const QString kinds = QString::fromLatin1(kKinds);
    const doc::Clause cashiers =
        filters::idsIfGiven(QStringLiteral("kasir.id"), QStringLiteral("cashierIds"), u',', QStringLiteral("cashier list"));
    QList<doc::Place> places = {
        {"payment", {incomesql::receiptPayment(QStringLiteral("sbm"), kinds)}},
        {"receipts", {cashiers, incomesql::keptReceipts(kinds)}},
        {"cashiers", {cashiers}},
        {"billpaid", {billPaid()}},
        {"paid", {incomesql::receiptPaid(kinds)}},
        {"refund", {incomesql::keptPart(kinds, QStringLiteral("sbm.totaldibayarretur"), QStringLiteral("rk"))}},
        {"procedure", {lineAmount("pp.jumlah * (pp.hargajual - coalesce(pp.hargadiscount, 0))")}},
        {"prescribed",
             {lineAmount("(coalesce(pp.hargajual, 0) - coalesce(pp.hargadiscount, 0)) * coalesce(pp.jumlah, 0) + coalesce(pp.jasa, 0)")}},
        {"registration", {lineAmount("fee.registration")}},
        {"consultation", {lineAmount("fee.consultation")}},
        {"department", {filters::equalsIfGiven(QStringLiteral("ru.objectdepartemenfk"), QStringLiteral("departmentId"), QStringLiteral("department"))}}};
    places.removeIf([&sql](const doc::Place &place) { return !sql.contains(u'{' + place.name + u'}'); });
    return places;
}

doc::Query receiptQuery(const QString &sql, QList<doc::Bind> binds)
{
    return {.sql = sql, .binds = std::move(binds), .places = receiptPlaces(sql)};
}

} // namespace

doc::Query roomReceipts(RoomReceipts which)
{
    switch (which) {
    case RoomReceipts::Inpatient:
        return receiptQuery(QString::fromUtf8(kInpatientSql).arg(receiptSources(kInpatientJoins) + QStringLiteral("{department}")),
                            {period()});
    case RoomReceipts::ClinicProcedures:
        return receiptQuery(QString::fromUtf8(kClinicSql)
                                .arg(billReceipts(), QStringLiteral("{department}"), receiptSources(), QLatin1String(kRegistrationProduct),
                                     QLatin1String(kConsultationProducts)),
                            {period(), period(), period(), period()});
    case RoomReceipts::RegistrationAndConsultation:
        break;
    }
    return receiptQuery(QString::fromUtf8(kRegistrationSql)
                            .arg(billReceipts(), QStringLiteral("{department}"), QLatin1String(kRegistrationProduct),
                                 QLatin1String(kConsultationProducts)),
                        {period()});
}

doc::Value cashierNames()
{
    return doc::Value::ofArguments(
        [](const doc::PrintCall &call) -> QVariant {
            return printing::reporttexts::employeeNames(
                filters::idList(call.arg(QStringLiteral("cashierIds")), u',', QStringLiteral("cashier list")));
        },
        {QStringLiteral("cashierIds")});
}

} // namespace tallyhost::cashier::reports
