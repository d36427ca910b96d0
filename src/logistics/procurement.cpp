// The procurement letters of one purchase order: the work order to the supplier (SPK) and the goods
// delivery request (SPPB), both with their amounts in words, and the owner's price estimate (HPS); and
// the two proposals of an order: the goods and services request and the activity implementation.
#include "logistics/documents.h"

#include <QStringList>

namespace tallyhost::logistics {

namespace {

using namespace doc;

// ---- Work order and delivery request --------------------------------------------------------

// The order with every item (an order without items gives one row), the work-order employee with
// the procurement-officer and structural positions, and the supplier. Discount, tax and total are
// formed as the hospital's forms always have.
constexpr auto kWorkOrderSql = R"sql(
    select so.keteranganlainnya, so.noorderhps, so.tglvalidasi, so.nourutlogin, so.keterangankeperluan, so.noorder,
           so.noorderintern, so.tglorder, so.keteranganorder, so.nokontrakspk, so.noorderrfq, so.namarekanansales,
           so.alamat, so.alamattempattujuan,
           concat(so.keteranganorder, so.noorderrfq) as judul,
           pr.namaproduk, so.totalbiayakirim, ss.satuanstandar,
           op.hargasatuan, op.qtyproduk, op.hargadiscount, op.hargappn, so.tglkontrak,
           case when op.hargadiscount <> 0 then op.hargasatuan * op.qtyproduk / op.hargadiscount else 0 end as persendisc,
           case when op.hargappn <> 0 then op.hargasatuan * op.qtyproduk / op.hargappn else 0 end as persenppn,
           op.hargasatuan * op.qtyproduk - (op.hargadiscount + op.hargappn) as total,
           pg.namalengkap,
           pg2.namalengkap as pegawaispk,
           coalesce(pg.nippns, '-') as nippns,
           coalesce(pg2.nippns, '-') as nippns_spk,
           rk.namarekanan, rk.alamatlengkap, op.deskripsiprodukquo,
           mj.objectjabatanppkfk,
           coalesce(jppk.namajabatan, '-') as jabatanppk,
           coalesce(jb.namajabatan, '-') as namajabatan
    from strukorder_t so
    left join orderpelayanan_t op on op.strukorderfk = so.norec
    left join produk_m pr on pr.id = op.objectprodukfk
    left join satuanstandar_m ss on ss.id = op.objectsatuanstandarfk
    left join pegawai_m pg on pg.id = so.objectpegawaiorderfk
    left join pegawai_m pg2 on pg2.id = so.objectpegawaispkfk
    left join mapjabatanppktopegawai_m mj on mj.objectpegawaifk = pg2.id
    left join jabatanppk_m jppk on jppk.id = mj.objectjabatanppkfk
    left join jabatan_m jb on jb.id = pg2.objectjabatanstrukturalfk
    left join rekanan_m rk on rk.id = so.objectrekananfk
    where so.norec = ?
)sql";

// The order with every item and the ordering employee with the procurement-officer position.
constexpr auto kDeliveryRequestSql = R"sql(
    select so.keteranganlainnya, so.tglvalidasi, so.nourutlogin, so.keterangankeperluan, so.noorder,
           so.noorderintern, so.tglorder, so.keteranganorder, so.nokontrakspk, so.noorderrfq, so.namarekanansales,
           so.alamat, so.alamattempattujuan,
           concat(so.keteranganorder, ' ', so.noorderrfq) as judul,
           pr.namaproduk, ss.satuanstandar, op.hargasatuan, op.qtyproduk, op.hargadiscount, op.hargappn,
           case when op.hargadiscount <> 0 then op.hargasatuan * op.hargadiscount / 100 else 0 end as persendisc,
           case when op.hargappn <> 0 then op.hargasatuan * op.hargappn / 100 else 0 end as persenppn,
           (op.hargasatuan - op.hargadiscount * op.hargappn / 100 + op.hargasatuan * op.hargappn / 100) * op.qtyproduk as total,
           pg.namalengkap,
           coalesce(pg.nippns, '-') as nippns,
           coalesce(jppk.namajabatan, '-') as namajabatan
    from strukorder_t so
    left join orderpelayanan_t op on op.strukorderfk = so.norec
    left join produk_m pr on pr.id = op.objectprodukfk
    left join satuanstandar_m ss on ss.id = op.objectsatuanstandarfk
    left join pegawai_m pg on pg.id = so.objectpegawaiorderfk
    left join mapjabatanppktopegawai_m mj on mj.objectpegawaifk = pg.id
    left join jabatanppk_m jppk on jppk.id = mj.objectjabatanppkfk
    where so.norec = ?
)sql";

