#include "management/laporanpelayanan/servicereports.h"

namespace tallyhost::management::servicereports {

namespace {

using namespace printing::periodreport::builder;

// The rows the web side stored for one report; it chose them, so no other value filters them.
constexpr auto kStoredServicesSql = R"sql(
select * from templaporanlayanan_t where idlaplayanan = ? order by id)sql";

// One row per price component of an inpatient doctor's service and per doctor of that service: a
// service two doctors gave is listed under each. The component's net amount goes in its fee column.
constexpr auto kInpatientFeesSql = R"sql(
select pp.tglpelayanan as tglregistrasi,
       pd.noregistrasi,
       ru.namaruangan,
       ps.nocm,
       upper(ps.namapasien) as namapasien,
       ppd.tglpelayanan,
       pr.namaproduk,
       pg.namalengkap,
       case when ppd.komponenhargafk = 35 then (ppd.hargajual - coalesce(ppd.hargadiscount, 0)) * ppd.jumlah else 0 end as jasamedis,
       case when ppd.komponenhargafk = 25 then (ppd.hargajual - coalesce(ppd.hargadiscount, 0)) * ppd.jumlah else 0 end as jasaparamedis,
       case when ppd.komponenhargafk = 38 then (ppd.hargajual - coalesce(ppd.hargadiscount, 0)) * ppd.jumlah else 0 end as jasasarana,
       case when ppd.komponenhargafk = 30 then (ppd.hargajual - coalesce(ppd.hargadiscount, 0)) * ppd.jumlah else 0 end as jasaumum,
       0 as diskonmedis
from pasiendaftar_t pd
left join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
left join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
left join pelayananpasiendetail_t ppd on ppd.pelayananpasien = pp.norec
left join pelayananpasienpetugas_t ppp on ppp.pelayananpasien = pp.norec
left join pasien_m ps on ps.id = pd.nocmfk
left join produk_m pr on pr.id = ppd.produkfk
left join pegawai_m pg on pg.id = ppp.objectpegawaifk
left join ruangan_m ru on ru.id = apd.objectruanganfk
where pp.tglpelayanan >= cast(? as timestamp) and pp.tglpelayanan < cast(? as timestamp)
  and ppp.objectjenispetugaspefk = 4
  and pr.objectdetailjenisprodukfk = 481
  and ru.objectdepartemenfk = 16)sql";

} // namespace

Prepared doctorServices(const Args &a)
{
    Prepared p;
    p.data = Statement(QString::fromUtf8(kStoredServicesSql), {arg(a, QStringLiteral("reportId"))});
    addPeriodAndPrinterOf(p, a, period::kTanggal, QStringLiteral("printedById"));
    return p;
}

Prepared inpatientDoctorFees(const Args &a)
{
    Prepared p;
    p.data = Statement(QString::fromUtf8(kInpatientFeesSql), bounds(a).values());
    p.data.append(equalsIfGiven(QStringLiteral("pg.id"), arg(a, QStringLiteral("doctorId")), QStringLiteral("doctor")));
    p.data.append(QStringLiteral("\norder by pp.tglpelayanan"));
    addPeriodAndPrintedBy(p, a, period::kShortMonth);
    return p;
}

} // namespace tallyhost::management::servicereports
