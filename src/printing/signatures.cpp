#include "printing/signatures.h"

#include "core/koneksi.h"
#include "platform/apperror.h"
#include "platform/paths.h"
#include "platform/replacefile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tallyhost::printing {

namespace {

constexpr int kPathError = 75;

// A picture's name (a fixed role or a form field's id) and what its file adds to it.
const QString kPictureName = QStringLiteral("[A-Za-z0-9_-]{1,100}");
const QString kPictureSuffix = QStringLiteral("_Format.jpg");

// The signer's picture: the employee is matched by full name within the hospital's profile.
constexpr auto kEmployeeSignatureSql = R"sql(
    select f.foto
    from fotottd_m f
    where f.id = (select p.id
                  from pegawai_m p
                  where p.statusenabled = true and p.kdprofile = 21 and p.namalengkap = ?
                  order by p.id
                  limit 1)
)sql";

// A signature picture by its employee's id; an id that is no number names nobody.
constexpr auto kEmployeePictureSql = R"sql(
    select f.foto from fotottd_m f where f.id::text = ?
)sql";

} // namespace

QString SignatureFolder::path()
{
    return paths::driveFile(QStringLiteral("sign_temp"));
}

QString SignatureFolder::pictureFile(const QString &name)
{
    static const QRegularExpression safe(QStringLiteral("^%1$").arg(kPictureName));
    if (!safe.match(name).hasMatch())
        throw AppError(AppError::InvalidArgument, QStringLiteral("a signature picture name may hold only letters, digits, \"_\" and \"-\""));
    return QDir(path()).filePath(name + kPictureSuffix);
}

void SignatureFolder::HapusBuatFolder(int status)
{
    if (status == -1) {
        clear();
    } else if (status == 0) {
        const QByteArray folder = QFile::encodeName(path());
        struct stat st {};
        // A link in the folder's place is no folder: pictures written through it would land wherever
        // it points. It goes, and a folder of our own takes its name.
        if (::lstat(folder.constData(), &st) == 0 && S_ISLNK(st.st_mode) && ::unlink(folder.constData()) != 0)
            throw AppError(kPathError, QStringLiteral("the signature folder cannot be created"));
        if (!QDir().mkpath(path()))
            throw AppError(kPathError, QStringLiteral("the signature folder cannot be created"));
    }
}

void SignatureFolder::clear()
{
    const QByteArray folder = QFile::encodeName(path());
    // Opened without following a link: every name below is taken relative to this very folder, so
    // a link put in its place meanwhile leads nowhere.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        struct stat st {};
        if (errno == ENOENT || ::lstat(folder.constData(), &st) != 0)
            return;
        if (!S_ISLNK(st.st_mode))
            return; // a file of the folder's name is no signature folder: left alone
        if (::unlink(folder.constData()) != 0)
            throw AppError(kPathError, QStringLiteral("the signature folder cannot be deleted"));
        return;
    }
    DIR *entries = ::fdopendir(::dup(dir));
    if (!entries) {
        ::close(dir);
        throw AppError(kPathError, QStringLiteral("the signature folder cannot be deleted"));
    }
    bool removed = true;
    while (const dirent *entry = ::readdir(entries)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        struct stat st {};
        if (::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // Links go as links; of the files only the pictures this service writes (and a temporary one
        // a crash left behind); anything else someone put here, folders above all, stays.
        const bool ours = S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && isPictureName(name));
        if (ours && ::unlinkat(dir, entry->d_name, 0) != 0 && errno != ENOENT)
            removed = false;
    }
    ::closedir(entries);
    ::close(dir);
    if (!removed)
        throw AppError(kPathError, QStringLiteral("the signature folder cannot be deleted"));
    // A folder that still holds what others put there stays, emptied of pictures.
    if (::rmdir(folder.constData()) != 0 && errno != ENOTEMPTY && errno != EEXIST && errno != ENOENT)
        throw AppError(kPathError, QStringLiteral("the signature folder cannot be deleted"));
}

bool SignatureFolder::isPictureName(const QString &fileName)
{
    static const QRegularExpression picture(
        QStringLiteral("^%1%2$").arg(kPictureName, QRegularExpression::escape(kPictureSuffix)));
    const QString replaced = files::replacedName(fileName);
    return picture.match(replaced.isNull() ? fileName : replaced).hasMatch();
}

bool SignatureFolder::writePicture(const QString &name, const RowSet &rows, const QString &column)
{
    const QString fileName = pictureFile(name);
    if (rows.isEmpty())
        return false;
    const QVariant picture = rows.at(0, rows.columnIndex(column));
    if (picture.isNull())
        return false;
    // A picture lives until the next signed print deletes the folder: it is written whole under a
    // temporary name and renamed over the old one, without waiting for the disk (a note signed in
    // 144 sections writes 144 of them, and none needs to outlive a crash). A signature is for the
    // service's user alone to read.
    QString reason;
    if (!files::replaceFile(fileName, picture.toByteArray(), &reason, {.synced = false, .permissions = 0600}))
        throw AppError(kPathError, QStringLiteral("the signature picture cannot be written: %1").arg(reason));
    return true;
}

bool SignatureFolder::writeEmployeeSignature(const QString &name, const QString &employeeFullName)
{
    return writePicture(name, Koneksi::ReadRs(QString::fromUtf8(kEmployeeSignatureSql), {employeeFullName}));
}

bool SignatureFolder::writeEmployeePicture(const QString &name, const QVariant &employeeId)
{
    const QString id = employeeId.isNull() ? QString() : employeeId.toString().trimmed();
    if (id.isEmpty())
        return false;
    HapusBuatFolder(0);
    return writePicture(name, Koneksi::ReadRs(QString::fromUtf8(kEmployeePictureSql), {id}));
}

std::function<QVariant(const doc::PrintCall &)> employeeOfArgument(const QString &argument)
{
    return [argument](const doc::PrintCall &c) { return QVariant(c.arg(argument)); };
}

doc::Step signaturePictures(const QString &section, QList<SignaturePicture> pictures)
{
    QStringList names;
    for (const SignaturePicture &p : pictures)
        names << p.name;
    return {QStringLiteral("signatures %1").arg(names.join(QStringLiteral(", "))), [section, pictures](doc::PrintCall &c) {
                QList<std::pair<QString, QString>> written; // object, file
                for (const SignaturePicture &p : pictures)
                    if (SignatureFolder::writeEmployeePicture(p.name, p.employee(c)))
                        written.append({p.object, SignatureFolder::pictureFile(p.name)});
                if (written.isEmpty())
                    return;
                c.report().setFormatHandler(section, [written](report::SectionFormat &f) {
                    for (const auto &[object, file] : written)
                        f.loadPicture(object, file);
                });
            }};
}

doc::Step signatureFolderCleared()
{
    return {QStringLiteral("signature folder cleared"), [](doc::PrintCall &) { SignatureFolder::HapusBuatFolder(-1); },
            doc::Step::BeforeWindow};
}

doc::Step employeeSignature(const QString &pictureName, const QString &employeeArgument, const QString &section,
                            const QString &pictureObject)
{
    return {QStringLiteral("signature %1").arg(pictureName), [=](doc::PrintCall &c) {
                SignatureFolder::HapusBuatFolder(0);
                SignatureFolder::writeEmployeeSignature(pictureName, c.arg(employeeArgument));
                const QString file = SignatureFolder::pictureFile(pictureName);
                c.report().setFormatHandler(section, [pictureObject, file](report::SectionFormat &f) {
                    f.loadPicture(pictureObject, file);
                });
            }};
}

} // namespace tallyhost::printing
