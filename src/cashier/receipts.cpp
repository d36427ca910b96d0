// The cashier's receipts: by registration, by payment kind, of a disbursement voucher, and the
// service receipt of one paid statement.
#include "cashier/documents.h"

#include "core/koneksi.h"
#include "platform/apperror.h"

#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {

namespace {

using namespace doc;
namespace texts = printing::texts;

// What a receipt raises for a null in a column it prints alone or sums: a receipt with a hole where
// its number, name or amount belongs must not go out.
const texts::NullError kMissing{AppError::InvalidArgument, u"the receipt's %1 has no value"_s};

// The exact sum of a column over every row, each row counted once. A null, or an amount that is no
// finite number (a total receipt asked for "NaN"), ends the print.
Decimal receiptSum(const RowSet &rows, const QString &column)
{
    const int index = rows.columnIndex(column);
    Decimal total;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QVariant value = rows.at(row, index);
        const std::optional<Decimal> amount = Decimal::fromVariant(value);
        if (!amount) {
            bool ok = false;
            const double binary = value.toDouble(&ok);
            if (!value.isNull() && ok && !std::isfinite(binary))
                throw AppError(AppError::InvalidArgument, u"the receipt's %1 is no finite amount"_s.arg(column));
            throw AppError(kMissing.number, kMissing.text.arg(column));
        }
        total += *amount;
    }
    return total;
}

// ---- Receipt by registration ----------------------------------------------------------------

// The registration's payments with the patient, the last room and the employee who took the money.
// The design prints the first payment the database returns; the payments are not added up.
constexpr auto kPaymentsSql = R"sql(
    select pd.noregistrasi, sbp.totaldibayar, ps.namapasien, sbp.keteranganlainnya, pd.nocmfk,
           ru.namaruangan, pg.namalengkap, ps.nocm
    from pasiendaftar_t pd
    join strukpelayanan_t sp on sp.noregistrasifk = pd.norec
    join strukbuktipenerimaan_t sbp on sbp.nostrukfk = sp.norec
    join pasien_m ps on ps.id = pd.nocmfk
    join ruangan_m ru on ru.id = pd.objectruanganlastfk
    join pegawai_m pg on pg.id = sbp.objectpegawaipenerimafk
    where pd.noregistrasi = ?
)sql";

// ---- Receipt by payment kind ----------------------------------------------------------------

// Each branch reads the same nine columns from its own tables. A source left empty in a branch's
// table takes the usual one: the payment's amount, number and date, the patient's name and record
// number, the cashier who took the money, the last room and the patient's address or "-". The
// patient's address joins as "{first address}": one per patient, so a patient with several address
// rows gets one line per payment and the sum counts each payment once.
struct Columns {
    const char *noregistrasi = "pd.noregistrasi";
    const char *totaldibayar = "sbp.totaldibayar";
    const char *namapasien = "ps.namapasien";
    const char *namalengkap = "pg.namalengkap";
    const char *namaruangan = "ru.namaruangan";
    const char *nocm = "ps.nocm";
    const char *tanggal = "to_char(sbp.tglsbm, 'DD-MM-YYYY')";
    const char *nobayar = "sbp.nosbm";
    const char *alamat = "coalesce(alm.alamatlengkap, '-')";
};

constexpr auto kFirstAddress = R"sql(
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = ps.id
                       order by a.id limit 1) alm on true)sql";

// A registration's payments, with the cashier's login and the patient; with a second key, of one of
// its service records.
constexpr auto kRegistrationFrom = R"sql(
    from pasiendaftar_t pd
    join strukpelayanan_t sp on sp.noregistrasifk = pd.norec
    join strukbuktipenerimaan_t sbp on sbp.nostrukfk = sp.norec
    join pasien_m ps on ps.id = pd.nocmfk
    join ruangan_m ru on ru.id = pd.objectruanganlastfk
    join loginuser_s lu on lu.id = sbp.objectpegawaipenerimafk
    join pegawai_m pg on pg.id = lu.objectpegawaifk
    {first address}
)sql";

// A payment of a service record that need not belong to a registration (a sale, a bill without services).
constexpr auto kPaymentNumberFrom = R"sql(
    from strukpelayanan_t sp
    join strukbuktipenerimaan_t sbp on sbp.nostrukfk = sp.norec
    join loginuser_s lu on lu.id = sbp.objectpegawaipenerimafk
    join pegawai_m pg on pg.id = lu.objectpegawaifk
    where sbp.nosbm = ?
)sql";