// ---- Price estimate and proposals -----------------------------------------------------------

// What the price estimate and both proposals read of an order and each of its items (%1: the
// document's own columns, %2: its own joins). The order's date of need keeps the name tglkebutuhan;
// the item's is tglkebutuhanitem.
constexpr auto kOrderItemsSql = R"sql(
    select sp.norec, sp.tglorder, sp.noorder,
           pg.namalengkap as penanggungjawab,
           sp.tglvalidasi as tglkebutuhan, sp.alamattempattujuan, sp.keteranganlainnya, sp.tglvalidasi,
           sp.noorderintern, sp.keterangankeperluan, sp.keteranganorder,
           ru.namaruangan as ruangan, ru.id as ruid, ru2.namaruangan as ruangantujuan, ru2.id as ruidtujuan,
           sp.totalhargasatuan, sp.status, pr.kdproduk, pr.namaproduk, ss.satuanstandar,
           op.qtyproduk, op.hargasatuan, op.hargadiscount,
           coalesce(op.hargappn, 0) as hargappn,
           op.qtyproduk * op.hargasatuan as total,
           op.tglpelayananakhir as tglkebutuhanitem,
           op.deskripsiprodukquo as spesifikasi,
           pr.id as prid,
           %1
    from strukorder_t sp
    left join orderpelayanan_t op on op.strukorderfk = sp.norec
    left join produk_m pr on pr.id = op.objectprodukfk
    left join satuanstandar_m ss on ss.id = op.objectsatuanstandarfk
    left join pegawai_m pg on pg.id = sp.objectpegawaiorderfk
    left join ruangan_m ru on ru.id = sp.objectruanganfk
    left join ruangan_m ru2 on ru2.id = sp.objectruangantujuanfk
    %2
    where sp.norec = ?
)sql";

// The verification of the order and its employee: what the estimate and the activity proposal show.
constexpr auto kVerificationColumns = R"sql(sv.noverifikasi as noconfirm, sv.tglverifikasi as tglconfirm,
           sv.objectpegawaipjawabfk as pegawaiupkid,)sql";
constexpr auto kVerificationJoin = R"sql(
    left join strukverifikasi_t sv on sv.norec = sp.objectsrukverifikasifk)sql";

QString orderItemsSql(const QString &columns, const QString &joins)
{
    return QString::fromUtf8(kOrderItemsSql).arg(columns, joins);
}

