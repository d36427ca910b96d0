// Goods receipt vouchers: the receipt detail voucher (every line of one receipt, with the program's
// build tag) and the goods receipt voucher (the lines grouped, with discount, tax, totals, the
// realisation date, three signatories and the total in words).
#include "logistics/documents.h"

#include "printing/documenttexts.h"

namespace tallyhost::logistics {

namespace {

using namespace doc;

// Every line of the receipt, in the order of the lines' keys: the voucher lists them all and its
// room, patient-room and guarantor texts come from the first.
constexpr auto kDetailSql = R"sql(
    select sp.nostruk as noresep,
           '-' as noregistrasi,
           sp.nostruk_intern as nocm,
           sp.tglfaktur as tglregistrasi,
           sp.namapasien_klien as namapasienjk,
           pg.namalengkap,
           sp.noteleponfaks,
           sp.namatempattujuan,
           ru.namaruangan,
           ru.namaruangan as ruanganpasien,
           sp.namarekanan as penjamin,
           '' as umur,
           sp.tglfaktur as tgllahir,
           ((spd.hargasatuan - spd.hargadiscount) * spd.qtyproduk) + spd.hargatambahan as totalharga,
           ((spd.hargasatuan - spd.hargadiscount) * spd.qtyproduk) + spd.hargatambahan as totalbiaya,
           pr.namaproduk as namaprodukstandar,
           spd.qtyproduk as qtyhrg,
           spd.qtyproduk as jumlah,
           case when spd.hargadiscount is null then 0 else spd.hargadiscount * spd.qtyproduk end as totaldiscound,
           spd.resepke as rke,
           jkm.jeniskemasan
    from strukpelayanan_t sp
    inner join strukpelayanandetail_t spd on spd.nostrukfk = sp.norec
    left join pegawai_m pg on pg.id = sp.objectpegawaipenanggungjawabfk
    left join ruangan_m ru on ru.id = sp.objectruanganfk
    left join produk_m pr on pr.id = spd.objectprodukfk
    left join jeniskemasan_m jkm on jkm.id = spd.objectjeniskemasanfk
    where sp.norec = ?
    order by spd.norec
)sql";

// The receipt's lines grouped by what the voucher prints, once per realisation date, with the
// discount, tax and total of each.
const QString kReceiptSql = QStringLiteral(R"sql(
    select g.*,
           g.subtotal - g.diskon + g.persenppn * (g.subtotal - g.diskon) / 100 as total,
           g.persenppn * (g.subtotal - g.diskon) / 100 as ppn
    from (
        select sp.nostruk, sp.nofaktur,
               to_char(sp.tglstruk, 'DD-MM-YYYY') as tglstruk,
               sp.tglspk,
               to_char(sp.tglfaktur, 'DD-MM-YYYY') as tglfaktur,
               to_char(sp.tglkontrak, 'DD-MM-YYYY') as tglkontrak,
               to_char(sr.tglrealisasi, 'DD-MM-YYYY') as tglrealisasi,
               coalesce(ap.asalproduk, '-') as asalproduk,
               coalesce(rk.namarekanan, '-') as rekanan,
               pr.id as idproduk, pr.namaproduk,
               ss.satuanstandar,
               case when ru.namaruangan is null then '-' else ru.kdruangan || ' - ' || ru.namaruangan end as gudang,
               sp.keteranganambil,
               coalesce(sp.nokontrak, '-') as nokontrak,
               coalesce(sp.nosppb, '-') as nosppb,
               spd.qtyproduk, spd.hargasatuan,
               spd.persenppn, spd.persendiscount,
               cast(spd.qtyproduk * spd.hargasatuan as double precision) as subtotal,
               cast(((spd.persendiscount * spd.hargasatuan) / 100) * spd.qtyproduk as double precision) as diskon
        %1
        left join riwayatrealisasi_t rr on rr.penerimaanfk = sp.norec
        left join strukrealisasi_t sr on sr.norec = rr.objectstrukrealisasifk
        where sp.norec = ?
        group by sp.nostruk, sp.nofaktur, sp.tglstruk, sp.tglspk, sp.tglfaktur, sp.tglkontrak, ap.asalproduk,
                 rk.kdrekanan, rk.namarekanan, ru.kdruangan, ru.namaruangan, sp.keteranganambil, pr.id,
                 ss.satuanstandar, pr.namaproduk, spd.qtyproduk, sp.nokontrak, sp.nosppb, sr.tglrealisasi,
                 spd.persenppn, spd.persendiscount, spd.hargasatuan
    ) g
)sql").arg(receiptLinesFrom());

// A text of the first line, "-" when it is null.
Value firstOrDash(const char *column)
{
    // The column name is turned into a QString once and captured by value, because the function
    // returned below runs only when a voucher is printed, long after this call has ended.
    const QString name = QString::fromLatin1(column);
    // The rows are taken from the print call, so the column has to be one the document's own query
    // selects. The detail query reaches the room by a left join: a receipt whose room id matches
    // no room still gives its lines, with a null room name, and the voucher then shows "-".
    return Value([name](const PrintCall &c) { return QVariant(printing::texts::textOrDash(c.rows(), name)); });
}

} // namespace

