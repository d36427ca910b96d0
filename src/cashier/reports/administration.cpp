#include "cashier/reports/cashierreports.h"

#include "printing/documenttexts.h"

namespace tallyhost::cashier::reports {

namespace {

using namespace printing::periodreport::builder;

// The administration and stamp-duty lines of the period (the products of detail kind 1296), each with
// its patient, registration and last room; a line whose visit room or last room is missing is not
// listed.
constexpr auto kAdministrationSql = R"sql(
select pp.norec,
       pp.tglpelayanan,
       ps.nocm,
       pd.noregistrasi,
       upper(ps.namapasien) as namapasien,
       pd.tglregistrasi,
       rl.objectdepartemenfk,
       rl.namaruangan,
       pr.namaproduk,
       pp.hargajual,
       left(cast(pr.id as text), 10) as "idProduk",
       pr.objectdetailjenisprodukfk
from pasiendaftar_t pd
join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
join pasien_m ps on ps.id = pd.nocmfk
join ruangan_m rl on rl.id = pd.objectruanganlastfk
join ruangan_m rv on rv.id = apd.objectruanganfk
join produk_m pr on pr.id = pp.produkfk
where pr.objectdetailjenisprodukfk = 1296
  and pp.tglpelayanan >= cast(? as timestamp) and pp.tglpelayanan < cast(? as timestamp)
order by pp.tglpelayanan, pd.noregistrasi, pp.norec)sql";

} // namespace

Prepared administrationCharges(const Args &a)
{
    Prepared p;
    p.data = Statement(QString::fromUtf8(kAdministrationSql), bounds(a).values());
    addPeriodAndPrintedBy(p, a, period::kShortMonth);
    return p;
}

} // namespace tallyhost::cashier::reports
