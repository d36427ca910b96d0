// The counter's receipts of a prescription or of an over-the-counter sale: the current receipt with
// every line, its totals and the total in words, the receipt of a prescription's chronic lines, and
// the older receipt of the first line.
#include "pharmacy_counter/documents.h"
#include "pharmacy_counter/receiptsteps.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::pharmacy_counter {

namespace {

using namespace doc;

// A prescription's lines with the patient at the visit, the prescriber, the pharmacy room, the unit,
// the packaging and the patient's group and partner.
constexpr auto kPrescriptionLines = R"sql(    from pelayananpasien_t pp
    join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    join pasien_m ps on ps.id = pd.nocmfk
    join produk_m pr on pr.id = pp.produkfk
    join ruangan_m ru on ru.id = apd.objectruanganfk
    join strukresep_t sr on sr.norec = pp.strukresepfk
    join ruangan_m rr on rr.id = sr.ruanganfk
    join jeniskemasan_m jkm on jkm.id = pp.jeniskemasanfk
    join pegawai_m pg on pg.id = sr.penulisresepfk
    join satuanstandar_m ss on ss.id = pp.satuanviewfk
    join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    left join rekanan_m rk on rk.id = pd.objectrekananfk)sql";

// A sale's lines with their product, packaging, the responsible employee and the sale's room.
constexpr auto kSaleLines = R"sql(    from strukpelayanan_t sp
    join strukpelayanandetail_t spd on spd.nostrukfk = sp.norec
    left join pegawai_m pg on pg.id = sp.objectpegawaipenanggungjawabfk
    left join ruangan_m ru on ru.id = sp.objectruanganfk
    left join produk_m pr on pr.id = spd.objectprodukfk
    left join jeniskemasan_m jk on jk.id = spd.objectjeniskemasanfk)sql";

// A query with its sources written in.
QString withLines(const char *sql)
{
    return QString::fromUtf8(sql)
        .replace(u"{prescription lines}"_s, QString::fromUtf8(kPrescriptionLines))
        .replace(u"{sale lines}"_s, QString::fromUtf8(kSaleLines));
}

// The receipt of a sale: a missing discount or fee counts 0, so a line without one keeps its amount. The sold quantity is the
// quantity the receipt shows; the line's own prescribed quantity comes beside it under a name of its own.
constexpr auto kSaleSql = R"sql(
    select sp.nostruk as noresep, '-' as noregistrasi, sp.nostruk_intern as nocm, sp.tglfaktur as tglregistrasi,
           sp.tglstruk as tgl, sp.namapasien_klien as namapasienjk, 'Umum/Pribadi' as kelompokpasien,
           pg.namalengkap, '-' as alergi, sp.noteleponfaks, sp.namatempattujuan as alamat,
           ru.namaruangan, ru.namaruangan as ruanganpasien, '-' as kamar, '-' as bed, sp.namarekanan as penjamin,
           '' as umur, sp.tglfaktur as tgllahir,
           (spd.hargasatuan - coalesce(spd.hargadiscount, 0)) * spd.qtyproduk + coalesce(spd.hargatambahan, 0) as totalharga,
           (spd.hargasatuan - coalesce(spd.hargadiscount, 0)) * spd.qtyproduk + coalesce(spd.hargatambahan, 0) as totalbiaya,
           pr.id as kdproduk, pr.namaproduk as namaprodukstandar, spd.qtyproduk as qtyhrg, spd.qtyproduk as jumlah,
           coalesce(spd.hargadiscount, 0) * spd.qtyproduk as totaldiscound, spd.resepke as rke, jk.jeniskemasan,
           spd.qtyproduk as qtydetailresep, spd.qtydetailresep as qtyresepdetail,
           to_char(sp.tglstruk, 'DD-MM-YYYY') as tglresept
{sale lines}
    where sp.norec = ?
    order by spd.resepke, spd.norec
)sql";