// A deposit is a payment on the patient's deposit record; its return may have lost that record.
constexpr auto kDepositFrom = R"sql(
    from strukbuktipenerimaan_t sbp
    left join strukpelayanan_t sp on sp.norec = sbp.nostrukfk
    left join loginuser_s lu on lu.id = sbp.objectpegawaipenerimafk
    left join pasien_m ps on ps.id = sp.nocmfk
    {first address}
    left join pegawai_m pg on pg.id = lu.objectpegawaifk
)sql";

// The amount of a total receipt and its cashier come with the request; the last payment gives its number.
constexpr auto kTotalFrom = R"sql(
    from pasiendaftar_t pd
    left join ruangan_m ru on ru.id = pd.objectruanganlastfk
    left join pasien_m ps on ps.id = pd.nocmfk
    {first address}
    left join strukbuktipenerimaan_t sbm on sbm.norec = pd.nosbmlastfk
    where pd.noregistrasi = ?
)sql";

constexpr auto kInstalmentFrom = R"sql(
    from strukbuktipenerimaan_t sbp
    join strukpelayanan_t sp on sp.norec = sbp.nostrukfk
    join pasien_m ps on ps.id = sp.nocmfk
    join pasiendaftar_t pd on pd.norec = sp.noregistrasifk
    join ruangan_m ru on ru.id = pd.objectruanganlastfk
    join loginuser_s lu on lu.id = sbp.objectpegawaipenerimafk
    join pegawai_m pg on pg.id = lu.objectpegawaifk
    {first address}
    where sbp.nosbm = ?
)sql";

// The cashier of a total receipt is the user who asks for it.
constexpr auto kCashierSql = R"sql(
    select lu.objectpegawaifk, pg.namalengkap
    from loginuser_s lu
    join pegawai_m pg on pg.id = lu.objectpegawaifk
    where lu.namauser = ?
)sql";

QString select(const Columns &c, const char *from, const char *where = "")
{
    const std::pair<const char *, const char *> columns[] = {
        {c.noregistrasi, "noregistrasi"}, {c.totaldibayar, "totaldibayar"}, {c.namapasien, "namapasien"},
        {c.namalengkap, "namalengkap"},   {c.namaruangan, "namaruangan"},   {c.nocm, "nocm"},
        {c.tanggal, "tanggal"},           {c.nobayar, "nobayar"},           {c.alamat, "alamat"},
    };
    QStringList list;
    for (const auto &[source, name] : columns)
        list << QString::fromUtf8(source) + u" as "_s + QString::fromUtf8(name);
    QString sql = u"select "_s + list.join(u", "_s) + QString::fromUtf8(from) + QString::fromUtf8(where);
    return sql.replace(u"{first address}"_s, QString::fromUtf8(kFirstAddress));
}

const QString kRefundKind = u"KEMBALIDEPOSIT"_s;
const QString kTotalKind = u"KWITANSITOTAL"_s;
const QString kInstalmentKind = u"CICILANTAGIHAN"_s;

enum class Purpose { ServiceFee, Remark };

// What the key asks for: the query, its values, the receipt kind and how the purpose line reads.
struct Branch {
    QString sql;
    QVariantList values;
    QString kind;
    Purpose purpose = Purpose::ServiceFee;
};

QString without(QString key, const QString &word)
{
    return key.remove(word);
}

