#include "cashier/legacywindow.h"
#include "cashier/frmcrcetakkuitansipasienv2.h"

#include "cashier/kuitansipasien.h"
#include "core/koneksi.h"
#include "platform/report/report.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {

namespace texts = printing::texts;

namespace {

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
    return kuitansi::withFirstAddress(u"select "_s + list.join(u", "_s) + QString::fromUtf8(from) + QString::fromUtf8(where));
}

const QString &registrationSql()
{
    static const QString sql = select({.alamat = "coalesce(alm.alamatlengkap, '')"}, kRegistrationFrom,
                                      " where pd.noregistrasi = ?");
    return sql;
}

const QString &serviceRecordSql()
{
    static const QString sql = select({.namaruangan = "coalesce(ru.namaruangan, '')"}, kRegistrationFrom,
                                      " where pd.noregistrasi = ? and sp.norec = ?");
    return sql;
}

const QString &paymentNumberSql()
{
    static const QString sql = select({.noregistrasi = "sp.nostruk",
                                       .totaldibayar = "sp.totalharusdibayar",
                                       .namapasien = "sp.namapasien_klien",
                                       .namaruangan = "'Tindakan Non Layanan'",
                                       .nocm = "'-'",
                                       .alamat = "''"},
                                      kPaymentNumberFrom);
    return sql;
}

const QString &depositSql()
{
    static const QString sql = select({.noregistrasi = "sp.nostruk", .namaruangan = "sbp.keteranganlainnya"}, kDepositFrom,
                                      " where sbp.nosbm = ? and sp.norec is not null");
    return sql;
}

const QString &depositRefundSql()
{
    static const QString sql = select({.noregistrasi = "sbp.nosbm",
                                       .namapasien = "coalesce(ps.namapasien, '')",
                                       .namaruangan = "sbp.keteranganlainnya",
                                       .nocm = "coalesce(ps.nocm, '')"},
                                      kDepositFrom, " where sbp.nosbm = ?");
    return sql;
}

const QString &totalSql()
{
    static const QString sql = select({.totaldibayar = "cast(? as numeric)",
                                       .namalengkap = "cast(? as text)",
                                       .tanggal = "''",
                                       .nobayar = "coalesce(sbm.nosbm, '')"},
                                      kTotalFrom);
    return sql;
}

const QString &instalmentSql()
{
    static const QString sql = select({}, kInstalmentFrom);
    return sql;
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
    if (key.size() == 10)
        return Branch{registrationSql(), {key}, {}, Purpose::ServiceFee};
    if (key.size() == 14)
        return Branch{paymentNumberSql(), {key}, {}, Purpose::ServiceFee};
    if (key.size() < 14)
        return std::nullopt;
    // The word tests run in this order; the first that holds decides.
    if (key.startsWith(u"DEPOSIT"_s))
        return Branch{depositSql(), {without(key, u"DEPOSIT"_s)}, {}, Purpose::Remark};
    if (key.startsWith(kRefundKind))
        return Branch{depositRefundSql(), {without(key, kRefundKind)}, kRefundKind, Purpose::Remark};
    if (key.startsWith(kTotalKind))
        return Branch{totalSql(), {without(key, kTotalKind)}, kTotalKind, Purpose::Remark};
    if (key.startsWith(kInstalmentKind))
        return Branch{instalmentSql(), {without(key, kInstalmentKind)}, kInstalmentKind, Purpose::ServiceFee};
    const QString registration = key.left(10);
    return Branch{serviceRecordSql(), {registration, without(key, registration)}, {}, Purpose::ServiceFee};
}

} // namespace

void frmCRCetakKuitansiPasienV2::CetakUlangJenisKuitansi(const QString &strNoregistrasi, qint16,
                                                         const QString &strIdPegawai, const QString &STD,
                                                         const QString &view)
{
    LegacyScope<frmCRCetakKuitansiPasienV2> print;
    report::Report &r = print->addReport(u"crKuitansiPasien"_s);
    std::optional<Branch> branch = branchOf(strNoregistrasi);
    if (!branch)
        return;

    QString payerText = STD;
    if (branch->kind == kTotalKind) {
        const RowSet cashier = Koneksi::ReadRs2(QString::fromUtf8(kCashierSql), {strIdPegawai});
        const QString name = cashier.isEmpty() || cashier.isNull(u"namalengkap"_s) ? u"-"_s
                                                                                  : cashier.text(u"namalengkap"_s);
        branch->values = QVariantList{STD, name} + branch->values;
        payerText.clear(); // the text was the amount, not a payer
    }
    RowSet rows = Koneksi::ReadRs(branch->sql, branch->values);
    double total = kuitansi::sum(rows, u"totaldibayar"_s);
    if (rows.isEmpty())
        return;
    rows.moveFirst();

    const QString noregistrasi = texts::requiredText(rows, u"noregistrasi"_s, kuitansi::missingValue());
    const QString namapasien = texts::requiredText(rows, u"namapasien"_s, kuitansi::missingValue());
    const QString nocm = texts::requiredText(rows, u"nocm"_s, kuitansi::missingValue());
    const HospitalProfile &p = Koneksi::profile();

    kuitansi::Texts t;
    t.receiptNumber = noregistrasi;
    t.paymentNumber = texts::requiredText(rows, u"nobayar"_s, kuitansi::missingValue());
    t.payer = payerText.isEmpty() ? namapasien.toUpper() + u","_s + rows.text(u"alamat"_s) : payerText.toUpper();
    t.patientName = namapasien.toUpper();
    if (branch->kind == kRefundKind)
        t.payer = u"RSUD KENANGA"_s;
    if (branch->purpose == Purpose::ServiceFee) {
        t.purpose = (u"Biaya Layanan "_s + rows.text(u"namaruangan"_s)).toUpper();
    } else {
        t.purpose = texts::requiredText(rows, u"namaruangan"_s, kuitansi::missingValue()).toUpper();
        if (total < 0) {
            // A returned deposit reads as a return, for the amount handed back.
            t.purpose.replace(u"PEMBAYARAN"_s, u"PENGEMBALIAN"_s);
            total = -total;
        }
    }
    t.hospitalFullName = p.ProfileNamaLengkap;
    t.hospitalExternalName = p.ProfileNamaExternal.toUpper();
    t.total = total;
    t.room = texts::requiredText(rows, u"namaruangan"_s, kuitansi::missingValue()).toUpper();
    t.registrationAndRecord = noregistrasi + u"/ "_s + nocm;
    t.recordNumber = nocm;
    t.date = texts::requiredText(rows, u"tanggal"_s, kuitansi::missingValue());
    const QString cashierName = texts::requiredText(rows, u"namalengkap"_s, kuitansi::missingValue());
    // A returned deposit is signed for by the patient who takes the money.
    t.receiver = branch->kind == kRefundKind ? namapasien : cashierName;
    t.patientLine = (u"NAMA/MR/No.REG  : "_s + namapasien + u"/ "_s + nocm + u"/ "_s + noregistrasi).toUpper();
    t.printingUser = strIdPegawai;
    kuitansi::write(r, t);
    print.present(view);
}

} // namespace tallyhost::cashier
