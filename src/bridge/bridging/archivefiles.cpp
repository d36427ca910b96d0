// Where the archive files go and how they are written: the site's folders, their local places, the
// UID root, the writes under temporary names, and the two hand-overs.
#include "bridge/bridging/archive.h"

#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/paths.h"
#include "platform/replacefile.h"
#include "printing/dispatcher.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tallyhost::bridge::archive {

namespace {

const QString kSettings = QStringLiteral("Setting.ini");
const QString kSection = QStringLiteral("Bridging");
// These ids select the rows in siteFolders, tell the two rows apart and name the setting in a
// refusal, so that a message leads straight to its row.
constexpr int kOrderFolderSetting = 1223;
constexpr int kResultFolderSetting = 1224;

// Being noreturn, it lets callers use a value right after the test that refuses its absence, as
// folderOf does with its optional.
[[noreturn]] void refuse(const QString &reason)
{
    throw dispatch::PlainError(AppError::InvalidArgument, reason);
}

// A key of section [Bridging] of the program folder's Setting.ini; nothing when it is not set.
std::optional<QString> bridgingSetting(const QString &key)
{
    // Any AppError from the read counts as "not set". localFolder relies on this: its search
    // through the numbered shares ends at the first key that gives nothing.
    try {
        return SavetoFile::ReadIniAppDir(kSettings, kSection, key);
    } catch (const AppError &) {
        return std::nullopt;
    }
}

// Windows folder texts compare with either separator and without regard to case.
QString comparable(QString text)
{
    // For example `\\pacs01/Worklist/` becomes `\\pacs01\worklist`. Trailing separators go so that
    // a share written with or without one matches the same texts; a text of separators alone
    // becomes empty.
    text.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (text.endsWith(QLatin1Char('\\')))
        text.chop(1);
    return text.toCaseFolded();
}

bool isWithin(const QString &path, const QString &folder)
{
    // The separator is added so that /mnt/pacs2 does not count as lying within /mnt/pacs; a folder
    // that already ends in one, such as the root, is used as it is. The comparison is by text
    // alone, so both paths must have their links resolved first.
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// The order lines of an order with what the archive needs of each: one row per line (a service row
// of the same product does not add one), in the order of their service times.
constexpr auto kOrderSql = R"sql(
    select so.noorder, op.tglpelayanan, jp.namaexternal as modality, pr.id as prid, pr.namaproduk,
           so.objectpegawaiorderfk, pg.namalengkap as namadokter, dp.namadepartemen, ps.namapasien, ps.nocm,
           ps.tgllahir, jk.kodeexternal as mf
    from orderpelayanan_t op
    left join strukorder_t so on so.norec = op.strukorderfk
    left join pegawai_m pg on pg.id = so.objectpegawaiorderfk
    left join pasiendaftar_t pd on pd.norec = so.noregistrasifk
    left join pasien_m ps on ps.id = pd.nocmfk
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    join produk_m pr on pr.id = op.objectprodukfk
    join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
    left join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
    left join ruangan_m ru on ru.id = so.objectruangantujuanfk
    left join departemen_m dp on dp.id = ru.objectdepartemenfk
    where op.strukorderfk = ?
    order by op.tglpelayanan, op.norec
)sql";

// The written results of a radiology service with the patient and the author, oldest first.
constexpr auto kResultSql = R"sql(
    select hr.tanggal, hr.pegawaifk, hr.keterangan, ps.nocm, ps.namapasien, pp.produkfk,
           pg.namalengkap as namadokter
    from hasilradiologi_t hr
    join pasiendaftar_t pd on pd.norec = hr.noregristrasifk
    join pasien_m ps on ps.id = pd.nocmfk
    join pelayananpasien_t pp on pp.norec = hr.pelayananpasienfk
    join pegawai_m pg on pg.id = hr.pegawaifk
    where hr.pelayananpasienfk = ?
    order by hr.tanggal, hr.norec
)sql";

// A file of the hand-over: its name, its line, and the folder its archive copy goes to.
struct Planned {
    QString name;
    QByteArray bytes;
};

