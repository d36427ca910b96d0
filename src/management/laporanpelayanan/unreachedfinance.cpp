#include "management/laporanpelayanan/unreachedfinance.h"

#include "management/journalprint.h"
#include "platform/apperror.h"
#include "printing/dayspans.h"
#include "printing/periodreport.h"
#include "printing/reporttexts.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management {

namespace {

using namespace printing::periodreport::builder;
namespace dayspans = printing::dayspans;

// The services of registered patients performed by a doctor (employee type 1), one row per distinct
// combination of what the recap shows; a service two doctors performed stands under each. A
// registration without a bill counts, one whose bill is cancelled does not. The design's own column
// names stand beside the service's.
constexpr auto kDoctorServicesSql = R"sql(
select s.*,
       s.tglpelayanan as tgllayanan, s.namalengkap as namadokter, s.namaruangan as unit, s.namakelas as kelas,
       s.namaproduk as layanan, s.harga as tarif
from (
    select distinct pp.tglpelayanan,
           apd.objectruanganfk,
           ru.namaruangan,
           kl.namakelas,
           djp.id as "djpId",
           pg.namalengkap,
           pd.noregistrasi,
           ps.nocm,
           upper(ps.namapasien) as namapasien,
           case when ru.objectdepartemenfk in (16, 35) then 'Y' else 'N' end as inap,
           kps.kelompokpasien,
           coalesce(rk.namarekanan, '-') as namarekanan,
           pr.namaproduk,
           pp.jumlah,
           coalesce(pp.hargajual, 0) as harga,
           case when sbm.norec is not null then 'Y' else 'N' end as sbm
    from pasiendaftar_t pd
    join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    left join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
    left join pelayananpasienpetugas_t ppp on ppp.pelayananpasien = pp.norec
    left join pegawai_m pg on pg.id = ppp.objectpegawaifk
    join jenispegawai_m jpg on jpg.id = pg.objectjenispegawaifk
    join produk_m pr on pr.id = pp.produkfk
    join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
    join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
    join kelompokproduk_m kp on kp.id = jp.objectkelompokprodukfk
    join pasien_m ps on ps.id = pd.nocmfk
    left join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
    left join rekanan_m rk on rk.id = pd.objectrekananfk
    left join strukpelayanan_t sp on sp.noregistrasifk = pd.norec
    left join strukbuktipenerimaan_t sbm on sbm.norec = sp.nosbmlastfk
    left join ruangan_m ru on ru.id = apd.objectruanganfk
    left join kelas_m kl on kl.id = apd.objectkelasfk
    left join departemen_m dp on dp.id = ru.objectdepartemenfk
    where djp.objectjenisprodukfk <> 97
      and pr.id <> 395
      and sp.statusenabled is null
      and jpg.id = 1)sql";

// The recap of the doctors' services inside the working hours of the period's weekdays. A period
// without a weekday (a last day before the first included) has no working hours: that is the
// caller's fault, not an empty recap.
Prepared doctorServicesInWorkingHours(const Args &a)
{
    const QDate first = reporttexts::requireDateTime(arg(a, u"dateFrom"_s), u"start date"_s).date();
    const QDate last = reporttexts::requireDateTime(arg(a, u"dateTo"_s), u"end date"_s).date();
    dayspans::SpanList spans;
    spans.addDays(dayspans::daysOf(first, last), dayspans::rules::workingHours());
    if (spans.isEmpty())
        throw AppError(AppError::InvalidArgument, u"the period holds no weekday, so no working hours"_s);

    Prepared p;
    p.data = Statement(QString::fromUtf8(kDoctorServicesSql));
    p.data.append(equalsIfGiven(u"ru.objectdepartemenfk"_s, arg(a, u"departmentId"_s), u"department"_s));
    p.data.append(equalsIfGiven(u"ru.id"_s, arg(a, u"roomId"_s), u"room"_s));
    p.data.append(equalsIfGiven(u"pd.objectkelompokpasienlastfk"_s, arg(a, u"patientGroupId"_s), u"patient group"_s));
    p.data.append(equalsIfGiven(u"pg.id"_s, arg(a, u"doctorId"_s), u"doctor"_s));
    p.data.append(u") s where true"_s);
    p.data.append(dayspans::condition(spans, u"s.tglpelayanan"_s));
    p.data.append(u" order by s.tglpelayanan"_s);
    addPeriodAndPrinterOf(p, a, period::kTanggal, u"employeeId"_s);
    return p;
}

// The out-patient revenue of the registrations of a period per registration, room and product: the
// account the product's name falls under, and the revenue of patient group 1 beside that of every
// other group. A registration without a patient group counts in neither; a product of kind 97 (and a
// registration without any service whose product has a detail kind) is not listed.
constexpr auto kOutpatientRevenueSql = R"sql(
select pd.noregistrasi,
       ru.namaruangan,
       tp.produkfk,
       case when pro.namaproduk ilike '%konsul%' then 'Pendt.Konsultasi'
            when pro.namaproduk ilike '%karcis%' then 'Pendt.Administrasi'
            else 'Pendt.Tindakan' end as namaperkiraan,
       sum(case when pd.objectkelompokpasienlastfk = 1
                then (tp.hargajual - coalesce(tp.hargadiscount, 0)) * tp.jumlah else 0 end) as "P_NonJM",
       sum(case when pd.objectkelompokpasienlastfk > 1
                then (tp.hargajual - coalesce(tp.hargadiscount, 0)) * tp.jumlah else 0 end) as "P_JM",
       'Pendapatan R.Jalan' as keterangan
from pasiendaftar_t pd
left join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
left join pelayananpasien_t tp on tp.noregistrasifk = apd.norec
left join produk_m pro on pro.id = tp.produkfk
left join detailjenisproduk_m djp on djp.id = pro.objectdetailjenisprodukfk
left join ruangan_m ru on ru.id = apd.objectruanganfk
left join departemen_m dp on dp.id = ru.objectdepartemenfk
where pd.tglregistrasi >= cast(? as timestamp) and pd.tglregistrasi < cast(? as timestamp)
  and djp.objectjenisprodukfk <> 97)sql";

