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

// Every service line of a prescription with its visit, registration, patient, product, room,
// packaging, display unit, sex and patient group. A sex without display text leaves the name alone.
constexpr auto kPharmacySaleSql = R"sql(
select pd.noregistrasi,
       ps.nocm,
       ps.namapasien || coalesce(' ( ' || jk.reportdisplay || ' )', '') as namapasienjk,
       ps.tgllahir,
       pd.tglregistrasi,
       ru.namaruangan as ruanganpasien,
       pp.rke,
       pr.namaproduk || ' / ' || ss.satuanstandar as namaprodukstandar,
       pp.jumlah,
       coalesce(pp.jasa, 0) as jasa,
       pp.hargasatuan,
       pp.jumlah as qtyhrg,
       pp.jumlah * (pp.hargasatuan - coalesce(pp.hargadiscount, 0)) + coalesce(pp.jasa, 0) as totalharga,
       jkm.jeniskemasan,
       coalesce(pp.hargadiscount, 0) * pp.jumlah as totaldiscound,
       pp.jumlah * pp.hargasatuan - coalesce(pp.hargadiscount, 0) * pp.jumlah + coalesce(pp.jasa, 0) as totalbiaya
from pelayananpasien_t pp
join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
join pasien_m ps on ps.id = pd.nocmfk
join produk_m pr on pr.id = pp.produkfk
join ruangan_m ru on ru.id = apd.objectruanganfk
join jeniskemasan_m jkm on jkm.id = pp.jeniskemasanfk
join satuanstandar_m ss on ss.id = pp.satuanviewfk
join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
where pp.strukresepfk = ?
order by pp.rke, pp.norec)sql";

doc::Value firstRowText(const char *column)
{
    const QString name = QString::fromUtf8(column);
    return doc::Value([name](const doc::PrintCall &c) -> QVariant { return c.first(name).toString(); });
}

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
        // The pharmacy's sale receipt lists every line of the prescription; its header is the first
        // line's. A failure ends it without a word, as the pharmacy's window always did.
        {.function = QStringLiteral("frmCetakFarmasiApotikPenjualan.cetakStrukResep"),
         .args = {"strNores", "view", "strUser"},
         .window = {.name = QStringLiteral("frmCetakFarmasiApotikPenjualan"), .printerKey = QStringLiteral("CetakResep"),
                    .guardedButtons = true},
         .design = QStringLiteral("cr_RincianPenjualanFarmasi"),
         .query = {QString::fromUtf8(kPharmacySaleSql), {"strNores"}},
         .params = {{.name = QStringLiteral("NoRegistrasi"), .value = firstRowText("noregistrasi")},
                    {.name = QStringLiteral("NoCM"), .value = firstRowText("nocm")},
                    {.name = QStringLiteral("NamaPasien"), .value = firstRowText("namapasienjk")},
                    {.name = QStringLiteral("Ruangan"), .value = firstRowText("ruanganpasien")}},
         .required = {QStringLiteral("noregistrasi"), QStringLiteral("nocm"), QStringLiteral("namapasienjk"), QStringLiteral("ruanganpasien")},
         .withoutRows = {doc::WithoutRows::Fail, QStringLiteral("the prescription has no service line to print")},
         .onError = doc::OnError::EndSilently},
    };
}

} // namespace tallyhost::management
