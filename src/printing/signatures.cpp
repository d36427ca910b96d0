#include "printing/signatures.h"

#include "core/koneksi.h"
#include "platform/apperror.h"
#include "platform/paths.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdio>

namespace tallyhost::printing {

namespace {

constexpr int kPathError = 75;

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
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]{1,100}$"));
    if (!safe.match(name).hasMatch())
        throw AppError(AppError::InvalidArgument, QStringLiteral("a signature picture name may hold only letters, digits, \"_\" and \"-\""));
    return QDir(path()).filePath(name + QStringLiteral("_Format.jpg"));
}

void SignatureFolder::HapusBuatFolder(int status)
{
    QDir folder(path());
    if (status == -1) {
        if (folder.exists() && !folder.removeRecursively())
            throw AppError(kPathError, QStringLiteral("the signature folder cannot be deleted"));
    } else if (status == 0) {
        if (!folder.exists() && !QDir().mkpath(folder.path()))
            throw AppError(kPathError, QStringLiteral("the signature folder cannot be created"));
    }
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
    // 144 sections writes 144 of them, and none needs to outlive a crash).
    const QByteArray bytes = picture.toByteArray();
    QTemporaryFile file(fileName + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        throw AppError(kPathError, QStringLiteral("the signature picture cannot be written: %1").arg(file.errorString()));
    file.close();
    const QString written = file.fileName();
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(fileName).constData()) != 0
        && !(QFile::remove(fileName) && QFile::rename(written, fileName)))
        throw AppError(kPathError, QStringLiteral("the signature picture cannot be written: it cannot replace the old one"));
    file.setAutoRemove(false);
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
