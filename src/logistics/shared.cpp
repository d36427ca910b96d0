// What several logistics documents share: their windows, their signatories and their period texts.
#include "logistics/documents.h"

#include "core/koneksi.h"
#include "core/mdterbilang.h"
#include "platform/apperror.h"

#include <QDateTime>

namespace tallyhost::logistics {

namespace {

const QString kDash = QStringLiteral("-");
const QString kNip = QStringLiteral("NIP. ");

// A signatory by the id the request gives; an id that is no number names nobody.
constexpr auto kSignatorySql = R"sql(
    select pg.namalengkap, pg.nippns, jb.namajabatan
    from pegawai_m pg
    left join jabatan_m jb on jb.id = pg.objectjabatanstrukturalfk
    where pg.id::text = ?
)sql";

// Here ru and dp are the sending room and its department, ru2 and dp2 the receiving ones. The text
// stops before any where clause, so that a caller can add its own joins and conditions.
constexpr auto kIssueLinesFrom = R"sql(
    from strukkirim_t sk
    left join kirimproduk_t kp on kp.nokirimfk = sk.norec
    left join strukorder_t so on so.norec = sk.noorderfk
    left join produk_m pr on pr.id = kp.objectprodukfk
    left join satuanstandar_m ss on ss.id = pr.objectsatuanstandarfk
    left join jenis_permintaan_m jp on jp.id = sk.jenispermintaanfk
    left join ruangan_m ru on ru.id = sk.objectruanganasalfk
    left join departemen_m dp on dp.id = ru.objectdepartemenfk
    left join ruangan_m ru2 on ru2.id = sk.objectruangantujuanfk
    left join departemen_m dp2 on dp2.id = ru2.objectdepartemenfk
    left join pegawai_m pg on pg.id = sk.objectpegawaipengirimfk
    left join pegawai_m pg2 on pg2.id = sk.objectpegawaipenerimafk)sql";

// The unit comes from the receipt line here, whereas the issue joins take it from the product. The
// line has to be joined before the product, origin, packaging and unit, which hang on its columns.
constexpr auto kReceiptLinesFrom = R"sql(
    from strukpelayanan_t sp
    left join strukpelayanandetail_t spd on spd.nostrukfk = sp.norec
    left join pegawai_m pg on pg.id = sp.objectpegawaipenanggungjawabfk
    left join ruangan_m ru on ru.id = sp.objectruanganfk
    left join produk_m pr on pr.id = spd.objectprodukfk
    left join asalproduk_m ap on ap.id = spd.objectasalprodukfk
    left join rekanan_m rk on rk.id = sp.objectrekananfk
    left join jeniskemasan_m jkm on jkm.id = spd.objectjeniskemasanfk
    left join satuanstandar_m ss on ss.id = spd.objectsatuanstandarfk)sql";

} // namespace

// Built from a constexpr text on each call, because query strings in other files call this while
// they are being initialised, when a QString constant of this file might not exist yet.
QString issueLinesFrom()
{
    return QString::fromUtf8(kIssueLinesFrom);
}

QString receiptLinesFrom()
{
    return QString::fromUtf8(kReceiptLinesFrom);
}

printing::WindowSpec voucherWindow(const QString &name)
{
    return {.name = name, .printerKey = QStringLiteral("Logistik_A4"), .guardedButtons = true};
}

// Starts from the voucher window, so a change to its printer key or guarded buttons carries over
// to orders.
printing::WindowSpec orderWindow(const QString &name)
{
    printing::WindowSpec window = voucherWindow(name);
    window.perUserPrinter = true;
    return window;
}

printing::WindowSpec stockWindow(const QString &name)
{
    return {.name = name, .printerKey = QStringLiteral("LaporanPedapatan"),
            .preselectionKey = QStringLiteral("LaporanPenerimaan")};
}

// The returned step runs at print time and sets both parameters whether or not somebody is found.
// An empty id skips the query and an unknown one gives no row; either way the block reads "-" and
// "NIP. -".
doc::Step signatory(const QString &idArgument, const QString &name, const QString &nip)
{
    return {QStringLiteral("signatory %1").arg(idArgument), [=](doc::PrintCall &c) {
                QString shownName = kDash, shownNip = kNip + kDash;
                const QString id = c.arg(idArgument);
                if (!id.isEmpty()) {
                    const RowSet rows = Koneksi::ReadRs(QString::fromUtf8(kSignatorySql), {id});
                    if (!rows.isEmpty()) {
                        const QVariant fullName = rows.value(QStringLiteral("namalengkap"));
                        shownName = fullName.isNull() ? kDash : fullName.toString();
                        shownNip = kNip + rows.text(QStringLiteral("nippns"));
                    }
                }
                c.setParam(name, shownName);
                c.setParam(nip, shownNip);
            }};
}

// Gives the same texts a signatory step shows when it finds nobody, without a query. The two lists
// are independent and may differ in length.
QList<doc::Param> unsignedBlocks(const QStringList &names, const QStringList &nips)
{
    QList<doc::Param> params;
    for (const QString &name : names)
        params << doc::Param{name, doc::Value(QVariant(kDash))};
    for (const QString &nip : nips)
        params << doc::Param{nip, doc::Value(QVariant(kNip + kDash))};
    return params;
}

// Throws on a value that can't be read as a date, so the period texts below never print a blank
// date.
QDate requestDate(const doc::PrintCall &call, const QString &argument)
{
    const QDate date = mdTerbilang::parseDate(call.arg(argument));
    if (!date.isValid())
        throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch: %1 holds no date").arg(argument));
    return date;
}

// The dates 1 and 31 January 2024 give "01-01-2024  s.d  31-01-2024", with two spaces on both
// sides of the middle words.
doc::Value periodOf(const char *from, const char *to)
{
    const QString a = QString::fromLatin1(from), b = QString::fromLatin1(to);
    return doc::Value(
        [a, b](const doc::PrintCall &c) {
            return QVariant(requestDate(c, a).toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("  s.d  ")
                            + requestDate(c, b).toString(QStringLiteral("dd-MM-yyyy")));
        },
        {a, b});
}

// Reads one date only, so a period that runs over two months is named by the month of the argument
// the caller picks.
doc::Value monthOf(const char *argument)
{
    const QString name = QString::fromLatin1(argument);
    return doc::Value(
        [name](const doc::PrintCall &c) {
            const QDate date = requestDate(c, name);
            return QVariant(mdTerbilang::NamaBulan(date) + QLatin1Char(' ') + QString::number(date.year()));
        },
        {name});
}

} // namespace tallyhost::logistics