// A prescription's lines with the patient at the visit, the prescriber and the pharmacy room. The age
// is the age on the day of registration; the patient's first address by key, so a second address
// doubles no line. {quantity} is what a line is charged for and {detail} the quantity the receipt
// shows beside that amount; {only chronic} narrows to chronic lines.
constexpr auto kPrescriptionSql = R"sql(
    select pd.noregistrasi, ps.nocm,
           '(' || extract(year from ag.umur) || ' Thn ' || extract(month from ag.umur) || ' Bln '
               || extract(day from ag.umur) || ' Hr)' as umur,
           ps.namapasien || ' ( ' || jk.reportdisplay || ' )' as namapasienjk, kp.kelompokpasien,
           kp.kelompokpasien || ' ( ' || rk.namarekanan || ' ) ' as penjamin, ps.nohp as noteleponfaks,
           alm.alamatlengkap as alamat, ps.tgllahir, pd.tglregistrasi, ru.namaruangan as ruanganpasien,
           '-' as alergi, sr.noresep, rr.namaruangan, pp.tglpelayanan as tgl, pp.rke, pr.id as kdproduk,
           pr.namaproduk || ' / ' || ss.satuanstandar as namaprodukstandar, pp.jumlah,
           coalesce(pp.jasa, 0) as jasa, pp.hargasatuan, pp.jumlah as qtyhrg,
           q.qty * (pp.hargasatuan - coalesce(pp.hargadiscount, 0)) + coalesce(pp.jasa, 0) as totalharga,
           jkm.jeniskemasan, pg.namalengkap, coalesce(pp.hargadiscount, 0) * pp.jumlah as totaldiscound,
           q.qty * pp.hargasatuan - coalesce(pp.hargadiscount, 0) * q.qty + coalesce(pp.jasa, 0) as totalbiaya,
           q.detail as qtydetailresep, to_char(sr.tglresep, 'DD-MM-YYYY') as tglresept
{prescription lines}
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = ps.id
                       order by a.id limit 1) alm on true
    cross join lateral (select age(pd.tglregistrasi::date, ps.tgllahir::date) as umur) ag
    cross join lateral (select {quantity} as qty, {detail} as detail) q
    where sr.norec = ? {only chronic}
    order by pp.rke, pp.tglpelayanan, pp.norec
)sql";

// A line is charged for the quantity dispensed, and the receipt shows that quantity beside the amount
// (8 of 10 prescribed at 1,500 reads "8 ... 12,000"). A chronic line is charged for, and shows, seven
// thirtieths of its prescribed quantity, divided as the column's own type divides.
QString prescriptionSql(bool chronic)
{
    QString sql = withLines(kPrescriptionSql);
    const QString chronicQuantity = u"pp.qtydetailresep * 7 / 30"_s;
    const QString quantity = chronic ? chronicQuantity : u"pp.jumlah"_s;
    sql.replace(u"{quantity}"_s, quantity);
    sql.replace(u"{detail}"_s, quantity);
    sql.replace(u"{only chronic}"_s, chronic ? u"and pp.iskronis"_s : QString());
    return sql;
}

// The older receipt's first line: of a sale, with its telephone and destination; of a prescription,
// whose rows have neither.
constexpr auto kOlderSaleSql = R"sql(
    select sp.nostruk as noresep, '-' as noregistrasi, sp.nostruk_intern as nocm, sp.tglfaktur as tglregistrasi,
           sp.namapasien_klien as namapasienjk, pg.namalengkap, sp.noteleponfaks, sp.namatempattujuan,
           ru.namaruangan, ru.namaruangan as ruanganpasien, sp.namarekanan as penjamin, '' as umur,
           sp.tglfaktur as tgllahir,
           (spd.hargasatuan - coalesce(spd.hargadiscount, 0)) * spd.qtyproduk + coalesce(spd.hargatambahan, 0) as totalharga,
           (spd.hargasatuan - coalesce(spd.hargadiscount, 0)) * spd.qtyproduk + coalesce(spd.hargatambahan, 0) as totalbiaya,
           pr.namaproduk as namaprodukstandar, spd.qtyproduk as qtyhrg, spd.qtyproduk as jumlah,
           coalesce(spd.hargadiscount, 0) * spd.qtyproduk as totaldiscound, spd.resepke as rke, jk.jeniskemasan
{sale lines}
    where sp.norec = ?
    order by spd.resepke, spd.norec
    limit 1
)sql";