// Both vouchers find their receipt by strNores, which is compared with the receipt's key and not
// with its printed number. The detail query joins the lines with an inner join, so a receipt
// without lines gives no rows and meets the withoutRows rule; the grouped query uses left joins
// and still gives a row for such a receipt. Its amounts build on each other: 10 pieces at 1000
// with 5 percent discount and 11 percent tax give a subtotal of 10000, a discount of 500, a tax of
// 11 * 9500 / 100 = 1045 and a total of 10545.
QList<Document> receiptDocuments()
{
    // The first voucher's three parameters depend on the query's order by the lines' keys, which
    // keeps the choice of the first line the same from one printing to the next. RuanganPasien and
    // Ruangan show the same text, since the query selects the room name under both names. In the
    // second voucher "view" comes before "strNores", the reverse of the first, so the two argument
    // lists can't be swapped or merged. Its three signatory steps each look up one employee and
    // set their own pair of parameters, so their order among themselves doesn't matter.
    return {
        {.function = "frmCetakBuktiPenerimaanBarang.Cetak",
         .args = {"strNores", "view", "strUser"},
         .selectors = {{.text = "cetak-rincian-penerimaan", .status = "Sedang Dicetak!!", .by = "vtk@lumen", .calls = {"p1 to p3"}}},
         .window = voucherWindow("frmCetakBuktiPenerimaanBarang"),
         .design = "cr_RincianPenerimaanBarang",
         .query = {kDetailSql, {"strNores"}},
         .params = {{"RuanganPasien", firstOrDash("ruanganpasien")},
                    {"Ruangan", firstOrDash("namaruangan")},
                    {"Penjamin", firstOrDash("penjamin")}},
         .withoutRows = {WithoutRows::Fail, "the receipt has no lines"},
         .onError = OnError::EndSilently},
        {.function = "frmCetakBuktiPenerimaanBarang2.Cetak",
         .args = {"view", "strNores", "Penerima", "Penyerah", "pegawaiMengetahui", "jabatan1", "jabatan2",
                  "jabatanMengetahui", "test", "strUser"},
         .selectors = {{.text = "cetak-bukti-penerimaan", .status = "Sedang Dicetak!!", .by = "vtk@lumen", .calls = {"p0 to p9"}}},
         .window = voucherWindow("frmCetakBuktiPenerimaanBarang2"),
         .design = "cr_BuktiPenerimaanBarang",
         .query = {kReceiptSql, {"strNores"}},
         .steps = {signatory("Penerima", "namaPenerima", "nipPenerima"),
                   signatory("pegawaiMengetahui", "namaMengetahui", "nipMengetahui"),
                   signatory("Penyerah", "namaPenyerah", "nipPenyerah")}},
    };
}

} // namespace tallyhost::logistics
