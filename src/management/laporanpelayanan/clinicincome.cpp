/*
 * Prepares the clinic income print in its detail and recap forms from one statement text. The
 * statement grows in a fixed order: the select with its amount columns, the period's two bounds,
 * the filters that were given, and last the grouping. The filters continue the open where clause,
 * so a new one has to go in before the grouping. The printed parameters are read from the same
 * arguments as the filters.
 */
#include "management/laporanpelayanan/servicereports.h"

#include "printing/incomesql.h"

namespace tallyhost::management::servicereports {

namespace {

using namespace printing::periodreport::builder;
using printing::reportfilters::IdSet;
using printing::reportfilters::ValueMap;

// The services of the period per visit room, patient group, registration, doctor, visit status, bill
// and the bill's last receipt. The bill's guarantor parts are not joined: a bill with two of them is
// still counted once.
constexpr auto kClinicIncomeSql = R"sql(
select apd.objectruanganfk,
       ru.namaruangan,
       %1,
       pg.namalengkap as namadokter,
       apd.statuskunjungan,
       kps.id as idkelompokpasien,
       kps.kelompokpasien,
       pd.tglregistrasi,
       pd.noregistrasi,
       ps.nocm,
       ps.namapasien,
       age(ps.tgllahir) as umur,
       case when pp.strukfk is null or sp.nosbmlastfk is null then 'Belum' else 'Sudah' end as statusbayar
from pelayananpasien_t pp
join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
join ruangan_m ru on ru.id = apd.objectruanganfk
join departemen_m dp on dp.id = ru.objectdepartemenfk
join produk_m pr on pr.id = pp.produkfk
join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
join kelompokproduk_m kp on kp.id = jp.objectkelompokprodukfk
join pasien_m ps on ps.id = pd.nocmfk
join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
left join strukpelayanan_t sp on sp.norec = pp.strukfk
left join pegawai_m pg on pg.id = apd.objectpegawaifk
where pp.tglpelayanan >= cast(? as timestamp) and pp.tglpelayanan < cast(? as timestamp)
  and (apd.statusenabled is null or apd.statusenabled))sql";

// The bill and its last receipt are grouped by because statusbayar is worked out from them;
// services of one registration on two bills therefore stay in separate rows.
constexpr auto kClinicIncomeGrouping = R"sql(
group by apd.objectruanganfk, ru.namaruangan, kps.id, kps.kelompokpasien, pd.tglregistrasi, pd.noregistrasi, ps.nocm,
         ps.namapasien, ps.tgllahir, pg.namalengkap, apd.statuskunjungan, pp.strukfk, sp.nosbmlastfk
order by pd.noregistrasi)sql";

// Department "18" is the outpatient departments: the detail's five, every department but the
// inpatients' in the recap. Any other number is that department.
ValueMap outpatientRule(ClinicIncome which)
{
    // The recap is the wider of the two: for "18", a visit in a room of department 5 counts in the
    // recap but not in the detail.
    return {IdSet::any(), {{18, which == ClinicIncome::Detail ? IdSet::in({3, 18, 24, 27, 28}) : IdSet::notIn({16})}}};
}

} // namespace

Prepared clinicIncome(const Args &a, ClinicIncome which)
{
    printing::incomesql::AmountKinds kinds;
    kinds.counts = true;
    Prepared p;
    // The lower bound is included and the upper one is not, so a service at exactly the end moment
    // is left out.
    p.data = Statement(QString::fromUtf8(kClinicIncomeSql).arg(printing::incomesql::amountKindColumns(kinds)),
                       bounds(a).values());
    // The department is that of the visited room, not one stored with the registration.
    p.data.append(printing::reportfilters::idCondition(
        QStringLiteral("ru.objectdepartemenfk"),
        printing::reportfilters::mapValue(arg(a, QStringLiteral("departmentId")), outpatientRule(which), QStringLiteral("department"))));
    p.data.append(equalsIfGiven(QStringLiteral("apd.objectruanganfk"), arg(a, QStringLiteral("roomId")), QStringLiteral("room")));
    p.data.append(equalsIfGiven(QStringLiteral("pd.objectkelompokpasienlastfk"), arg(a, QStringLiteral("patientGroupId")),
                                QStringLiteral("patient group")));
    // A given doctor also drops the visits without one: pg is left joined, and its null id equals
    // nothing.
    p.data.append(equalsIfGiven(QStringLiteral("pg.id"), arg(a, QStringLiteral("doctorId")), QStringLiteral("doctor")));
    p.data.append(QString::fromUtf8(kClinicIncomeGrouping));

    addPeriodAndPrinterOf(p, a, period::kMinutes, QStringLiteral("printedById"));
    p.parameters.insert(QStringLiteral("PatientType"), printing::reporttexts::patientType(arg(a, QStringLiteral("patientGroupId"))));
    return p;
}

} // namespace tallyhost::management::servicereports
