// The goods order voucher: one order of a room with its lines, the ordering room's stock of each
// product, and the acknowledging and requesting officers with their signature pictures. Two windows
// print it; they differ only in where the request puts their values.
#include "logistics/documents.h"

#include "printing/signatures.h"

namespace tallyhost::logistics {

namespace {

using namespace doc;

// The order with every line (an order without lines gives one row), each line's product with the
// ordering room's stock of it summed over its stock rows, and the line's amount from the order's
// price. The order's remark keeps its name; the kind, room and date composed after it is
// keteranganjenisorder.
constexpr auto kOrderSql = R"sql(
    select so.tglorder,
           so.noorder,
           jp.name,
           ru2.namaruangan as ruangantujuan,
           so.keteranganorder,
           ru.namaruangan as ruangan,
           'KA. ' || dp.namadepartemen as kepalabagian,
           pg.namalengkap,
           jp.name || ' ' || ru.namaruangan || ' Tgl ' || to_char(so.tglorder, 'DD-MM-YYYY HH:MI:SS') as keteranganjenisorder,
           sum(spd.qtyproduk) as stok,
           pr.id as idproduk,
           pr.kdproduk as kdsirs,
           pr.namaproduk,
           ss.satuanstandar,
           op.qtyproduk,
           so.totalhargasatuan as hargasatuan,
           so.totalhargasatuan * op.qtyproduk as total
    from strukorder_t so
    left join orderpelayanan_t op on op.strukorderfk = so.norec
    left join produk_m pr on pr.id = op.objectprodukfk
    left join satuanstandar_m ss on ss.id = pr.objectsatuanstandarfk
    left join jenis_permintaan_m jp on jp.id = so.jenispermintaanfk
    left join ruangan_m ru on ru.id = so.objectruanganfk
    left join ruangan_m ru2 on ru2.id = so.objectruangantujuanfk
    left join departemen_m dp on dp.id = ru.objectdepartemenfk
    left join pegawai_m pg on pg.id = so.objectpegawaiorderfk
    left join stokprodukdetail_t spd on spd.objectprodukfk = pr.id and spd.objectruanganfk = so.objectruanganfk
    where so.norec = ?
    group by so.tglorder, so.noorder, jp.name, ru2.namaruangan, so.keteranganorder, ru.namaruangan,
             dp.namadepartemen, pg.namalengkap, pr.id, pr.kdproduk, pr.namaproduk, ss.satuanstandar,
             op.qtyproduk, so.totalhargasatuan
)sql";

Document orderVoucher(const char *function, printing::WindowSpec window, QList<Arg> args, const char *selector,
                      const char *notation)
{
    using printing::SignaturePicture;
    using printing::employeeOfArgument;
    return {.function = QString::fromLatin1(function),
            .args = std::move(args),
            .selectors = {{.text = QString::fromLatin1(selector), .status = "Sedang Dicetak!!", .by = "vtk@lumen",
                           .calls = {QString::fromLatin1(notation)}}},
            .window = std::move(window),
            .design = "cr_BuktiOrderBarang",
            .query = {kOrderSql, {"strNoKirim"}},
            .steps = {printing::signatureFolderCleared(),
                      signatory("pegawaiMengetahui", "namaMengetahui", "nipMengetahui"),
                      signatory("pegawaiMeminta", "namaMeminta", "nipMeminta"),
                      printing::signaturePictures(
                          "Section4", {SignaturePicture{"picmengetahui", employeeOfArgument("pegawaiMengetahui"), "picMengetahui"},
                                       SignaturePicture{"picmeminta", employeeOfArgument("pegawaiMeminta"), "picMeminta"}})}};
}

} // namespace

QList<Document> orderDocuments()
{
    return {
        orderVoucher("frmCetakBuktiOrderBarangNew.CetakOrder", orderWindow("frmCetakBuktiOrderBarangNew"),
                     {"test", "strNoKirim", "pegawaiMengetahui", "pegawaiMeminta", "jabatanMengetahui", "jabatanMeminta",
                      "view", "strUser", "strruangan"},
                     "cetak-bukti-order-barang", "p0 to p8"),
        orderVoucher("frmCetakBuktiOrderBarang.Cetak", orderWindow("frmCetakBuktiOrderBarang"),
                     {"view", "strNoKirim", "pegawaiMengetahui", "pegawaiMeminta", "jabatanMeminta", "jabatanMengetahui",
                      "test", "strUser", "strruangan"},
                     "cetak-bukti-order", "p0 to p8"),
    };
}

} // namespace tallyhost::logistics
