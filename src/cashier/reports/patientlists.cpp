/*
 * Prepares two patient lists that get their rows in different ways. The discharged patients are
 * read as stored under a report id, with the period and patient type added only as printed text.
 * The inpatients in care are computed from their service lines by a nested query, which is handed
 * to a shared builder of registration lists.
 */
#include "cashier/reports/cashierreports.h"
#include "cashier/reports/receiptsql.h"

namespace tallyhost::cashier::reports {

namespace {

using namespace printing::periodreport::builder;

// The discharged patients the web side listed under one report id.
constexpr auto kDischargedSql = "select * from templaporanpasienpulang_t where idlappulang = ? order by nosep desc, id";

// The inpatients still in care (no discharge, no final bill) with their running bill: the services
// less the deposits, 5 % administration, the stamp duty by the services' total, the discounts (each
// unit discount times its quantity) and the deposits paid. An empty price, discount or fee counts 0.
constexpr auto kInCareSql = R"sql(
select *,
       biayaadmin + biayamaterai + total as totaltagihan,
       biayaadmin + biayamaterai + total - diskon - deposit as totalkabeh
from (
    select *,
           case when total > 1000000.99 then 6000 when total > 500000.99 then 3000 else 0 end as biayamaterai
    from (
        select pd.tglregistrasi,
               extract(day from current_date::timestamp - pd.tglregistrasi)::integer as hari,
               pd.noregistrasi,
               ps.nocm,
               ps.namapasien,
               kl.namakelas,
               kps.kelompokpasien,
               rk.namarekanan,
               ru.namaruangan,
               pd.objectkelompokpasienlastfk,
               pd.objectkelasfk,
               pd.objectrekananfk,
               pd.objectruanganlastfk,
               sum(coalesce(pp.hargajual, 0) * coalesce(pp.jumlah, 0) + coalesce(pp.jasa, 0)
                   - case when pp.produkfk = 402611 then coalesce(pp.hargajual, 0) else 0 end) as total,
               0.05 * sum((coalesce(pp.hargajual, 0) - coalesce(pp.hargadiscount, 0)) * coalesce(pp.jumlah, 0)
                          + coalesce(pp.jasa, 0)
                          - case when pp.produkfk = 402611 then coalesce(pp.hargajual, 0) else 0 end) as biayaadmin,
               sum(case when pp.produkfk = 402611 then coalesce(pp.hargajual, 0) * coalesce(pp.jumlah, 0) else 0 end) as deposit,
               sum(coalesce(pp.hargadiscount, 0) * coalesce(pp.jumlah, 0)) as diskon
        from pasiendaftar_t pd
        join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
        join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
        join ruangan_m ru on ru.id = pd.objectruanganlastfk
        join pasien_m ps on ps.id = pd.nocmfk
        join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
        left join kelas_m kl on kl.id = pd.objectkelasfk
        left join rekanan_m rk on rk.id = pd.objectrekananfk
        where ru.objectdepartemenfk in (35, 16)
          and pd.tglpulang is null
          and pd.nostruklastfk is null
        group by pd.tglregistrasi, pd.noregistrasi, ps.nocm, ps.namapasien, kl.namakelas, kps.kelompokpasien,
                 rk.namarekanan, ru.namaruangan, pd.objectkelompokpasienlastfk, pd.objectkelasfk, pd.objectrekananfk,
                 pd.objectruanganlastfk
    ) registrations
) bills
where tglregistrasi >= cast(? as timestamp) and tglregistrasi < cast(? as timestamp))sql";

} // namespace

// The report id alone selects the rows; changing the period or the patient group in the request
// changes the heading and not the list. A period value that is not a date is printed as it came.
Prepared dischargedPatients(const Args &a)
{
    Prepared p;
    p.data = Statement(QString::fromUtf8(kDischargedSql), {arg(a, QStringLiteral("reportId"))});
    p.parameters.insert(QStringLiteral("Period"), fill(a, period::kSlashMinutes, reporttexts::NotADate::ShownAsIs));
    p.parameters.insert(QStringLiteral("PatientType"), reporttexts::patientType(arg(a, QStringLiteral("patientGroupId"))));
    p.parameters.insert(QStringLiteral("PrintedBy"), reporttexts::printedByName(arg(a, QStringLiteral("employeeId"))));
    return p;
}

// A patient needs at least one service line to be listed. The query's closing where clause sits
// outside the nested selects, so a condition there can use only their column names, not pd or ps.
// The day count is in full 24 hours up to today's midnight: registered on the 1st at 10:00, a
// patient shows 2 on the 4th.
Prepared patientsInCare(const Args &a)
{
    // Take a service of 300000 times 2 with a unit discount of 10000, and one deposit of 200000.
    // The total is 600000, administration 5 % of 580000 or 29000, and stamp duty 3000, so
    // totaltagihan is 632000. Less the discount of 20000 and the deposit, totalkabeh is 412000.
    return receiptsql::registrationList(a, kInCareSql);
}

} // namespace tallyhost::cashier::reports
