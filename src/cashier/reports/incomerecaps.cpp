/*
 * Prepares two recaps of the services given to the patients registered in a period, by doctor and
 * room. Both start from a fixed query that ends inside its where clause, append the conditions the
 * request asks for, and close with the order by, so that sequence must be kept. The income recap
 * works on fee lines and also looks up three signatories. The finance recap works on service
 * lines, with the fees already summed beside them.
 */
#include "cashier/reports/cashierreports.h"

namespace tallyhost::cashier::reports {

namespace {

using namespace printing::periodreport::builder;

// One row per fee line of the service lines of the period's registrations (a line without fee lines
// gives one row with empty fee columns), drugs left out; the design groups and sums them. A service
// line's net amount stands on its first row only (nettopp), so the design's sums count each line once
// however many fee lines it has.
constexpr auto kIncomeRecapSql = R"sql(
select apd.objectruanganfk,
       ru.namaruangan,
       apd.objectpegawaifk,
       pg.namalengkap,
       pd.noregistrasi,
       kps.id as kpsid,
       case when kps.id = 1 then pd.noregistrasi end as nonpj,
       case when kps.id > 1 then pd.noregistrasi end as jm,
       pp.hargajual as hargapp,
       pp.jumlah as jumlahpp,
       coalesce(pp.hargadiscount, 0) as diskonpp,
       kp.id as kpid,
       ppd.komponenhargafk as khid,
       ppd.hargajual as hargappd,
       ppd.jumlah as jumlahppd,
       coalesce(ppd.hargadiscount, 0) as diskonppd,
       case when row_number() over (partition by pp.norec order by ppd.norec) = 1
            then (pp.hargajual - coalesce(pp.hargadiscount, 0)) * pp.jumlah else 0 end as nettopp
from pasiendaftar_t pd
left join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
left join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
left join pelayananpasiendetail_t ppd on ppd.pelayananpasien = pp.norec
left join pegawai_m pg on pg.id = apd.objectpegawaifk
left join ruangan_m ru on ru.id = apd.objectruanganfk
left join departemen_m dp on dp.id = ru.objectdepartemenfk
left join produk_m pr on pr.id = pp.produkfk
left join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
left join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
left join kelompokproduk_m kp on kp.id = jp.objectkelompokprodukfk
left join pasien_m ps on ps.id = pd.nocmfk
left join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
where pd.tglregistrasi >= cast(? as timestamp) and pd.tglregistrasi < cast(? as timestamp)
  and djp.objectjenisprodukfk <> 97)sql";

// One row per service line of the period's registrations, drugs left out, with its net amount by
// patient group and its doctors' and paramedics' fees. A registration with a bill counts when one of
// its bills is in force, each line once however many bills it has.
constexpr auto kFinanceRecapSql = R"sql(
select apd.objectruanganfk,
       ru.namaruangan,
       apd.objectpegawaifk,
       pg.namalengkap,
       case when kps.id = 1 then pd.noregistrasi end as "NonPJ",
       case when kps.id > 1 then pd.noregistrasi end as "JM",
       case when kps.id = 1 then (pp.hargajual - coalesce(pp.hargadiscount, 0)) * pp.jumlah else 0 end as "P_NonJM",
       case when kps.id > 1 then (pp.hargajual - coalesce(pp.hargadiscount, 0)) * pp.jumlah else 0 end as "P_JM",
       coalesce(fee.m_jasa, 0) as "M_jasa",
       coalesce(fee.pr_jasa, 0) as "Pr_Jasa",
       0 as "M_Pph",
       0 as "M_Diterima",
       0 as "Pr_Pph",
       0 as "Pr_Diterima"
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
left join lateral (
    select sum(case when ppd.komponenhargafk = 35 then (ppd.hargajual - coalesce(ppd.hargadiscount, 0)) * pp.jumlah end) as m_jasa,
           sum(case when ppd.komponenhargafk = 25 then (ppd.hargajual - coalesce(ppd.hargadiscount, 0)) * pp.jumlah end) as pr_jasa
    from pelayananpasiendetail_t ppd
    where ppd.pelayananpasien = pp.norec) fee on true
where pd.tglregistrasi >= cast(? as timestamp) and pd.tglregistrasi < cast(? as timestamp)
  and djp.objectjenisprodukfk <> 97
  and (not exists (select 1 from strukpelayanan_t b where b.noregistrasifk = pd.norec)
       or exists (select 1 from strukpelayanan_t b where b.noregistrasifk = pd.norec and b.statusenabled is null)))sql";

// The third signatory: the head of the outpatient installation, or of the executive wing.
constexpr int kOutpatientHeadPosition = 436;
// This is an employee's id, while the constant above is a position's. They go to different lookups
// and can't be exchanged.
constexpr int kExecutiveWingHead = 255;

} // namespace

