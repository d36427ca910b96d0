// The goods movement recaps of a period: goods issued from the main store, goods received, the list
// of goods issued (optionally between two rooms) and the recap of ward requisitions.
#include "logistics/documents.h"

#include "printing/periodreport.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::logistics {

namespace {

using namespace doc;

// Every issue line sent from the main store (room 50) between the two moments. Texts are joined so
// that a missing part reads empty.
const QString kIssuedSql = QStringLiteral(R"sql(
    select sk.tglkirim, so.tglorder, sk.nokirim, so.noorder, jp.name,
           ru.namaruangan as namaruanganasal,
           concat(ru.kdruangan, ' - ', ru.namaruangan) as ruangankirim,
           ru2.namaruangan as namaruangantujuan,
           concat(ru2.kdruangan, ' - ', ru2.namaruangan) as ruangantujuan,
           pg.namalengkap, pr.kdproduk, pr.namaproduk,
           concat(pr.kdproduk, ' - ', pr.namaproduk) as produk,
           ss.satuanstandar, kp.qtyproduk, kp.qtyorder, kp.hargasatuan,
           kp.hargasatuan * kp.qtyproduk as total,
           sk.keteranganlainnyakirim,
           concat('Ka. ', dp.namadepartemen) as pnjpengirim,
           pg.namalengkap as pegawaipengirim,
           concat('NIP. ', pg.nippns) as nippengirim,
           concat('Ka. ', dp2.namadepartemen) as pnjpenerima,
           pg2.namalengkap as pegawaipenerima,
           concat('NIP. ', pg2.nippns) as nippenerima
%1
    where sk.tglkirim >= cast(? as timestamp) and sk.tglkirim < cast(? as timestamp) and ru.id = 50
)sql").arg(issueLinesFrom());

// Every line of the receipts of the period whose number holds "RS".
const QString kReceivedSql = QStringLiteral(R"sql(
    select sp.nostruk, sp.nofaktur, sp.tglstruk, sp.tglspk,
           coalesce(ap.asalproduk, '-') as asalproduk,
           coalesce(rk.namarekanan, '-') as rekanan,
           pr.kdproduk, pr.namaproduk,
           concat(pr.kdproduk, ' - ', pr.namaproduk) as produk,
           ss.satuanstandar, sp.totalharusdibayar,
           spd.hargasatuan - spd.hargadiscount + spd.hargappn as harga,
           spd.qtyproduk,
           case when ru.namaruangan is null then '-' else concat(ru.kdruangan, ' - ', ru.namaruangan) end as gudang
%1
    where sp.tglstruk >= cast(? as timestamp) and sp.tglstruk < cast(? as timestamp) and sp.nostruk ilike '%RS%'
)sql").arg(receiptLinesFrom());

// Every issued line of transaction group 34 in the period, from one source room and to one
// destination room when they are given, in the order of the issue numbers.
constexpr auto kIssueListSql = R"sql(
    select sp.norec, pr.id as kodebarang, pr.kdproduk as kdsirs, pr.namaproduk, sp.nokirim, sp.jenispermintaanfk,
           to_char(sp.tglkirim, 'DD-MM-YYYY') as tglkirim,
           ss.satuanstandar, kp.qtyproduk, kp.hargasatuan,
           ru.namaruangan as ruanganasal, ru2.namaruangan as ruangantujuan,
           kp.qtyproduk * kp.hargasatuan as total,
           pr.objectdetailjenisprodukfk, djp.detailjenisproduk, djp.objectjenisprodukfk, jp.jenisproduk,
           jp.objectkelompokprodukfk, kps.kelompokproduk, kp.objectasalprodukfk, ap.asalproduk,
           case when so.tglorder is not null then to_char(so.tglorder, 'DD-MM-YYYY')
                else to_char(sp.tglkirim, 'DD-MM-YYYY') end as tglorder
    from strukkirim_t sp
    left join kirimproduk_t kp on kp.nokirimfk = sp.norec
    left join strukorder_t so on so.norec = sp.noorderfk
    left join pegawai_m pg on pg.id = sp.objectpegawaipengirimfk
    left join ruangan_m ru on ru.id = sp.objectruanganasalfk
    left join ruangan_m ru2 on ru2.id = sp.objectruangantujuanfk
    left join produk_m pr on pr.id = kp.objectprodukfk
    left join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
    left join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
    left join kelompokproduk_m kps on kps.id = jp.objectkelompokprodukfk
    left join asalproduk_m ap on ap.id = kp.objectasalprodukfk
    left join satuanstandar_m ss on ss.id = kp.objectsatuanstandarfk
    where sp.tglkirim >= cast(? as timestamp) and sp.tglkirim < cast(? as timestamp)
      and (nullif(?, '') is null or ru.id = cast(nullif(?, '') as integer))
      and (nullif(?, '') is null or ru2.id = cast(nullif(?, '') as integer))
      and kp.qtyproduk > 0 and sp.objectkelompoktransaksifk = 34
    order by sp.nokirim
)sql";