// The staging copy in the drive root, then the archive's, each whole or not at all.
void writeAll(const QList<Planned> &files, const QString &archiveFolder)
{
    // Each file gets both copies before the next one starts. A failure stops the loop without
    // undoing anything: earlier files stay in both folders, and the current one may stay in the
    // staging folder alone.
    const QString stagingFolder = QDir(paths::driveRoot()).absolutePath();
    for (const Planned &file : files) {
        writeWhole(stagingFolder, file.name, file.bytes);
        writeWhole(archiveFolder, file.name, file.bytes);
    }
}

QString folderOf(const std::optional<QString> &text, int settingId)
{
    // siteFolders lets a single missing row pass; it is refused here, when the hand-over at work
    // needs that folder.
    if (!text)
        refuse(QStringLiteral("site setting %1 (settingdatafixed_m) that names the archive folder is missing").arg(settingId));
    return localFolder(*text, settingId);
}

} // namespace

QString studyUidPrefix()
{
    // "1.2.360.99999.1." matches, while "1.2.360" (no closing full stop) and "1..2." (an empty
    // part) do not. The closing full stop matters because the examination number is appended
    // directly behind it.
    static const QRegularExpression uidRoot(QStringLiteral("^([0-9]+\\.)+$"));
    const std::optional<QString> prefix = bridgingSetting(QStringLiteral("StudyUidPrefix"));
    if (!prefix || prefix->isEmpty())
        refuse(QStringLiteral("StudyUidPrefix of section [Bridging] in the program folder's Setting.ini is not set"));
    if (!uidRoot.match(*prefix).hasMatch())
        refuse(QStringLiteral("StudyUidPrefix of section [Bridging] must be digits and full stops ending in a full stop"));
    return *prefix;
}

QString localFolder(const QString &folderText, int settingId)
{
    const QString text = folderText.trimmed();
    if (text.isEmpty())
        refuse(QStringLiteral("site setting %1 names no archive folder").arg(settingId));

    QString path;
    QString container;
    // Shares are tried from 1 upwards. The first missing number ends the search, so a Share3 is
    // not read when Share2 is unset. The first match wins: a Share1 of `\\pacs01` takes a folder
    // that a Share2 of `\\pacs01\worklist` would also fit.
    for (int n = 1;; ++n) {
        const std::optional<QString> share = bridgingSetting(QStringLiteral("Share%1").arg(n));
        if (!share)
            break;
        const QString prefix = comparable(*share);
        const QString candidate = comparable(text);
        // An empty prefix would match every text, so it is skipped. The character after the prefix
        // must be a separator or the end: `\\pacs01\worklist2` begins with `\\pacs01\worklist` but
        // is another share.
        if (prefix.isEmpty() || !candidate.startsWith(prefix)
            || (candidate.size() > prefix.size() && candidate.at(prefix.size()) != QLatin1Char('\\')))
            continue;
        const std::optional<QString> mount = bridgingSetting(QStringLiteral("Mount%1").arg(n));
        if (!mount || !QDir::isAbsolutePath(*mount))
            refuse(QStringLiteral("Share%1 of section [Bridging] has no absolute Mount%1").arg(n));
        // Cut from the original text rather than the folded one, because the local folder's names
        // may depend on case. With the mount /mnt/pacs/worklist, `\\pacs01\worklist\Orders\CT`
        // leaves `\Orders\CT` and gives /mnt/pacs/worklist/Orders/CT.
        QString rest = text.mid(share->size());
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString &part : parts)
            if (part == QLatin1String(".") || part == QLatin1String(".."))
                refuse(QStringLiteral("the archive folder of site setting %1 steps out of its share").arg(settingId));
        parts.prepend(*mount);
        path = parts.join(QLatin1Char('/'));
        // The canonical path is empty when the folder does not exist. That has to be refused here,
        // since an empty container means "not mapped" further down and would switch off the test
        // against leaving the share.
        container = QFileInfo(*mount).canonicalFilePath();
        if (container.isEmpty())
            refuse(QStringLiteral("Mount%1 of section [Bridging] is no existing folder").arg(n));
        break;
    }
    // Still empty only when no share matched; then nothing but an absolute local path is accepted.
    if (path.isEmpty()) {
        if (!text.startsWith(QLatin1Char('/')))
            refuse(QStringLiteral("the archive folder of site setting %1 lies on no share of section [Bridging]").arg(settingId));
        path = text;
    }

    const QFileInfo folder(path);
    if (!folder.isDir())
        refuse(QStringLiteral("the archive folder of site setting %1 is no existing folder").arg(settingId));
    // The test uses the path with its links followed, because a link below the mount point can
    // lead elsewhere even though the text has no "..". An unmapped path has no container and is
    // not held to one.
    const QString real = folder.canonicalFilePath();
    if (!container.isEmpty() && !isWithin(real, container))
        refuse(QStringLiteral("the archive folder of site setting %1 leads out of its share").arg(settingId));
    return real;
}

