#include "management/simakbmn/simakbmn.h"

#include "core/httputil.h"
#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/apperror.h"
#include "platform/paths.h"
#include "printing/reporttexts.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tallyhost::management::simak {

namespace {

// The items of the range's records of a transaction group: their product, unit and room must exist
// (inner joins). The price is the unit price less its discount plus its tax, a missing discount or tax
// counting 0; the total is that price times the quantity, computed by the database so no decimal is lost.
QString recordsSql(bool withPartner)
{
    return QStringLiteral(R"sql(
select sp.norec,
       pr.id::text as produkid,
       pr.namaproduk,
       to_char(sp.tglstruk, 'DD-MM-YYYY HH24:MI:SS') as tanggal,
       pr.kodebmn,
       spd.qtyproduk::text as qty,
       std.satuanstandar,
       sp.nostruk as nodokumen,%1
       (spd.hargasatuan - coalesce(spd.hargadiscount, 0) + coalesce(spd.hargappn, 0))::text as harga,
       ((spd.hargasatuan - coalesce(spd.hargadiscount, 0) + coalesce(spd.hargappn, 0)) * spd.qtyproduk)::text as total,
       kp.kelompokproduk,
       kt.kelompoktransaksi,
       ru.namaruangan
from strukpelayanan_t sp
join kelompoktransaksi_m kt on kt.id = sp.objectkelompoktransaksifk
join strukpelayanandetail_t spd on spd.nostrukfk = sp.norec
join produk_m pr on pr.id = spd.objectprodukfk
join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
join kelompokproduk_m kp on kp.id = jp.objectkelompokprodukfk
join satuanstandar_m std on std.id = spd.objectsatuanstandarfk
join ruangan_m ru on ru.id = sp.objectruanganfk%2
where sp.objectkelompoktransaksifk = %3
  and pr.statusenabled = true
  and sp.tglstruk >= ? and sp.tglstruk < ?
order by sp.tglstruk, sp.norec, spd.norec)sql")
        .arg(withPartner ? QStringLiteral("\n       rek.namarekanan,") : QString(),
             withPartner ? QStringLiteral("\nleft join rekanan_m rek on rek.id = sp.objectrekananfk") : QString(),
             withPartner ? QStringLiteral("35") : QStringLiteral("2"));
}

// The prescribed items of product kind 474 whose receiving record falls in the range; the line shows
// the item's own service date.
constexpr auto kPrescribedSql = R"sql(
select pp.norec,
       pp.produkfk::text as produkid,
       pr.kodebmn,
       pr.namaproduk,
       pp.jumlah::text as qty,
       to_char(pp.tglpelayanan, 'DD-MM-YYYY HH24:MI:SS') as tanggal,
       std.satuanstandar,
       sr.noresep as nodokumen,
       (pp.hargasatuan - coalesce(pp.hargadiscount, 0))::text as harga,
       ((pp.hargasatuan - coalesce(pp.hargadiscount, 0)) * pp.jumlah)::text as total,
       kp.kelompokproduk,
       kt.kelompoktransaksi,
       sp.nostruk,
       sp.tglstruk,
       ru.namaruangan
from pelayananpasien_t pp
join strukresep_t sr on sr.norec = pp.strukresepfk
left join strukpelayanan_t sp on sp.norec = pp.strukterimafk
join kelompoktransaksi_m kt on kt.id = pp.kdkelompoktransaksi
join produk_m pr on pr.id = pp.produkfk
join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
join kelompokproduk_m kp on kp.id = jp.objectkelompokprodukfk
join satuanstandar_m std on std.id = pp.satuanviewfk
left join ruangan_m ru on ru.id = sr.ruanganfk
where djp.id = 474
  and pr.statusenabled = true
  and sp.tglstruk >= ? and sp.tglstruk < ?
order by sp.tglstruk, pp.tglpelayanan, pp.norec)sql";

const QString kSection = QStringLiteral("SimakBMN");

// A setting's value, or nothing when it is not set.
QString setting(const QString &key)
{
    try {
        return SavetoFile::ReadIniAppDir(QStringLiteral("Setting.ini"), kSection, key);
    } catch (const AppError &) {
        return QString();
    }
}

// A database value made safe for one field: a bar or a line break would split the line, so each
// becomes a blank; a null is empty.
QString valueText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    QString text = value.toString();
    for (QChar &c : text)
        if (c == u'|' || c == u'\r' || c == u'\n')
            c = u' ';
    return text;
}

QString enclosed(const QString &text)
{
    return QLatin1Char('|') + text + QLatin1Char('|');
}

QString column(const RowSet &row, const char *name)
{
    return valueText(row.value(QString::fromUtf8(name)));
}

} // namespace

