// The stock reports: the stock held in the rooms, the stock movement history the web application
// prepares, and the stock takes of the closings in a range (every counted line, and the revised one
// summing the counted quantities).
#include "logistics/documents.h"

#include "printing/periodreport.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::logistics {

namespace {

using namespace doc;

// The stock held, per product, unit price and room, summed over its stock rows, with its value; one
// room, or every room when the room id is empty. Stock whose receipt, product kind, origin, unit or
// room is missing is left out.
constexpr auto kRoomStockSql = R"sql(
    select x.kdproduk, x.kdinternal, x.kodebmn, x.namaproduk, x.satuanstandar,
           sum(x.qtyproduk) as qtyproduk, x.harganetto1, sum(x.qtyproduk) * x.harganetto1 as total,
           x.objectruanganfk, x.namaruangan
    from (
        select spd.objectprodukfk as kdproduk, pr.kdproduk as kdinternal, pr.kodebmn, pr.namaproduk,
               ss.satuanstandar, spd.qtyproduk, spd.harganetto1, spd.objectruanganfk, ru.namaruangan
        from stokprodukdetail_t spd
        inner join strukpelayanan_t sp on sp.norec = spd.nostrukterimafk
        inner join produk_m pr on pr.id = spd.objectprodukfk
        inner join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
        inner join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
        inner join asalproduk_m ap on ap.id = spd.objectasalprodukfk
        inner join satuanstandar_m ss on ss.id = pr.objectsatuanstandarfk
        inner join ruangan_m ru on ru.id = spd.objectruanganfk
        where (nullif(?, '') is null or ru.id = cast(nullif(?, '') as integer))
    ) x
    group by x.kdproduk, x.kdinternal, x.kodebmn, x.namaproduk, x.satuanstandar, x.harganetto1,
             x.objectruanganfk, x.namaruangan
)sql";

// The rows the web application prepared for this history.
constexpr auto kHistorySql = R"sql(
    select namaproduk, objectprodukfk, kodebmn, satuanstandar, tglstruk, qtyawal, ttlawal, harga,
           qtymasuk, ttlmasuk, qtykeluar, ttlkeluar, qtyakhir, ttlakhir
    from tempriwayatpersediaan_t
    where idriwayat = ?
)sql";

// The history's one signatory: the holder of the internal position 853.
constexpr auto kHistorySignatorySql = R"sql(
    select pg.id, pg.namalengkap, pg.nippns, jb.namajabatan
    from pegawai_m pg
    left join jabatan_m jb on jb.id = pg.objectjabataninternalfk
    where pg.objectjabataninternalfk in (853) and pg.id = 285
)sql";

// The counted lines of the closings in the range, joined to the receipt of the counted stock and to
// one receipt line that carries the closing, for its expiry date: the line of the counted product
// when the closing has one, else its first by key. So a closing with several receipt lines still
// lists each counted line once.
constexpr auto kCountedLinesFrom = R"sql(
        from strukclosing_t sc
        left join stokprodukdetailopname_t spd on spd.noclosingfk = sc.norec
        left join strukpelayanan_t sp on sp.norec = spd.nostrukterimafk
        left join lateral (select d.tglkadaluarsa from strukpelayanandetail_t d
                           where d.noclosingfk = sc.norec
                           order by d.objectprodukfk is not distinct from spd.objectprodukfk desc, d.norec
                           limit 1) spdt on true
        left join produk_m pr on pr.id = spd.objectprodukfk
        left join satuanstandar_m ss on ss.id = pr.objectsatuanstandarfk
        left join ruangan_m ru on ru.id = spd.objectruanganfk
        where sc.tglclosing >= cast(? as timestamp) and sc.tglclosing < cast(? as timestamp)
          and (nullif(?, '') is null or ru.id = cast(nullif(?, '') as integer))
)sql";

