// The goods issue voucher: the goods one room sends another against an order, with the invoice date
// of the receipt each item came from, and three signature blocks (handing over, acknowledging,
// receiving). The package issue prints the same voucher unsigned.
#include "logistics/documents.h"

namespace tallyhost::logistics {

namespace {

using namespace doc;

// Every issued line (a quantity of 0 is no line) in the order of the products' names, with the
// source and destination rooms under names of their own.
const QString kIssueSql = QStringLiteral(R"sql(
    select sk.tglkirim,
           so.tglorder,
           sk.nokirim,
           so.noorder,
           jp.name,
           ru.namaruangan as namaruanganasal,
           ru.kdruangan || ' - ' || ru.namaruangan as ruangankirim,
           ru2.namaruangan as namaruangantujuan,
           ru2.kdruangan || ' - ' || ru2.namaruangan as ruangantujuan,
           pg.namalengkap,
           pr.id as idproduk,
           pr.kdproduk as kdsirs,
           pr.namaproduk,
           ss.satuanstandar,
           kp.qtyproduk,
           kp.qtyorder,
           kp.hargasatuan,
           kp.hargasatuan * kp.qtyproduk as total,
           sk.keteranganlainnyakirim,
           'Ka. ' || dp.namadepartemen as pnjpengirim,
           pg.namalengkap as pegawaipengirim,
           'NIP. ' || pg.nippns as nippengirim,
           'Ka. ' || dp2.namadepartemen as pnjpenerima,
           pg2.namalengkap as pegawaipenerima,
           'NIP. ' || pg2.nippns as nippenerima,
           sp.tglfaktur
%1
    left join strukpelayanan_t sp on sp.norec = kp.nostrukterimafk
    where sk.norec = ? and kp.qtyproduk <> 0
    order by pr.namaproduk
)sql").arg(issueLinesFrom());

const QStringList kNames{"namaPenyerah", "namaPenerima", "namaMengetahui"};
const QStringList kNips{"nipPenyerah", "nipPenerima", "nipMengetahui"};

} // namespace

QList<Document> issueDocuments()
{
    const printing::WindowSpec window = voucherWindow("frmCetakBuktiPengeluaranBarang");
    return {
        {.function = "frmCetakBuktiPengeluaranBarang.Cetak",
         .args = {"view", "strNoKirim", "pegawaiPenyerah", "pegawaiMengetahui", "pegawaiPenerima", "JabatanPenyerah",
                  "jabatanMengetahui", "JabatanPenerima", "test", "strUser"},
         .selectors = {{.text = "cetak-bukti-pengeluaran", .status = "Sedang Dicetak!!", .by = "vtk@lumen", .calls = {"p0 to p9"}}},
         .window = window,
         .design = "cr_BuktiPengeluaranBarang",
         .query = {kIssueSql, {"strNoKirim"}},
         .steps = {signatory("pegawaiPenyerah", "namaPenyerah", "nipPenyerah"),
                   signatory("pegawaiMengetahui", "namaMengetahui", "nipMengetahui"),
                   signatory("pegawaiPenerima", "namaPenerima", "nipPenerima")}},
        // The position texts are not arguments here: the voucher prints its own.
        {.function = "frmCetakBuktiPengeluaranBarang.CetakPaket",
         .args = {"strNoKirim", "view", "strUser"},
         .selectors = {{.text = "cetak-bukti-pengeluaran-paket", .status = "Sedang Dicetak!!", .by = "vtk@lumen", .calls = {"p1 to p3"}}},
         .window = window,
         .design = "cr_BuktiPengeluaranBarang",
         .query = {kIssueSql, {"strNoKirim"}},
         .params = unsignedBlocks(kNames, kNips)},
    };
}

} // namespace tallyhost::logistics
