/*
 * Builds the statements for two period lists, the services given to registered patients and the
 * online reservations. Both builders work alike: the opening text stops inside its where clause,
 * further conditions join that clause, and the grouping and order text closes the statement, so
 * the order of the appends is part of the SQL. In both, the period takes in its lower bound and
 * leaves out its upper one.
 */
#include "management/laporanpelayanan/servicereports.h"

#include "platform/apperror.h"

namespace tallyhost::management::servicereports {

namespace {

using namespace printing::periodreport::builder;

// The register's rows: every service of the period with its registration, patient, rooms, group,
// class, employees, partner and chamber; services that agree in all of them and in the unit price are
// one row, with their quantities and net amounts added.
constexpr auto kRegisterSql = R"sql(
select pd.noregistrasi,
       ps.nocm,
       concat(ps.namapasien, ' ( ', jk.reportdisplay, ' )') as namapasienjk,
       rl.namaruangan,
       kl.namakelas,
       pgd.namalengkap,
       pd.tglregistrasi,
       pd.tglpulang,
       rk.namarekanan,
       rt.namaruangan as "ruanganTindakan",
       pr.namaproduk,
       jp.jenisproduk,
       pgv.namalengkap as dokter,
       sum(pp.jumlah) as jumlah,
       pp.hargajual,
       sum(coalesce(pp.hargadiscount, 0)) as diskon,
       sum(pp.jumlah * (pp.hargajual - coalesce(pp.hargadiscount, 0))) as total,
       km.namakamar,
       rt.id as "idRuanganTindakan",
       rt.objectdepartemenfk as "idDepartementTindakan",
       kps.id as "IdKelompokPasien",
       kps.kelompokpasien,
       pgv.id as "idDokter"
from pasiendaftar_t pd
join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
join produk_m pr on pr.id = pp.produkfk
join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
join pasien_m ps on ps.id = pd.nocmfk
join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
join ruangan_m rl on rl.id = pd.objectruanganlastfk
join ruangan_m rt on rt.id = apd.objectruanganfk
join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
left join kelas_m kl on kl.id = apd.objectkelasfk
left join pegawai_m pgd on pgd.id = pd.objectpegawaifk
left join pegawai_m pgv on pgv.id = apd.objectpegawaifk
left join rekanan_m rk on rk.id = pd.objectrekananfk
left join kamar_m km on km.id = apd.objectkamarfk
where pp.tglpelayanan >= cast(? as timestamp) and pp.tglpelayanan < cast(? as timestamp))sql";

// Every selected column that is not summed must be listed here too. The discount and the service
// date are not listed, so services that differ only in those merge: two units at 100 without
// discount and one at 100 with 10 off become one row with jumlah 3, diskon 10 and total 200 + 90 =
// 290. The leading line break keeps this text apart from the last condition.
constexpr auto kRegisterGrouping = R"sql(
group by pd.noregistrasi, ps.nocm, ps.namapasien, jk.reportdisplay, rl.namaruangan, kl.namakelas, pgd.namalengkap,
         pd.tglregistrasi, pd.tglpulang, rk.namarekanan, rt.namaruangan, pr.namaproduk, jp.jenisproduk,
         pgv.namalengkap, pp.hargajual, km.namakamar, rt.id, rt.objectdepartemenfk, kps.id, kps.kelompokpasien, pgv.id
order by pd.tglregistrasi, pd.noregistrasi)sql";

// The reservations of a period with a reservation number; the design counts them by status.
constexpr auto kReservationSql = R"sql(
select cast(apr.noantrian as integer) as noantrian,
       ps.nocm,
       coalesce(ps.namapasien, apr.namapasien) as namapasien,
       apr.namapasien as namapasien_reservasi,
       apr.noreservasi,
       apr.tanggalreservasi,
       ru.namaruangan,
       apr.isconfirm,
       case when apr.isconfirm then 'Confirm'
            when apr.objectruanganfk = 674 then 'Next Order'
            else 'Reservasi' end as status,
       count(apr.isconfirm) as total
from antrianpasienregistrasi_t apr
left join pasien_m ps on ps.id = apr.nocmfk
left join ruangan_m ru on ru.id = apr.objectruanganfk
where apr.tanggalreservasi >= cast(? as timestamp) and apr.tanggalreservasi < cast(? as timestamp)
  and apr.noreservasi is not null and apr.noreservasi <> '-')sql";

// The room's key is grouped though it is not selected, because the status case tests it. As
// count(apr.isconfirm) skips nulls, a row whose isconfirm is null has total 0.
constexpr auto kReservationGrouping = R"sql(
group by apr.noantrian, apr.objectruanganfk, ps.nocm, ps.namapasien, apr.namapasien, apr.noreservasi,
         apr.tanggalreservasi, ru.namaruangan, apr.isconfirm
order by apr.tanggalreservasi, ru.namaruangan)sql";

} // namespace

Prepared serviceRegister(const Args &a)
{
    Prepared p;
    // The period is tested on the date of the service, not of the registration, so a patient
    // registered earlier is listed when a service falls inside it.
    p.data = Statement(QString::fromUtf8(kRegisterSql), PeriodBounds::wholeDaysOf(arg(a, QStringLiteral("dateFrom")), arg(a, QStringLiteral("dateTo"))).values());
    p.data.append(equalsIfGiven(QStringLiteral("apd.objectruanganfk"), arg(a, QStringLiteral("roomId")), QStringLiteral("room")));
    // This is the department of the room where the service was given (rt), not of the patient's
    // last room (rl).
    p.data.append(equalsIfGiven(QStringLiteral("rt.objectdepartemenfk"), arg(a, QStringLiteral("departmentId")), QStringLiteral("department")));
    p.data.append(equalsIfGiven(QStringLiteral("pd.objectkelompokpasienlastfk"), arg(a, QStringLiteral("patientGroupId")),
                                QStringLiteral("patient group")));
    // Tests the employee shown as dokter; the registration's own employee, shown as namalengkap,
    // plays no part.
    p.data.append(equalsIfGiven(QStringLiteral("apd.objectpegawaifk"), arg(a, QStringLiteral("doctorId")), QStringLiteral("doctor")));
    p.data.append(QString::fromUtf8(kRegisterGrouping));
    addPeriodAndPrinterOf(p, a, period::kWholeDays, QStringLiteral("printedById"));
    return p;
}

Prepared onlineReservations(const Args &a)
{
    Prepared p;
    p.data = Statement(QString::fromUtf8(kReservationSql), bounds(a).values());
    // "1" keeps the confirmed reservations, "2" those not yet answered; any other number keeps all.
    const QString status = arg(a, QStringLiteral("confirmStatus"));
    if (!status.isEmpty()) {
        const std::optional<double> number = printing::reporttexts::numberOf(status);
        // Text that is not a number ends the print with an error rather than passing as a number
        // that keeps all reservations.
        if (!number)
            throw AppError(AppError::TypeMismatch, QStringLiteral("the confirmation status is not a number"));
        // A reservation whose isconfirm is false passes neither test, as 1 needs true and 2 needs
        // null. It is listed without a status or with another number, such as 3.
        if (*number == 1)
            p.data.append(QStringLiteral(" and apr.isconfirm"));
        else if (*number == 2)
            p.data.append(QStringLiteral(" and apr.isconfirm is null"));
    }
    p.data.append(QString::fromUtf8(kReservationGrouping));
    addPeriodAndPrintedBy(p, a, period::kDays);
    return p;
}

} // namespace tallyhost::management::servicereports