// Every joined counted line with its system quantity.
const QString kStockTakeSql = QStringLiteral(R"sql(
    select pr.id as kdproduk, sc.tglclosing, pr.namaproduk, ss.satuanstandar, spd.qtyproduksystem,
           spd.harganetto1, spd.qtyproduksystem * spd.harganetto1 as total, sp.tglstruk, ru.namaruangan,
           spdt.tglkadaluarsa
%1)sql").arg(QString::fromUtf8(kCountedLinesFrom));

// The counted (real) quantities, prices and values of the distinct lines, summed per product,
// closing, unit, room and expiry date.
const QString kStockTakeRevSql = QStringLiteral(R"sql(
    select x.kdproduk, x.tglclosing, x.namaproduk, x.satuanstandar, x.namaruangan, x.tglkadaluarsa,
           sum(x.qtyprodukreal) as qtyprodukreal, sum(x.harganetto1) as harganetto1, sum(x.total) as total
    from (
        select distinct pr.id as kdproduk, sp.tglstruk, sc.tglclosing, pr.namaproduk, ss.satuanstandar,
               spd.qtyprodukreal, spd.harganetto1, spd.qtyprodukreal * spd.harganetto1 as total,
               ru.namaruangan, spdt.tglkadaluarsa
%1    ) x
    group by x.kdproduk, x.tglclosing, x.namaproduk, x.satuanstandar, x.namaruangan, x.tglkadaluarsa
)sql").arg(QString::fromUtf8(kCountedLinesFrom));


Document stockTake(const char *function, const char *selector, const char *design, const QString &sql)
{
    return {.function = QString::fromLatin1(function),
            .args = {"tglAwal", "tglAkhir", "strIdRuangan", "view", "strUser"},
            .selectors = {{.text = QString::fromLatin1(selector), .status = "Sedang Dicetak!!", .by = "vtk@lumen",
                           .calls = {"p1 to p5"}}},
            .window = stockWindow(QString::fromLatin1(function).section(u'.', 0, 0)),
            .design = QString::fromLatin1(design),
            .params = {{"Periode", monthOf("tglAkhir")}},
            .onError = OnError::ShowBox,
            .before = printing::periodreport::periodQuery({sql, {"strIdRuangan", "strIdRuangan"}}, u"tglAwal"_s, u"tglAkhir"_s)};
}

} // namespace

QList<Document> stockDocuments()
{
    return {
        {.function = "frmCetakStokRuangan.Cetak",
         .args = {"strIdRuangan", "view", "strUser"},
         .selectors = {{.text = "cetak-stokruangan", .status = "Sedang Dicetak!!", .by = "vtk@lumen", .calls = {"p1 to p3"}}},
         .window = stockWindow("frmCetakStokRuangan"),
         .design = "cr_LaporanStokRuangan",
         .query = {kRoomStockSql, {"strIdRuangan", "strIdRuangan"}},
         .onError = OnError::ShowBox},
        {.function = "frmCetakRiwayatPenerimaandanPengeluaran.Cetak",
         .args = {"tglAwal", "tglAkhir", "idriwayat", "view", "strUser"},
         .selectors = {{.text = "cetak-riwayatpersediaan", .status = "Sedang Dicetak!!", .by = "vtk@lumen", .calls = {"p1 to p5"}}},
         .window = stockWindow("frmCetakRiwayatPenerimaandanPengeluaran"),
         .design = "cr_LaporanRiwayatPenerimaandanPengeluaran",
         .query = {kHistorySql, {"idriwayat"}},
         .lookups = {{.query = {kHistorySignatorySql, {}}}},
         .params = {{"Periode", monthOf("tglAwal")}},
         .onError = OnError::ShowBox},
        stockTake("frmCetakStokOpnameRev.Cetak", "cetak-stokopname2", "cr_LaporanStokOpnameRev", kStockTakeRevSql),
        stockTake("frmCetakStokOpname.Cetak", "cetak-stokopname", "cr_LaporanStokOpname", kStockTakeSql),
    };
}

} // namespace tallyhost::logistics
