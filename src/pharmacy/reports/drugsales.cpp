// The pharmacy's sales of a period for one class of products, drugs or consumables: every line of a
// prescription or a counter sale, or their quantities added up per product, price, discount and fee.
#include "pharmacy/reports/documents.h"
#include "pharmacy/reports/salesrowsets.h"

#include "printing/periodreport.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::pharmacy::reports {

namespace {

using namespace printing::periodreport::builder;

// A line is listed only with its visit, registration, patient, depot and product; a sale's line only
// with its product, responsible employee and room. A null discount or fee is 0, so it falls into the
// same recap line as a 0.
SalesSets classSets(const QString &productClass)
{
    const SalesSet sale = {
        .columns = uR"sql(sp.norec, to_char(sp.tglstruk, 'DD-MM-YYYY') as tglresep, sp.nostruk, upper(sp.namapasien_klien),
           '-', ru.namaruangan, pr.namaproduk, spd.qtyproduk, spd.hargasatuan, pg.namalengkap,
           coalesce(spd.hargadiscount, 0), coalesce(spd.hargatambahan, 0), 0)sql"_s,
        .from = uR"sql(from strukpelayanan_t sp
    join strukpelayanandetail_t spd on spd.nostrukfk = sp.norec
    join produk_m pr on pr.id = spd.objectprodukfk
    join pegawai_m pg on pg.id = sp.objectpegawaipenanggungjawabfk
    join ruangan_m ru on ru.id = sp.objectruanganfk)sql"_s,
        .condition = productClass};
    return {
        .prescriptions = {
            .columns = uR"sql(sr.norec, to_char(sr.tglresep, 'DD-MM-YYYY') as tglresep, sr.noresep,
           upper(ps.namapasien) as namapasien, ps.nocm, ru.namaruangan as ruangan, pr.namaproduk, pp.jumlah, pp.hargajual,
           pg.namalengkap, coalesce(pp.hargadiscount, 0) as diskon, coalesce(pp.jasa, 0) as jasa, 0 as ppn)sql"_s,
            .from = uR"sql(from strukresep_t sr
    join pelayananpasien_t pp on pp.strukresepfk = sr.norec
    join ruangan_m ru on ru.id = sr.ruanganfk
    join produk_m pr on pr.id = pp.produkfk
    join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    join pasien_m ps on ps.id = pd.nocmfk
    left join pegawai_m pg on pg.id = sr.penulisresepfk)sql"_s,
            .condition = productClass},
        .anonymousSales = sale,
        .patientSales = sale,
    };
}

// Consumables are the products of detail types 1518 and 1519; drugs every other product with a type.
const SalesSets kDrugSets = classSets(u" and pr.objectdetailjenisprodukfk not in (1518, 1519)"_s);
const SalesSets kConsumableSets = classSets(u" and pr.objectdetailjenisprodukfk in (1518, 1519)"_s);

enum class Form { Detail, Recap };

printing::periodreport::Builder classReport(const SalesSets &sets, Form form)
{
    return [&sets, form](const Args &a) {
        Prepared p;
        const SalesFilters filters = {.dateFrom = arg(a, u"tglAwal"_s), .dateTo = arg(a, u"tglAkhir"_s),
                                      .roomId = arg(a, u"idRuangan"_s), .patientGroupId = arg(a, u"idKelompokPasien"_s),
                                      .staffId = arg(a, u"idPegawai"_s)};
        if (form == Form::Recap) {
            // Lines of any room, prescribed or sold, are one line when product, price, discount and fee agree.
            p.data = Statement(u"select namaproduk, sum(jumlah) as jumlah, hargajual, diskon, jasa, 0 as ppn from ("_s);
            p.data.append(salesRowSets(sets, filters));
            p.data.append(u") lines group by namaproduk, hargajual, diskon, jasa order by namaproduk, hargajual, diskon, jasa"_s);
        } else {
            p.data = salesRowSets(sets, filters);
        }
        addSalesPeriod(p, a);
        p.parameters.insert(u"Room"_s, roomText(arg(a, u"idRuangan"_s)));
        return p;
    };
}

const QList<doc::Arg> kClassArgs = {"petugas", "tglAwal", "tglAkhir", "idRuangan", "idKelompokPasien", "idPegawai", "view"};

// One window per class: a preview's "Cetak" and "Option" act on the report it shows, detail or recap.
QList<doc::Document> classDocuments(const char *window, const char *detailSelector, const char *recapSelector,
                                    const SalesSets &sets)
{
    const QString name = QString::fromUtf8(window);
    const QString function = name + u'.';
    return {
        {.function = function + u"Cetak"_s,
         .args = kClassArgs,
         .selectors = {{.text = QString::fromUtf8(detailSelector), .status = "Cetak Detail Penjualan Obat", .calls = {"p0 to p6"}}},
         .window = {.name = name, .printerKey = u"LaporanPenjualanObatPerDokter"_s, .preselectionKey = u"LaporanPenjualan"_s,
                    .maximized = true},
         .design = "crPenjualanObatDetail",
         .before = printing::periodreport::prepare(classReport(sets, Form::Detail))},
        {.function = function + u"cetakRekap"_s,
         .args = kClassArgs,
         .selectors = {{.text = QString::fromUtf8(recapSelector), .status = "Cetak Rekap Penjualan Obat", .calls = {"p0 to p6"}}},
         .window = {.name = name, .printerKey = u"LaporanRekapPenjualanObat"_s, .preselectionKey = u"LaporanPenjualan"_s,
                    .maximized = true},
         .design = "crPenjualanObatRekap",
         .before = printing::periodreport::prepare(classReport(sets, Form::Recap))},
    };
}

} // namespace

QList<doc::Document> drugSalesDocuments()
{
    return classDocuments("frmPenjualanObatDetail", "cetak-DetailPenjualanObat", "cetak-RekapPenjualanObat", kDrugSets)
           + classDocuments("frmPenjualanObatBhp", "cetak-DetailPenjualanObat-Bhp", "cetak-RekapPenjualanObat-Bhp",
                            kConsumableSets);
}

} // namespace tallyhost::pharmacy::reports