std::optional<Branch> branchOf(const QString &key)
{
    static const QString registration = select({.alamat = "coalesce(alm.alamatlengkap, '')"}, kRegistrationFrom,
                                               " where pd.noregistrasi = ?");
    static const QString serviceRecord = select({.namaruangan = "coalesce(ru.namaruangan, '')"}, kRegistrationFrom,
                                                " where pd.noregistrasi = ? and sp.norec = ?");
    static const QString paymentNumber = select({.noregistrasi = "sp.nostruk", .totaldibayar = "sp.totalharusdibayar",
                                                 .namapasien = "sp.namapasien_klien", .namaruangan = "'Tindakan Non Layanan'",
                                                 .nocm = "'-'", .alamat = "''"},
                                                kPaymentNumberFrom);
    static const QString deposit = select({.noregistrasi = "sp.nostruk", .namaruangan = "sbp.keteranganlainnya"}, kDepositFrom,
                                          " where sbp.nosbm = ? and sp.norec is not null");
    static const QString refund = select({.noregistrasi = "sbp.nosbm", .namapasien = "coalesce(ps.namapasien, '')",
                                          .namaruangan = "sbp.keteranganlainnya", .nocm = "coalesce(ps.nocm, '')"},
                                         kDepositFrom, " where sbp.nosbm = ?");
    static const QString total = select({.totaldibayar = "cast(? as numeric)", .namalengkap = "cast(? as text)",
                                         .tanggal = "''", .nobayar = "coalesce(sbm.nosbm, '')"},
                                        kTotalFrom);
    static const QString instalment = select({}, kInstalmentFrom);

    if (key.size() == 10)
        return Branch{registration, {key}, {}, Purpose::ServiceFee};
    if (key.size() == 14)
        return Branch{paymentNumber, {key}, {}, Purpose::ServiceFee};
    if (key.size() < 14)
        return std::nullopt;
    // The word tests run in this order; the first that holds decides.
    if (key.startsWith(u"DEPOSIT"_s))
        return Branch{deposit, {without(key, u"DEPOSIT"_s)}, {}, Purpose::Remark};
    if (key.startsWith(kRefundKind))
        return Branch{refund, {without(key, kRefundKind)}, kRefundKind, Purpose::Remark};
    if (key.startsWith(kTotalKind))
        return Branch{total, {without(key, kTotalKind)}, kTotalKind, Purpose::Remark};
    if (key.startsWith(kInstalmentKind))
        return Branch{instalment, {without(key, kInstalmentKind)}, kInstalmentKind, Purpose::ServiceFee};
    const QString registrationNumber = key.left(10);
    return Branch{serviceRecord, {registrationNumber, without(key, registrationNumber)}, {}, Purpose::ServiceFee};
}

// A key of no branch prints nothing; the total kind's amount and cashier go into its query.
void chooseBranch(PrintCall &c)
{
    std::optional<Branch> branch = branchOf(c.arg(u"strNoregistrasi"_s));
    if (!branch)
        c.end();
    QVariantList values = branch->values;
    if (branch->kind == kTotalKind) {
        const RowSet cashier = Koneksi::ReadRs2(QString::fromUtf8(kCashierSql), {c.arg(u"strIdPegawai"_s)});
        const QString name = cashier.isEmpty() || cashier.isNull(u"namalengkap"_s) ? u"-"_s : cashier.text(u"namalengkap"_s);
        values = QVariantList{c.arg(u"STD"_s), name} + values;
    }
    QList<Bind> binds;
    for (const QVariant &value : values)
        binds << Bind::value(value);
    c.setQuery({branch->sql, binds});
}

