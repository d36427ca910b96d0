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

// The receipts of the hospital's profile per the last room of the registration they paid (a sale has
// none and counts as "FARMASI"), each receipt once.
constexpr auto kInpatientSql = R"sql(
select coalesce(ru.namaruangan, 'FARMASI') as namaruangan,
       count(*) as qty,
       sum(sbm.totaldibayar) as total,
       sum(sbm.totaldibayarretur) as totaldibayarretur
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
// receipts it has in the period. %1: the receipts a bill must have, %2: the department filter, %3: the
// receipt sources.
constexpr auto kClinicSql = R"sql(
select namaruangan, sum(qty) as qty, sum(total) as total
from (
    select ru.namaruangan, sum(pp.jumlah) as qty, sum(pp.jumlah * (pp.hargajual - coalesce(pp.hargadiscount, 0))) as total
    from pelayananpasien_t pp
    join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    join ruangan_m ru on ru.id = apd.objectruanganfk
    where pp.strukresepfk is null
      and pd.objectkelompokpasienlastfk <> 2
      and pp.produkfk not in (%4, %5)
      and exists (select 1 from %1 and sbm.nostrukfk = pp.strukfk)%2
    group by ru.namaruangan
    union all
    select 'Farmasi', count(*), sum(amount)
    from (
        select sum((coalesce(pp.hargajual, 0) - coalesce(pp.hargadiscount, 0)) * coalesce(pp.jumlah, 0) + coalesce(pp.jasa, 0)) as amount
        from pelayananpasien_t pp
        join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
        join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
        where pp.strukresepfk is not null
          and pd.objectkelompokpasienlastfk <> 2
          and exists (select 1 from %1 and sbm.nostrukfk = pp.strukfk)
        group by pp.strukfk, apd.objectruanganfk) prescriptions
    union all
    select 'Farmasi', count(*), sum(sbm.totaldibayar)
    from %3
      and exists (select 1
                  from pelayananpasien_t pp
                  join strukresep_t sr on sr.norec = pp.strukresepfk
                  join antrianpasiendiperiksa_t apd on apd.norec = sr.pasienfk
                  join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
                  where pp.strukfk = sbm.nostrukfk and pp.iskronis and pd.objectkelompokpasienlastfk = 2)
    union all
    select 'Farmasi', count(*), sum(sbm.totaldibayar)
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
           sum(fee.registration) as pendaftaran,
           sum(fee.consultation) as dokter
    from pelayananpasien_t pp
    join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    join ruangan_m ru on ru.id = apd.objectruanganfk
    cross join lateral (
        select case when pp.produkfk = %3 then pp.jumlah * (pp.harganetto - coalesce(pp.hargadiscount, 0)) else 0 end as registration,
               case when pp.produkfk in (%4) then pp.jumlah * (pp.harganetto - coalesce(pp.hargadiscount, 0)) else 0 end
                   as consultation) fee
    where pp.strukresepfk is null
      and pd.objectkelompokpasienlastfk <> 2
      and exists (select 1 from %1 and sbm.nostrukfk = pp.strukfk)%2
    group by ru.namaruangan, fee.registration
) rooms
group by namaruangan
order by namaruangan)sql";

QString receiptSources(const char *joins = "")
{
    return QString::fromUtf8(kReceiptSources).arg(QString::fromUtf8(joins));
}

// The receipts' places and the department's, filled for the request.
QList<doc::Place> receiptPlaces()
{
    const QString kinds = QStringLiteral("paymentKindId");
    return {{"payment", {incomesql::receiptPayment(QStringLiteral("sbm"), kinds)}},
            {"receipts",
             {filters::idsIfGiven(QStringLiteral("kasir.id"), QStringLiteral("cashierIds"), u',', QStringLiteral("cashier list")),
              incomesql::keptReceipts(kinds)}},
            {"department", {filters::equalsIfGiven(QStringLiteral("ru.objectdepartemenfk"), QStringLiteral("departmentId"), QStringLiteral("department"))}}};
}

} // namespace

doc::Query roomReceipts(RoomReceipts which)
{
    switch (which) {
    case RoomReceipts::Inpatient:
        return {.sql = QString::fromUtf8(kInpatientSql).arg(receiptSources(kInpatientJoins) + QStringLiteral("{department}")),
                .binds = {period()},
                .places = receiptPlaces()};
    case RoomReceipts::ClinicProcedures:
        return {.sql = QString::fromUtf8(kClinicSql)
                           .arg(receiptSources(), QStringLiteral("{department}"), receiptSources(), QLatin1String(kRegistrationProduct),
                                QLatin1String(kConsultationProducts)),
                .binds = {period(), period(), period(), period()},
                .places = receiptPlaces()};
    case RoomReceipts::RegistrationAndConsultation:
        break;
    }
    return {.sql = QString::fromUtf8(kRegistrationSql)
                       .arg(receiptSources(), QStringLiteral("{department}"), QLatin1String(kRegistrationProduct),
                            QLatin1String(kConsultationProducts)),
            .binds = {period()},
            .places = receiptPlaces()};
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