// The requisitions (request kinds 1 and 2) of the wards of eight departments, grouped by department,
// room, product kind, price, quantity and issue, with the number of lines of each group.
constexpr auto kRequisitionsSql = R"sql(
    select dp2.namadepartemen, ru2.namaruangan as ruangantujuan, djp.id as jenis, count(sk.nokirim) as qty,
           kp.hargasatuan * kp.qtyproduk as total
    from strukkirim_t sk
    left join kirimproduk_t kp on kp.nokirimfk = sk.norec
    left join strukorder_t so on so.norec = sk.noorderfk
    left join produk_m pr on pr.id = kp.objectprodukfk
    left join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
    left join jenis_permintaan_m jp on jp.id = sk.jenispermintaanfk
    left join ruangan_m ru2 on ru2.id = sk.objectruangantujuanfk
    left join departemen_m dp2 on dp2.id = ru2.objectdepartemenfk
    where sk.tglkirim >= cast(? as timestamp) and sk.tglkirim < cast(? as timestamp)
      and sk.jenispermintaanfk in (1, 2)
      and dp2.id in (16, 18, 24, 3, 17, 35, 25, 28)
      and kp.hargasatuan <> 0 and kp.qtyproduk <> 0
    group by dp2.namadepartemen, ru2.namaruangan, djp.id, kp.hargasatuan, kp.qtyproduk, sk.nokirim
    order by sk.nokirim
)sql";

// The default notation "p1 to p4" fits the recaps that take the four shared arguments. A document
// with another number of arguments has to pass its own, as the issue list does with "p1 to p6" for
// its six; if an argument is added to a document, its notation has to grow with it.
Selector recapSelector(const char *text, const char *notation = "p1 to p4")
{
    // Only the selector text and the call notation vary; the status and the "by" text are fixed
    // here, so a change to either reaches the four documents below at once. Both parameters are
    // read as Latin-1, one character per byte, so a literal holding a letter outside ASCII in
    // UTF-8 would come out as several wrong characters.
    return {.text = QString::fromLatin1(text), .status = "Sedang Dicetak!!", .by = "vtk@lumen",
            .calls = {QString::fromLatin1(notation)}};
}

} // namespace

// Nothing is queried here: the list only describes the documents, and the period texts are worked
// out later, from the arguments of the print call. In the four statements the first two
// placeholders are the period's bounds, so a new placeholder has to come after them and its
// argument name has to join the list beside the SQL. The lower bound is included and the upper one
// is not: with bounds of 2024-01-01 00:00 and 2024-01-31 00:00, an issue sent on 31 January at
// 08:00 is left out.
QList<Document> recapDocuments()
{
    // Three of the documents share this list; the issue list spells out its own because two room
    // ids stand between its dates and "view". The two date names are repeated as plain text in the
    // periodQuery, periodOf and monthOf calls below, which look the values up by name, so renaming
    // one here means renaming it there too. No statement in these recaps has a placeholder for
    // "view" or "strUser".
    const QList<Arg> periodArgs{"tglAwal", "tglAkhir", "view", "strUser"};
    // The issue list names each room argument twice because its filter has two placeholders, one
    // to test for an empty id and one to compare. An empty idRuanganAsal becomes null and lets
    // through any source room, while "50" keeps only room 50; an id that is no number makes the
    // cast to integer fail in the database. That document also sets no onError and so keeps the
    // default of Document, unlike the other three. The requisition recap prints a month instead of
    // a range, taken from tglAwal alone: a period from 28 March to 27 April is headed March.
    return {
        {.function = "frmCetakRekapPengeluaranBarang.Cetak",
         .args = periodArgs,
         .selectors = {recapSelector("cetak-rekap-pengeluaran")},
         .window = voucherWindow("frmCetakRekapPengeluaranBarang"),
         .design = "cr_RekapPengeluaranBarang2",
         .params = {{"Periode", periodOf("tglAwal", "tglAkhir")}},
         .onError = OnError::EndSilently,
         .before = printing::periodreport::periodQuery({kIssuedSql, {}}, u"tglAwal"_s, u"tglAkhir"_s)},
        {.function = "frmCetakRekapPenerimaanBarang.Cetak",
         .args = periodArgs,
         .selectors = {recapSelector("cetak-rekap-penerimaan")},
         .window = voucherWindow("frmCetakRekapPenerimaanBarang"),
         .design = "cr_RekapPenerimaanBarang2",
         .onError = OnError::EndSilently,
         .before = printing::periodreport::periodQuery({kReceivedSql, {}}, u"tglAwal"_s, u"tglAkhir"_s)},
        {.function = "frmCetakDaftarPengeluaranBarang.Cetak",
         .args = {"tglAwal", "tglAkhir", "idRuanganAsal", "idRuanganTuj", "view", "strUser"},
         .selectors = {recapSelector("cetak-daftar-pengeluaran-barang", "p1 to p6")},
         .window = voucherWindow("frmCetakDaftarPengeluaranBarang"),
         .design = "cr_DaftarPengeluaranBarang",
         .params = {{"Periode", periodOf("tglAwal", "tglAkhir")}},
         .before = printing::periodreport::periodQuery({kIssueListSql, {"idRuanganAsal", "idRuanganAsal", "idRuanganTuj", "idRuanganTuj"}},
                                                       u"tglAwal"_s, u"tglAkhir"_s)},
        {.function = "frmCetakRekapAmprah.Cetak",
         .args = periodArgs,
         .selectors = {recapSelector("cetak-rekap-amprahan")},
         .window = voucherWindow("frmCetakRekapAmprah"),
         .design = "cr_RekapPengeluaranBarang",
         .params = {{"Periode", monthOf("tglAwal")}},
         .onError = OnError::EndSilently,
         .before = printing::periodreport::periodQuery({kRequisitionsSql, {}}, u"tglAwal"_s, u"tglAkhir"_s)},
    };
}

} // namespace tallyhost::logistics