Prepared outpatientRevenue(const Args &a)
{
    Prepared p;
    p.data = Statement(QString::fromUtf8(kOutpatientRevenueSql), bounds(a).values());
    p.data.append(equalsIfGiven(u"ru.objectdepartemenfk"_s, arg(a, u"departemen"_s), u"department"_s));
    p.data.append(equalsIfGiven(u"apd.objectruanganfk"_s, arg(a, u"ruangan"_s), u"room"_s));
    p.data.append(u"\ngroup by pd.noregistrasi, ru.namaruangan, tp.produkfk, pro.namaproduk\norder by pd.noregistrasi, ru.namaruangan, pro.namaproduk"_s);
    p.parameters.insert(u"PrintedBy"_s, arg(a, u"printedBy"_s));
    return p;
}

// The non-cash revenue journal no window prints titles itself by the department of its rows: 16 is
// the in-patient journal, any other value (an empty one too) the out-patient one, followed by the
// journal's date as its field holds it.
void titleByDepartment(report::SectionFormat &f)
{
    const bool inpatient = f.fieldValue(u"fldDepartemen"_s).toString() == u"16"_s;
    const QVariant day = f.fieldValue(u"fldTanggal"_s);
    const QString dayText = day.typeId() == QMetaType::QDate || day.typeId() == QMetaType::QDateTime
                                ? day.toDate().toString(u"dd/MM/yyyy"_s)
                                : day.toString();
    f.setText(u"txtJudul"_s, (inpatient ? u"Pendapatan R. Inap Non Tunai Tgl "_s : u"Pendapatan R. Jalan Non Tunai Tgl "_s) + dayText);
}

void registerIdleDesignHandlers()
{
    static const bool registered = [] {
        report::registerFormatHandler(u"crLaporanJurnalBalikInap"_s, u"Section1"_s, &titleByDepartment);
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

QList<doc::Document> unreachedFinanceReports()
{
    // The designs no window creates have their sections' handlers all the same.
    registerIdleDesignHandlers();
    return {
        // The doctors' services in the working hours, on the design of the service reports' doctor recap.
        {.function = u"frmCetakRekapLayananDokterRev.CetakRekapLayanan"_s,
         .args = {"employeeId", "dateFrom", "dateTo", "departmentId", "roomId", "patientGroupId", "doctorId", "view"},
         .window = {.name = u"frmCetakRekapLayananDokterRev"_s, .printerKey = u"LaporanPasienPulang"_s},
         .design = u"crCetakRekapLayananDokter"_s,
         .before = printing::periodreport::prepare(&doctorServicesInWorkingHours)},
        // The out-patient revenue recap of a day: the journal office's window, its printer preselected
        // from the receipts' reports; a failure is shown in a box and goes no further.
        {.function = u"frmLaporanJurnal.CetakLaporanJurnal"_s,
         .args = journalArgs(),
         .window = journalWindow(u"frmLaporanJurnal"_s),
         .design = u"crLaporanJurnal"_s,
         .params = {{.name = u"Judul"_s,
                     .value = doc::Value(
                         [](const doc::PrintCall &c) -> QVariant {
                             return u"Rekapitulasi Pendapatan R. Jalan Tgl "_s
                                    + reporttexts::requireDateTime(c.arg(u"dateFrom"_s), u"journal's date"_s)
                                          .date()
                                          .toString(u"dd/MM/yyyy"_s);
                         },
                         {u"dateFrom"_s})},
                    {.name = u"TglAwal"_s, .value = startDate()}},
         .onError = doc::OnError::ShowBox,
         .before = printing::periodreport::prepare(&outpatientRevenue)},
    };
}

} // namespace tallyhost::management