// The texts of crKuitansiPasien. A receipt without a patient (a voucher) leaves those parameters null,
// and the design hides them with their labels.
void receiptByKindTexts(PrintCall &c)
{
    const Branch branch = *branchOf(c.arg(u"strNoregistrasi"_s));
    Decimal total = receiptSum(c.rows(), u"totaldibayar"_s);
    // For the total kind the payer text was the amount, not a payer.
    const QString payerText = branch.kind == kTotalKind ? QString() : c.arg(u"STD"_s);
    const QString noregistrasi = c.first(u"noregistrasi"_s).toString();
    const QString namapasien = c.first(u"namapasien"_s).toString();
    const QString nocm = c.first(u"nocm"_s).toString();
    const QString room = c.first(u"namaruangan"_s).toString();

    QString payer = payerText.isEmpty() ? namapasien.toUpper() + u","_s + c.first(u"alamat"_s).toString() : payerText.toUpper();
    // A returned deposit is paid out by the hospital itself. The name is the one the hospital's
    // receipts have always printed, not the profile's: the desks' forms are made with it.
    if (branch.kind == kRefundKind)
        payer = u"RSUD KENANGA"_s;
    QString purpose;
    if (branch.purpose == Purpose::ServiceFee) {
        purpose = (u"Biaya Layanan "_s + room).toUpper();
    } else {
        purpose = room.toUpper();
        if (total.sign() < 0) {
            // A returned deposit reads as a return, for the amount handed back.
            purpose.replace(u"PEMBAYARAN"_s, u"PENGEMBALIAN"_s);
            total = -total;
        }
    }
    c.setParam(u"NoKwitansi"_s, noregistrasi);
    c.setParam(u"NoBayar"_s, c.first(u"nobayar"_s));
    c.setParam(u"TerimaDari"_s, payer);
    c.setParam(u"NamaPasien"_s, namapasien.toUpper());
    c.setParam(u"UntukPembayaran"_s, purpose);
    c.setParam(u"NamaExternal"_s, Koneksi::profile().ProfileNamaExternal.toUpper());
    c.setParam(u"Jumlah"_s, total.toDouble());
    c.setParam(u"Ruangan"_s, room.toUpper());
    c.setParam(u"NoRegNoCM"_s, noregistrasi + u"/ "_s + nocm);
    c.setParam(u"NoCM"_s, nocm);
    c.setParam(u"Tanggal"_s, c.first(u"tanggal"_s));
    // A returned deposit is signed for by the patient who takes the money.
    c.setParam(u"Penerima"_s, branch.kind == kRefundKind ? namapasien : c.first(u"namalengkap"_s).toString());
    c.setParam(u"Pasien"_s, (u"NAMA/MR/No.REG  : "_s + namapasien + u"/ "_s + nocm + u"/ "_s + noregistrasi).toUpper());
}

// ---- Disbursement receipt -------------------------------------------------------------------

// Every voucher of the number with its service record, the record's partner and the employee who paid.
constexpr auto kVoucherSql = R"sql(
    select sp.tglstruk, sp.tglstruk as tglstruk2, sp.nostruk, sp.nofaktur, pg.id as pgid, pg.namalengkap,
           rek.namarekanan, sbk.*
    from strukbuktipengeluaran_t sbk
    join strukpelayanan_t sp on sp.norec = sbk.nostrukfk
    left join rekanan_m rek on rek.id = sp.objectrekananfk
    left join loginuser_s lu on lu.id = sbk.objectpegawaipembayarfk
    left join pegawai_m pg on pg.id = lu.objectpegawaifk
    where sbk.nosbk = ?
)sql";

// The money paid out against the vouchers of one number: no patient on it.
void voucherTexts(PrintCall &c)
{
    c.setParam(u"Jumlah"_s, receiptSum(c.rows(), u"totaldibayar"_s).toDouble());
    c.setParam(u"NoKwitansi"_s, c.first(u"nosbk"_s));
    c.setParam(u"TerimaDari"_s, c.first(u"namarekanan"_s).toString().toUpper());
    c.setParam(u"UntukPembayaran"_s, (u"Biaya "_s + c.first(u"keterangan"_s).toString()).toUpper());
    c.setParam(u"NamaExternal"_s, Koneksi::profile().ProfileNamaExternal);
    c.setParam(u"Tanggal"_s, texts::today());
    c.setParam(u"Penerima"_s, c.first(u"namalengkap"_s));
}

// ---- Service receipt ------------------------------------------------------------------------