// Only the period is required by the query text itself; doctor, room, patient group and department
// narrow it further. The signatories are looked up while the report is being prepared, not by the
// design.
Prepared incomeRecap(const Args &a)
{
    Prepared p;
    // The two bounds fill the two casts, start included and end excluded, so a registration
    // stamped exactly at the end is left out. Although the query uses left joins, a registration
    // without service lines gives no row: its product kind is null, and null <> 97 is not true.
    p.data = Statement(QString::fromUtf8(kIncomeRecapSql), bounds(a).values());
    p.data.append(equalsIfGiven(QStringLiteral("apd.objectpegawaifk"), arg(a, QStringLiteral("doctorId")), QStringLiteral("doctor")));
    p.data.append(equalsIfGiven(QStringLiteral("apd.objectruanganfk"), arg(a, QStringLiteral("roomId")), QStringLiteral("room")));
    // The request value passes through a map first, because one value can stand for several
    // groups: "153" means the groups 1, 3 and 5.
    p.data.append(filters::idCondition(QStringLiteral("pd.objectkelompokpasienlastfk"),
                                       filters::mapValue(arg(a, QStringLiteral("patientGroupId")), filters::maps::patientGroup153(),
                                                         QStringLiteral("patient group"))));
    p.data.append(filters::idCondition(QStringLiteral("ru.objectdepartemenfk"),
                                       filters::mapValue(arg(a, QStringLiteral("departmentId")), filters::maps::inpatientDepartments(),
                                                         QStringLiteral("department"))));
    // The order by has to come after the last condition. Its last two keys keep a service line's
    // fee lines together, with the one carrying nettopp first. For a price of 100, a discount of
    // 10, a quantity of 2 and three fee lines, nettopp reads 180, 0, 0, and the sum stays 180.
    p.data.append(QStringLiteral("\norder by pg.namalengkap, ru.namaruangan, pd.noregistrasi, pp.norec, ppd.norec"));

    addPeriodAndPrintedBy(p, a, period::kAsReceived);
    // Only the exact value "1" means outpatients; an empty or different value gives the executive
    // wing. The flag changes the third signatory and the title, not the rows.
    const bool outpatients = arg(a, QStringLiteral("outpatientFlag")) == QLatin1String("1");
    const reporttexts::Signatory signers[3] = {
        reporttexts::signatoryOfPosition(82), reporttexts::signatoryOfPosition(155),
        outpatients ? reporttexts::signatoryOfPosition(kOutpatientHeadPosition) : reporttexts::signatoryOfEmployee(kExecutiveWingHead)};
    // The loop counts from 0 but the parameters from 1, giving Signer1Name to Signer3Number.
    for (int i = 0; i < 3; ++i) {
        p.parameters.insert(QStringLiteral("Signer%1Name").arg(i + 1), signers[i].name);
        p.parameters.insert(QStringLiteral("Signer%1Number").arg(i + 1), signers[i].number);
    }
    // Must follow the same flag as the third entry of signers, or the title would stand over
    // another office's name.
    p.parameters.insert(QStringLiteral("Signer3Title"), outpatients ? QStringLiteral("Ka. Instalasi Rawat Jalan")
                                                                    : QStringLiteral("Ka.Instalasi Eksekutif Vodivozi"));
    return p;
}

// A service line stays one row here because its fees are summed in a lateral subquery and its
// bills are only tested with exists. A join to either table would repeat the line and inflate the
// sums.
Prepared financeRecap(const Args &a)
{
    Prepared p;
    // A line of price 100, discount 10 and quantity 2 puts 180 in P_NonJM for patient group 1 and
    // in P_JM for a higher group, with 0 in the other column. A fee of component 35 with price 50
    // and discount 5 on that line gives an M_jasa of 90, since the service line's quantity is
    // used.
    p.data = Statement(QString::fromUtf8(kFinanceRecapSql), bounds(a).values());
    p.data.append(equalsIfGiven(QStringLiteral("apd.objectruanganfk"), arg(a, QStringLiteral("roomId")), QStringLiteral("room")));
    // Uses another map than the income recap, so a group value must be checked against this one.
    p.data.append(filters::idCondition(QStringLiteral("pd.objectkelompokpasienlastfk"),
                                       filters::mapValue(arg(a, QStringLiteral("patientGroupId")), filters::maps::patientGroupZero(),
                                                         QStringLiteral("patient group"))));
    p.data.append(QStringLiteral("\norder by pg.namalengkap, ru.namaruangan, pd.noregistrasi, pp.norec"));
    addPeriodAndPrintedBy(p, a, period::kAsReceived);
    return p;
}

} // namespace tallyhost::cashier::reports