Settings readSettings()
{
    Settings s;
    s.workUnit = setting(QStringLiteral("KodeSatker"));
    if (s.workUnit.size() != 20)
        throw AppError(AppError::InvalidArgument,
                       QStringLiteral("the state-asset work-unit code (Setting.ini [SimakBMN] KodeSatker) must be 20 characters"));
    if (const QString partner = setting(QStringLiteral("KodeRekanan")); !partner.isEmpty())
        s.partner = partner;
    s.fiscalYear = setting(QStringLiteral("TahunAnggaran")).trimmed();
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    if (!s.fiscalYear.isEmpty() && !year.match(s.fiscalYear).hasMatch())
        throw AppError(AppError::InvalidArgument,
                       QStringLiteral("the state-asset fiscal year (Setting.ini [SimakBMN] TahunAnggaran) must be four digits"));
    const QString charset = setting(QStringLiteral("KodeHalaman")).trimmed().toLower();
    if (!charset.isEmpty() && charset != u"windows-1252" && charset != u"utf-8")
        throw AppError(AppError::InvalidArgument,
                       QStringLiteral("the state-asset file's character set (Setting.ini [SimakBMN] KodeHalaman) must be windows-1252 or utf-8"));
    s.utf8 = charset == u"utf-8";
    return s;
}

QString numberText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    QString text = value.toString().trimmed();
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString line(Block block, const Settings &settings, const QString &fiscalYear, const RowSet &row)
{
    const bool received = block == Block::Received;
    const QString kind = received ? QStringLiteral("M") : QStringLiteral("K");
    const QString date = column(row, "tanggal");
    const QString document = column(row, "nodokumen");
    const QStringList fields = {
        enclosed(settings.workUnit),
        enclosed(column(row, "namaproduk")),
        enclosed(fiscalYear),
        enclosed(settings.workUnit + fiscalYear + document.right(5) + kind),
        date,
        date,
        enclosed(column(row, "kodebmn").left(10)),
        enclosed(numberText(row.value(QStringLiteral("produkid")))),
        numberText(row.value(QStringLiteral("qty"))),
        enclosed(column(row, "satuanstandar")),
        enclosed(received ? column(row, "namarekanan") : settings.partner),
        enclosed(received ? document : settings.partner),
        enclosed(received ? QStringLiteral("M02") : QStringLiteral("K01")),
        numberText(row.value(QStringLiteral("harga"))),
        numberText(row.value(QStringLiteral("total"))),
        enclosed(QStringLiteral("1")),
    };
    return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QDate requestDay(const QString &text, const char *what)
{
    return printing::reporttexts::requireDateTime(text, QString::fromUtf8(what)).date();
}

QString fileName(const QDateTime &when)
{
    return QStringLiteral("SimakBMN") + when.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".txt");
}

namespace {

// The lines of this minute's earlier export. Only a file the export wrote counts: a link at its name
// (which the export then replaces) is never read, so what it points to cannot end up in the export.
QByteArray earlierExport(const QString &fileName)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP)
            return QByteArray();
        throw AppError(AppError::InvalidArgument, QStringLiteral("the earlier export file of this minute cannot be read"));
    }
    QFile earlier;
    if (!earlier.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw AppError(AppError::InvalidArgument, QStringLiteral("the earlier export file of this minute cannot be read"));
    }
    const QByteArray bytes = earlier.readAll();
    if (earlier.error() != QFileDevice::NoError)
        throw AppError(AppError::InvalidArgument, QStringLiteral("the earlier export file of this minute cannot be read"));
    return bytes;
}

} // namespace

doc::Document exportDocument()
{
    return {
        .function = QStringLiteral("frmLaporanSimakBMN.CetakLaporan"),
        .args = {"tglAwal", "tglAkhir", "view"},
        .selectors = {{.text = QStringLiteral("cetak-simak-txt"), .status = QStringLiteral("Sedang Dicetak!!"),
                       .by = QStringLiteral("vtk@lumen"), .calls = {QStringLiteral("p1, p2, p3")}}},
        .kind = doc::Kind::FileExport,
        .file = [](doc::PrintCall &call) {
            const Settings settings = readSettings();
            const QDate first = requestDay(call.arg(QStringLiteral("tglAwal")), "first day");
            const QDate last = requestDay(call.arg(QStringLiteral("tglAkhir")), "last day");
            if (last < first)
                throw AppError(AppError::InvalidArgument, QStringLiteral("the last day lies before the first day"));
            const QString year = settings.fiscalYear.isEmpty() ? QString::number(first.year()) : settings.fiscalYear;
            // Every moment of the last day is in the range, up to the next day's midnight.
            const QVariantList range = {first.startOfDay(), last.addDays(1).startOfDay()};

            QString lines;
            const auto write = [&](Block block, const QString &sql) {
                RowSet rows = Koneksi::ReadRs(sql, range);
                for (rows.moveFirst(); !rows.atEnd(); rows.moveNext())
                    lines += line(block, settings, year, rows);
            };
            write(Block::Received, recordsSql(true));
            write(Block::Issued, recordsSql(false));
            write(Block::Prescribed, QString::fromUtf8(kPrescribedSql));

            doc::ExportFile file{.name = fileName(QDateTime::currentDateTime())};
            // An export within the same minute adds its lines after the earlier ones.
            file.bytes = earlierExport(paths::driveFile(file.name));
            file.bytes += settings.utf8 ? lines.toUtf8() : httputil::toWindows1252(lines);
            return file;
        },
    };
}

} // namespace tallyhost::management::simak