// The services billed on the statement; the deposit and lines without a product are not listed.
constexpr auto kServicesSql = R"sql(
    select pd.noregistrasi, ps.nocm, ps.tgllahir, to_char(ps.tgllahir, 'DD-MM-YYYY') as "tglKelahiran",
           ps.namapasien, sp.totaldiscount, sp.totalharusdibayar, apdp.tglregistrasi, jk.reportdisplay as jk,
           ru2.namaruangan as ruanganperiksa, ru.namaruangan as ruangakhir,
           (select pg.namalengkap
            from pelayananpasienpetugas_t ptu
            join pegawai_m pg on pg.id = ptu.objectpegawaifk
            where ptu.pelayananpasien = tp.norec and ptu.objectjenispetugaspefk = 4
            order by ptu.norec
            limit 1) as namadokter,
           kp.kelompokpasien, tp.produkfk, pro.namaproduk, tp.jumlah,
           coalesce(tp.hargasatuan, tp.hargajual) as hargasatuan,
           coalesce(sp.totaldiscount, 0) as diskontotal,
           coalesce(tp.hargadiscount, 0) as diskon,
           coalesce(tp.jasa, 0) as jasa,
           (tp.hargasatuan - coalesce(tp.hargadiscount, 0)) * tp.jumlah + coalesce(tp.jasa, 0) as total,
           ks.namakelas, ar.asalrujukan, tp.tglpelayanan, coalesce(rek.namarekanan, '-') as namapenjamin,
           kmr.namakamar, alm.alamatlengkap, pg1.namalengkap as dpjp, djp.detailjenisproduk
    from pasiendaftar_t pd
    join pasien_m ps on ps.id = pd.nocmfk
    join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    join antrianpasiendiperiksa_t apdp on apdp.noregistrasifk = pd.norec
    join ruangan_m ru on ru.id = pd.objectruanganlastfk
    join ruangan_m ru2 on ru2.id = apdp.objectruanganfk
    left join pelayananpasien_t tp on tp.noregistrasifk = apdp.norec
    left join produk_m pro on pro.id = tp.produkfk
    left join kelas_m ks on ks.id = apdp.objectkelasfk
    left join asalrujukan_m ar on ar.id = apdp.objectasalrujukanfk
    left join rekanan_m rek on rek.id = pd.objectrekananfk
    left join kamar_m kmr on kmr.id = apdp.objectkamarfk
    left join strukpelayanan_t sp on sp.norec = tp.strukfk
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = ps.id
                       order by a.id limit 1) alm on true
    left join pegawai_m pg1 on pg1.id = pd.objectpegawaifk
    left join detailjenisproduk_m djp on djp.id = pro.objectdetailjenisprodukfk
    where tp.strukfk = ? and pro.id <> 402611
    order by tp.tglpelayanan
)sql";

// A sale or another bill without services. It has a patient when nostruk_intern holds a record number.
constexpr auto kWithoutServicesSql = R"sql(
    select '-' as noregistrasi,
           case when p.haspatient then ps.nocm else '-' end as nocm,
           sp.totaldiscount, sp.totalharusdibayar, sp.namapasien_klien as namapasien,
           sp.tglstruk as tglregistrasi,
           case when p.haspatient then jk.reportdisplay else '-' end as jk,
           case when p.haspatient then ps.tgllahir else sp.tglfaktur end as tgllahir,
           to_char(case when p.haspatient then ps.tgllahir else sp.tglfaktur end, 'DD-MM-YYYY') as "tglKelahiran",
           ru.namaruangan as ruanganperiksa, ru.namaruangan as ruangakhir, pg.namalengkap as namadokter,
           sp.namarekanan as kelompokpasien, spd.objectprodukfk, pro.namaproduk, spd.qtyproduk as jumlah,
           spd.hargasatuan, coalesce(spd.hargadiscount, 0) as diskon, coalesce(spd.hargatambahan, 0) as jasa,
           (spd.hargasatuan - coalesce(spd.hargadiscount, 0)) * spd.qtyproduk + coalesce(spd.hargatambahan, 0) as total,
           '-' as namakelas, '-' as asalrujukan, sp.tglstruk, coalesce(sp.namarekanan, '-') as namapenjamin,
           '-' as namakamar, spd.tglpelayanan,
           case when p.haspatient then alm.alamatlengkap else sp.namatempattujuan end as alamatlengkap,
           '-' as dpjp, djp.detailjenisproduk
    from strukpelayanan_t sp
    cross join lateral (select coalesce(sp.nostruk_intern, '') not in ('', '-') as haspatient) p
    join strukpelayanandetail_t spd on spd.nostrukfk = sp.norec
    left join produk_m pro on pro.id = spd.objectprodukfk
    left join pasien_m ps on ps.nocm = sp.nostruk_intern
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    left join ruangan_m ru on ru.id = sp.objectruanganfk
    left join pegawai_m pg on pg.id = sp.objectpegawaipenanggungjawabfk
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = ps.id
                       order by a.id limit 1) alm on true
    left join detailjenisproduk_m djp on djp.id = pro.objectdetailjenisprodukfk
    where sp.norec = ? and pro.id <> 402611
    order by sp.tglstruk
)sql";

