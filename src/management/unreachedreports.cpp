#include "management/unreachedreports.h"

namespace tallyhost::management {

namespace {

// The laboratory room's services of the span that have a bill in force and their fee-component rows:
// each service is summed once, its components beside it, and then the services are added up per
// product, quantity and price. A component counts its detail row's price times the service's quantity.
constexpr auto kLaboratoryDailySql = R"sql(
with services as (
    select pp.norec,
           pr.id,
           pr.reportdisplay as layanan,
           pp.jumlah,
           pp.hargajual,
           coalesce(pp.hargadiscount, 0) as diskon,
           sum(case when ppd.komponenhargafk = 38 then ppd.hargajual * pp.jumlah else 0 end) as jasasarana,
           sum(case when ppd.komponenhargafk = 35 then ppd.hargajual * pp.jumlah else 0 end) as jasamedis,
           sum(case when ppd.komponenhargafk = 25 then ppd.hargajual * pp.jumlah else 0 end) as jasaparamedis,
           sum(case when ppd.komponenhargafk = 30 then ppd.hargajual * pp.jumlah else 0 end) as jasaumum
    from produk_m pr
    join pelayananpasien_t pp on pp.produkfk = pr.id
    join strukpelayanan_t sp on sp.norec = pp.strukfk
    join pelayananpasiendetail_t ppd on ppd.produkfk = pr.id and ppd.pelayananpasien = pp.norec
    join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk and apd.norec = ppd.noregistrasifk
    where pp.tglpelayanan between cast(? as timestamp) and cast(? as timestamp)
      and apd.objectruanganfk = 276
      and sp.statusenabled is null
    group by pp.norec, pr.id, pr.reportdisplay, pp.jumlah, pp.hargajual, pp.hargadiscount)
select id,
       layanan,
       sum(jumlah) as qty,
       hargajual as tarif,
       sum(diskon) as diskon,
       sum(jumlah * hargajual) as subtotal,
       0 as unitcost,
       sum(jasasarana) as jasasarana,
       sum(jasamedis) as jasamedis,
       sum(jasaparamedis) as jasaparamedis,
       sum(jasaumum) as jasaumum
from services
group by id, layanan, jumlah, hargajual
order by layanan, jumlah, hargajual)sql";

} // namespace

QList<doc::Document> unreachedServiceReports()
{
    return {
        {.function = QStringLiteral("frmCRRekapHarianPemeriksaanLab.Cetak"),
         .args = {"idKasir", "tglAwal", "tglAkhir", "NamaKasir", "view"},
         .window = {.name = QStringLiteral("frmCRRekapHarianPemeriksaanLab"), .printerKey = QStringLiteral("LaporanPenerimaan")},
         .design = QStringLiteral("crRekapHarianPemeriksaanLab"),
         .query = {QString::fromUtf8(kLaboratoryDailySql), {"tglAwal", "tglAkhir"}},
         // The period line as the laboratory's recap has always ended it: a blank, an apostrophe, a blank.
         .params = {{.name = QStringLiteral("Periode"),
                     .value = doc::Value([](const doc::PrintCall &c) -> QVariant {
                                             return QStringLiteral("Periode : ") + c.arg(QStringLiteral("tglAwal")) + QStringLiteral(" s/d ")
                                                    + c.arg(QStringLiteral("tglAkhir")) + QStringLiteral(" ' ");
                                         },
                                         {QStringLiteral("tglAwal"), QStringLiteral("tglAkhir")})}}},
    };
}

} // namespace tallyhost::management
