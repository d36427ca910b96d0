// The vaccines given to registered patients in a period: one line per patient, vaccine, room, price,
// service time and attending staff member, or per room the quantity of each vaccine in its own column.
#include "pharmacy/reports/documents.h"
#include "pharmacy/reports/salesrowsets.h"

#include "printing/periodreport.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::pharmacy::reports {

namespace {

using namespace printing::periodreport::builder;

// The hospital's vaccine products the detail lists.
constexpr auto kDetailVaccines = "10017198,10017199,18861,9,10016288,10016290,10016287,10016289,18860,8,10012693,10021175,18668,"
                                 "18866,20,8,100217790,18858,1002115441,1002116843,10017482,1002116846,11021175,18669,18867,19,"
                                 "18863,1002116795,18670,403530,10021330,10021331,10021332,1002115586";

// The recap's columns vks1 to vks23, by product. The recap takes exactly these products, so no
// column stays 0 for want of its product.
constexpr long long kRecapColumns[] = {10017198, 10017199, 18861,      3,  18858,      9,          10021187, 10016288,
                                       10016290, 10016287, 10016289,   18860,     8,          10012693,   10021175, 18668,
                                       18866,    20,       100217790,  1002115441, 1002115586, 1002116843, 10017482};

QString recapQuery()
{
    QString columns;
    QStringList products;
    int n = 0;
    for (long long id : kRecapColumns) {
        columns += u", sum(case when pro.id = %1 then coalesce(pp.jumlah, 0) else 0 end) as vks%2"_s.arg(id).arg(++n);
        products << QString::number(id);
    }
    return u"select ru.namaruangan"_s + columns + uR"sql(
    from pasiendaftar_t pd
    left join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    left join ruangan_m ru on ru.id = apd.objectruanganfk
    left join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
    left join produk_m pro on pro.id = pp.produkfk
    where pp.tglpelayanan >= cast(? as timestamp) and pp.tglpelayanan < cast(? as timestamp) and pro.id in ()sql"_s
           + products.join(u',') + u") group by ru.namaruangan order by ru.namaruangan"_s;
}

// Every staff member of a service gives a line of his own; the patient's first address by key, so a
// second address row doubles no line and a patient without one keeps his.
QString detailQuery()
{
    return uR"sql(select to_char(pp.tglpelayanan, 'DD-MM-YYYY HH24:MI') as tanggal, pro.id as idbarang, pro.kdproduk as kdbarang,
           pro.namaproduk as namavaksin, ss.satuanstandar, pp.hargajual as harga, sum(coalesce(pp.jumlah, 0)) as qty,
           sum(coalesce(pp.jumlah, 0) * pp.hargajual) as total, pd.noregistrasi, ps.nocm, ps.namapasien,
           to_char(ps.tgllahir, 'DD-MM-YYYY') as tgllahir, case when jk.id = 1 then 'L' else 'P' end as jeniskelamin,
           al.alamatlengkap, ps.namaibu, pg.namalengkap as dokter, kp.kelompokpasien, dp.namadepartemen, ru.namaruangan
    from pasiendaftar_t pd
    left join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    left join ruangan_m ru on ru.id = apd.objectruanganfk
    left join departemen_m dp on dp.id = ru.objectdepartemenfk
    left join pasien_m ps on ps.id = pd.nocmfk
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = ps.id order by a.id limit 1) al on true
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    left join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
    left join pelayananpasienpetugas_t ppp on ppp.pelayananpasien = pp.norec
    left join pegawai_m pg on pg.id = ppp.objectpegawaifk
    left join produk_m pro on pro.id = pp.produkfk
    left join satuanstandar_m ss on ss.id = pro.objectsatuanstandarfk
    where pp.tglpelayanan >= cast(? as timestamp) and pp.tglpelayanan < cast(? as timestamp) and pro.id in ()sql"_s
           + QString::fromUtf8(kDetailVaccines) + uR"sql()
    group by pro.id, ru.namaruangan, ru.objectdepartemenfk, pd.noregistrasi, ps.namapasien, ps.tgllahir, ps.namaibu,
             kp.kelompokpasien, ps.nocm, ss.satuanstandar, al.alamatlengkap, pro.kdproduk, pp.hargajual, pp.tglpelayanan,
             jk.id, dp.namadepartemen, pg.namalengkap
    order by pro.namaproduk desc)sql"_s;
}

printing::periodreport::Builder usage(QString (*query)())
{
    return [query](const Args &a) {
        Prepared p;
        p.data = Statement(query(), PeriodBounds::fromRequest(arg(a, u"tglAwal"_s), arg(a, u"tglAkhir"_s)).values());
        addSalesPeriod(p, a);
        return p;
    };
}

// The first value is not read. A preview's "Cetak" and "Option" act on the one report the request built.
const QList<doc::Arg> kUsageArgs = {"tidakDibaca", "tglAwal", "tglAkhir", "petugas", "view"};
const printing::WindowSpec kUsageWindow = {.name = u"frmCRPemakaianVaksin"_s, .printerKey = u"LaporanPenjualanHarianFarmasi"_s,
                                           .preselectionKey = u"LaporanPenerimaan"_s, .maximized = true};

} // namespace

QList<doc::Document> vaccineUsageDocuments()
{
    const QString status = u"Cetak Detail Penjualan Obat Non Layanan"_s;
    return {
        {.function = u"frmCRPemakaianVaksin.CetakDetail"_s,
         .args = kUsageArgs,
         .selectors = {{.text = u"cetak-detailPemakaianVaksin"_s, .status = status, .calls = {"p0 to p4"}}},
         .window = kUsageWindow,
         .design = u"crDetailPemkaianVaksin"_s,
         .before = printing::periodreport::prepare(usage(&detailQuery))},
        {.function = u"frmCRPemakaianVaksin.cetakRekap"_s,
         .args = kUsageArgs,
         .selectors = {{.text = u"cetak-RekapPemakaianVaksin"_s, .status = status, .calls = {"p0 to p4"}}},
         .window = kUsageWindow,
         .design = u"crRekapPemkaianVaksin"_s,
         .before = printing::periodreport::prepare(usage(&recapQuery))},
    };
}

} // namespace tallyhost::pharmacy::reports
