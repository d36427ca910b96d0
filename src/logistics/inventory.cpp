// The inventory recap: every recap row of the stock closings in a range, for all rooms or one room,
// with the opening balance, receipts, issues and closing balance of each product.
#include "logistics/documents.h"

#include "printing/periodreport.h"

using namespace Qt::Literals::StringLiterals;

#include "printing/documenttexts.h"

namespace tallyhost::logistics {

namespace {

using namespace doc;

// The recap rows of the closings in the range; an empty room id reports every room.
constexpr auto kInventorySql = R"sql(
    select pr.kdproduk, pr.kodebmn, rp.produkfk, pr.namaproduk, sas.satuanstandar,
           rp.bawal, rp.hargaawal, rp.jumlahawal,
           rp.bpenerimaan, rp.hargapenerimaan, rp.jumlahpenerimaan,
           rp.bpengeluaran, rp.hargapengeluaran, rp.jumlahpengeluaran,
           rp.bakhir, rp.hargaakhir, rp.jumlahakhir,
           rp.sumberdana, rp.tglmasuk, rp.tglkeluar, sc.tglclosing, rp.objectruanganfk, ru.namaruangan
    from rekappersediaan_t rp
    inner join produk_m pr on pr.id = rp.produkfk
    left join satuanstandar_m sas on sas.id = pr.objectsatuanstandarfk
    left join strukclosing_t sc on sc.norec = rp.strukclosingfk
    left join ruangan_m ru on ru.id = rp.objectruanganfk
    where sc.tglclosing >= cast(? as timestamp) and sc.tglclosing < cast(? as timestamp)
      and (nullif(?, '') is null or rp.objectruanganfk = cast(nullif(?, '') as integer))
)sql";

} // namespace

QList<Document> inventoryDocuments()
{
    return {
        {.function = "frmCetakLaporanPersediaan.Cetak",
         .args = {"tglAwal", "tglAkhir", "strIdRuangan", "view", "strUser"},
         .selectors = {{.text = "cetak-rekappersediaan", .status = "Sedang Dicetak!!", .by = "vtk@lumen", .calls = {"p1 to p5"}}},
         .window = stockWindow("frmCetakLaporanPersediaan"),
         .design = "cr_LaporanPersediaan",
         .params = {{"Periode", monthOf("tglAwal")},
                    // The room of the first row, or "ALL" when there is none; a room without a name "-".
                    {"Ruangan", Value([](const PrintCall &c) {
                         return QVariant(c.rows().isEmpty() ? QStringLiteral("ALL")
                                                            : printing::texts::textOrDash(c.rows(), QStringLiteral("namaruangan")));
                     })}},
         .onError = OnError::ShowBox,
         .before = printing::periodreport::periodQuery({kInventorySql, {"strIdRuangan", "strIdRuangan"}}, u"tglAwal"_s, u"tglAkhir"_s)},
    };
}

} // namespace tallyhost::logistics