SiteFolders siteFolders()
{
    // The query promises no order, so each row is assigned by its id and not by its position.
    const RowSet rows = Koneksi::ReadRs(QStringLiteral("select id, nilaifield from settingdatafixed_m where id in (?, ?)"),
                                        {kOrderFolderSetting, kResultFolderSetting});
    SiteFolders folders;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const int id = rows.at(row, 0).toInt();
        const QVariant value = rows.at(row, 1);
        // A null in either row refuses the hand-over, even when it needs only the other folder.
        if (value.isNull())
            refuse(QStringLiteral("site setting %1 names no archive folder").arg(id));
        (id == kOrderFolderSetting ? folders.orders : folders.results) = value.toString();
    }
    if (!folders.orders && !folders.results)
        refuse(QStringLiteral("site settings %1 and %2 (settingdatafixed_m) that name the archive folders are missing")
                   .arg(kOrderFolderSetting)
                   .arg(kResultFolderSetting));
    return folders;
}

void writeWhole(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString target = QDir(folder).filePath(name);
    // A name with a separator in it, such as sub/ORD1.txt, gives the target another parent folder
    // and is refused before anything is written.
    if (QFileInfo(target).absolutePath() != QDir(folder).absolutePath())
        refuse(QStringLiteral("an archive file name must stay in its folder"));
    // Readable by the archive's own readers of the share, whatever the service's umask.
    files::ReplaceFailure failure;
    // The written flag tells the two failures apart: the bytes were stored but the file could not
    // take its name, or they could not be stored at all.
    if (!files::replaceFile(target, bytes, &failure, {.permissions = 0644}))
        refuse((failure.written ? QStringLiteral("an archive file cannot take its name in its folder: %1")
                                : QStringLiteral("an archive file cannot be written in its folder: %1"))
                   .arg(failure.reason));
}

void handOverOrder(const QString &orderKey)
{
    // Everything that can refuse runs before writeAll: the settings, the folder and the UID root
    // before the query, then the number and line of each row. A bad third line therefore leaves no
    // files of the first two.
    const SiteFolders site = siteFolders();
    const QString folder = folderOf(site.orders, kOrderFolderSetting);
    const QString uidPrefix = studyUidPrefix();
    const RowSet rows = Koneksi::ReadRs2(QString::fromUtf8(kOrderSql), {orderKey});
    QList<Planned> files;
    for (int row = 0; row < rows.rowCount(); ++row) {
        // The position follows the query's order, where norec settles equal service times, so
        // handing over the same rows again gives the same names. An order number ending in
        // 2401000123 gives 24010001231 for its first line and 24010001232 for its second.
        const QString number = examinationNumber(rows.at(row, rows.columnIndex(QStringLiteral("noorder"))), row + 1);
        files << Planned{orderFileName(number), line(orderLayout(), rows, row, {number, uidPrefix})};
    }
    writeAll(files, folder);
}

void handOverResults(const QString &serviceKey, const QString &handedOverNumber)
{
    // The number comes from the caller, so it is checked before any query is made.
    const QString number = resultNumber(handedOverNumber);
    const SiteFolders site = siteFolders();
    const QString folder = folderOf(site.results, kResultFolderSetting);
    const RowSet rows = Koneksi::ReadRs2(QString::fromUtf8(kResultSql), {serviceKey});
    // All entries carry the same file name and each write replaces the one before. The query's
    // oldest-first order must be kept, or an older result would be the one that stays.
    QList<Planned> files;
    for (int row = 0; row < rows.rowCount(); ++row)
        files << Planned{resultFileName(number), line(resultLayout(), rows, row, {number, QString()})};
    writeAll(files, folder);
}

} // namespace tallyhost::bridge::archive