constexpr auto kOlderPrescriptionSql = R"sql(
    select pd.noregistrasi, ps.nocm, '=' as umur,
           ps.namapasien || ' ( ' || jk.reportdisplay || ' )' as namapasienjk,
           kp.kelompokpasien || ' ( ' || rk.namarekanan || ' ) ' as penjamin, ps.tgllahir, pd.tglregistrasi,
           ru.namaruangan as ruanganpasien, sr.noresep, rr.namaruangan, pp.rke,
           pr.namaproduk || ' / ' || ss.satuanstandar as namaprodukstandar, pp.jumlah,
           coalesce(pp.jasa, 0) as jasa, pp.hargasatuan, pp.jumlah as qtyhrg,
           pp.jumlah * (pp.hargasatuan - coalesce(pp.hargadiscount, 0)) + coalesce(pp.jasa, 0) as totalharga,
           jkm.jeniskemasan, pg.namalengkap, coalesce(pp.hargadiscount, 0) * pp.jumlah as totaldiscound,
           pp.jumlah * pp.hargasatuan - coalesce(pp.hargadiscount, 0) * pp.jumlah + coalesce(pp.jasa, 0) as totalbiaya,
           null::text as noteleponfaks, null::text as namatempattujuan
{prescription lines}
    where sr.norec = ?
    order by pp.rke, pp.tglpelayanan, pp.norec
    limit 1
)sql";

const QList<Arg> kReceiptArgs = {"norec", "view", "petugas", "selector"};

} // namespace

QList<Document> counterReceiptDocuments()
{
    const printing::WindowSpec window = receiptWindow(u"frmCetakBuktiLayananFarmasi"_s);
    return {
        {.function = "frmCetakBuktiLayananFarmasi.cetakStrukResep",
         .args = kReceiptArgs,
         .selectors = {{.text = "cetak-strukresep", .status = "Sedang Dicetak!!", .by = "vtk@lumen", .calls = {"p1, p2, p3, p0"}}},
         .window = window,
         .design = "cr_RincianBiayaResep_4",
         .query = {prescriptionSql(false), {"norec"}},
         // A key that finds nothing gives the receipt without lines.
         .withoutRows = {WithoutRows::Print},
         .before = saleOrPrescription(withLines(kSaleSql))},
        {.function = "frmCetakBuktiLayananFarmasi.cetakStrukResepOK",
         .args = kReceiptArgs,
         .selectors = {{.text = "cetak-strukresep-ok", .status = "Sedang Dicetak!!", .by = "vtk@lumen", .calls = {"p1, p2, p3, p0"}}},
         .window = window,
         .design = "cr_RincianBiayaResep_4",
         .query = {prescriptionSql(true), {"norec"}},
         .params = {{"tandaKronis", "/23"}},
         .withoutRows = {WithoutRows::Print}},
    };
}

Document olderReceiptDocument()
{
    return {.function = "frmCetakFarmasiApotik.cetakStrukResep",
            .args = {"norec", "view", "petugas"},
            .selectors = {{.text = "cetak-strukresep_old", .status = "Sedang Dicetak!!", .by = "vtk@lumen", .calls = {"p1, p2, p3"}}},
            .window = receiptWindow(u"frmCetakFarmasiApotik"_s),
            .design = "cr_RincianBiayaResep_2",
            .query = {withLines(kOlderPrescriptionSql), {"norec"}},
            .params = {{"umurHari", ageAtRegistration()}},
            .withoutRows = {WithoutRows::Fail, u"the receipt's prescription or sale has no line"_s},
            .onError = OnError::EndSilently,
            .before = saleOrPrescription(withLines(kOlderSaleSql))};
}

} // namespace tallyhost::pharmacy_counter