// The price estimate: the estimate's number, date and estimating employee.
const QString kPriceEstimateSql = orderItemsSql(
    QString::fromUtf8(kVerificationColumns) + QStringLiteral(R"sql(
           sp.noorderhps, sp.tglhps, sp.objectpegawaihpsfk,
           pg3.namalengkap as pegawaihps, pg3.nippns)sql"),
    QString::fromUtf8(kVerificationJoin) + QStringLiteral(R"sql(
    left join pegawai_m pg3 on pg3.id = sp.objectpegawaihpsfk)sql"));

// The request proposal: the order's officer with the structural position.
const QString kRequestProposalSql = orderItemsSql(QStringLiteral(R"sql(pg.nippns, sp.objectpetugasfk,
           pt.namalengkap, pt.nippns as nippetugas, jb.namajabatan)sql"),
                                                  QStringLiteral(R"sql(
    left join pegawai_m pt on pt.id = sp.objectpetugasfk
    left join jabatan_m jb on jb.id = pt.objectjabatanstrukturalfk)sql"));

// The activity proposal: the confirmed quantities and the verification with its employee.
const QString kActivityProposalSql = orderItemsSql(
    QString::fromUtf8(kVerificationColumns) + QStringLiteral(R"sql(
           op.qtyprodukkonfirmasi,
           op.qtyprodukkonfirmasi * op.hargasatuan as totalkonfirmasi,
           pv.namalengkap as pegawaiupk, pv.nippns)sql"),
    QString::fromUtf8(kVerificationJoin) + QStringLiteral(R"sql(
    left join pegawai_m pv on pv.id = sv.objectpegawaipjawabfk)sql"));

// The activity proposal's signer: employee 41, when a functional position 733 or 140 is theirs.
constexpr auto kActivitySignerSql = R"sql(
    select pg.id, pg.namalengkap, pg.nippns, jb.namajabatan
    from pegawai_m pg
    left join jabatan_m jb on jb.id = pg.objectjabatanfungsionalfk
    where pg.id = 41 and pg.objectjabatanfungsionalfk in (733, 140)
)sql";

// ---- The signers' texts ---------------------------------------------------------------------

// A column of the first row behind a prefix; the prefix and "-" when there is no row or the value is
// empty.
Value firstText(const char *column, const char *prefix = "")
{
    const QString name = QString::fromLatin1(column), before = QString::fromLatin1(prefix);
    return Value([name, before](const PrintCall &c) {
        const QVariant value = c.first(name);
        return QVariant(before + (value.isNull() ? QStringLiteral("-") : value.toString()));
    });
}

// The request proposal's officer: the position and the "NIP : " text each stand alone, so a missing
// one leaves its own place empty ("NIP : -" for the number).
void officer(PrintCall &c)
{
    const QVariant name = c.first(QStringLiteral("namalengkap")), nip = c.first(QStringLiteral("nippetugas")),
                   position = c.first(QStringLiteral("namajabatan"));
    c.setParam(QStringLiteral("Penandatangan"), c.rows().isEmpty() || name.isNull() ? QStringLiteral("-") : name.toString());
    c.setParam(QStringLiteral("NipPenandatangan"),
               QStringLiteral("NIP : ") + (nip.isNull() ? QStringLiteral("-") : nip.toString()));
    c.setParam(QStringLiteral("Jabatan"), position.isNull() ? QString() : position.toString());
}

Selector orderSelector(const char *text)
{
    return {.text = QString::fromLatin1(text), .status = "Sedang Dicetak!!", .by = "vtk@lumen", .calls = {"p1, p2"}};
}

const QList<Arg> kOrderArgs{"strNorec", "view"};

} // namespace

QList<Document> procurementDocuments()
{
    return {
        {.function = "frmCetakSPK.Cetak",
         .args = kOrderArgs,
         .selectors = {orderSelector("cetak-spk")},
         .window = voucherWindow("frmCetakSPK"),
         .design = "crSuratPerintahKerja",
         .query = {kWorkOrderSql, {"strNorec"}},
         .params = {{"Penandatangan", firstText("pegawaispk")},
                    {"NipPenandatangan", firstText("nippns_spk", "NIP : ")},
                    {"NoKontrak", firstText("nokontrakspk")},
                    {"Jabatan", firstText("namajabatan")}}},
        {.function = "frmCetakSPPB.Cetak",
         .args = kOrderArgs,
         .selectors = {orderSelector("cetak-SPPB")},
         .window = voucherWindow("frmCetakSPPB"),
         .design = "crLaporanSuratPermintaanPengirimanBarang",
         .query = {kDeliveryRequestSql, {"strNorec"}},
         .params = {{"Penandatangan", firstText("namalengkap")},
                    {"NipPenandatangan", firstText("nippns")},
                    {"Jabatan", firstText("namajabatan")},
                    // The login's sequence number, left out when it is 0 or not given.
                    {"NoUrutLogin", Value([](const PrintCall &c) {
                         const QVariant value = c.first(QStringLiteral("nourutlogin"));
                         return QVariant(value.isNull() || value.toLongLong() == 0 ? QString() : value.toString());
                     })}}},
        {.function = "frmCetakHargaPerkiraanSendiri.Cetak",
         .args = kOrderArgs,
         .selectors = {orderSelector("cetak-hps")},
         .window = voucherWindow("frmCetakHargaPerkiraanSendiri"),
         .design = "crHargaPerkiraanSendiri",
         .query = {kPriceEstimateSql, {"strNorec"}},
         .params = {{"Penandatangan", firstText("pegawaihps")}, {"NipPenandatangan", firstText("nippns")}}},
    };
}

QList<Document> proposalDocuments()
{
    return {
        {.function = "frmCetakUsulanPermintaanBarang.Cetak",
         .args = kOrderArgs,
         .selectors = {orderSelector("cetak-usulanpermintaanbarang")},
         .window = voucherWindow("frmCetakUsulanPermintaanBarang"),
         .design = "crUsulanPermintaanBarangJasa",
         .query = {kRequestProposalSql, {"strNorec"}},
         .after = officer},
        {.function = "frmCetakUsulanPelaksanaanKegiatan.Cetak",
         .args = kOrderArgs,
         .selectors = {orderSelector("cetak-usulanpelaksanaankegiatan")},
         .window = voucherWindow("frmCetakUsulanPelaksanaanKegiatan"),
         .design = "crUsulanPelaksanaanKegiatan",
         .query = {kActivityProposalSql, {"strNorec"}},
         .lookups = {{.query = {kActivitySignerSql, {}}}}},
    };
}

} // namespace tallyhost::logistics