// The payments of the statement; the receipt prints the first.
constexpr auto kStatementPaymentSql = R"sql(
    select to_char(sbm.tglsbm, 'DD-MM-YYYY') as bayar_tanggal, sum(sbm.totaldibayar) as bayar_jumlah,
           pg2.namalengkap as bayar_kasir, sbm.nosbm as bayar_nomor
    from strukbuktipenerimaan_t sbm
    left join loginuser_s lu on lu.id = sbm.objectpegawaipenerimafk
    left join pegawai_m pg2 on pg2.id = lu.objectpegawaifk
    where sbm.nostrukfk = ?
    group by sbm.tglsbm, pg2.namalengkap, sbm.nosbm
)sql";

} // namespace

QList<doc::Document> receiptDocuments()
{
    return {
        {.function = "frmCRCetakKuitansiPasien.CetakUlangJenisKuitansi",
         .args = {"strNoregistrasi", copies("jumlahCetak"), "view"},
         .selectors = {{.text = "cetak-kwitansi", .status = "Cetak Kwitansi", .calls = {"p1, copy, p2"}}},
         .window = {.name = "frmCRCetakKuitansiPasien", .printerKey = "Kwitansi"},
         .design = "crJenisKuitansiPasien",
         .query = {kPaymentsSql, {"strNoregistrasi"}},
         // The receipt is signed at the place its form has always named, not at the profile's city:
         // the desks print it on stock that carries that place.
         .params = {{"Tempat", "Talunjaya, "}},
         .required = {"namapasien", "totaldibayar", "noregistrasi", "keteranganlainnya", "namaruangan", "nocm", "namalengkap"},
         .nullError = kMissing,
         .withoutRows = {WithoutRows::End}},

        {.function = "frmCRCetakKuitansiPasienV2.CetakUlangJenisKuitansi",
         .args = {"strNoregistrasi", copies("jumlahCetak"), "strIdPegawai", "STD", "view"},
         .selectors = {{.text = "cetak-kwitansiv2", .status = "Cetak Kwitansi", .calls = {"p1, copy, p2 to p4"}},
                       // A deposit return prints the receipt of the payment and then of the returned deposit.
                       {.text = "cetak-kwitansiv2-kembali-deposit", .status = "Cetak Kwitansi",
                        .calls = {"p1, copy, p2 to p4", "p5, copy, p2 to p4"}}},
         .window = {.name = "frmCRCetakKuitansiPasienV2", .printerKey = "Kwitansi"},
         .design = "crKuitansiPasien",
         .required = {"noregistrasi", "namapasien", "nocm", "nobayar", "namaruangan", "tanggal", "namalengkap"},
         .nullError = kMissing,
         .withoutRows = {WithoutRows::End},
         .before = chooseBranch,
         .after = receiptByKindTexts},

        {.function = "frmCetakKuitansiSbk.CetakUlangJenisKuitansi",
         .args = {"strNoSbk", copies("jumlahCetak"), "strIdPegawai", "STD", "view"},
         .selectors = {{.text = "cetak-kwitansi-sbk", .status = "Cetak Kwitansi", .calls = {"p1, copy, p2 to p4"}}},
         .window = {.name = "frmCetakKuitansiSbk", .printerKey = "Kwitansi"},
         .design = "crKuitansiPasien",
         .query = {kVoucherSql, {"strNoSbk"}},
         .required = {"nosbk", "namarekanan", "namalengkap"},
         .nullError = kMissing,
         .withoutRows = {WithoutRows::End},
         .after = voucherTexts},

        {.function = "frmKwitansiLayanan.Cetak",
         .args = {"strNorec", "strKeterangan", "strIdPegawai", "strIdRuangan", "view"},
         .selectors = {{.text = "cetak-kwitansi-layanan", .status = "Cetak Kwitansi Layanan", .by = "mo@lumen",
                        .calls = {"p1 to p5"}}},
         .window = {.name = "frmKwitansiLayanan", .printerKey = "KwitansiLayananRajal", .preselectionKey = "LaporanPasienPulang"},
         .design = "Cr_cetakkwitansiayanan",
         .query = {kServicesSql, {"strNorec"}},
         // A statement without services (a sale) is read by its own key.
         .queryByArgument = {"strKeterangan", {{"Pembayaran Tagihan Non Layanan", {kWithoutServicesSql, {"strNorec"}}}}},
         .lookups = {{{kStatementPaymentSql, {"strNorec"}}}}},
    };
}

} // namespace tallyhost::cashier
