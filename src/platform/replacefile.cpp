#include "platform/replacefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tallyhost::files {

namespace {

constexpr int kSuffixLength = 6;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool fail(ReplaceFailure *failure, bool written, const QString &reason)
{
    if (failure) {
        failure->written = written;
        failure->reason = reason;
    }
    return false;
}

QString randomSuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < kSuffixLength; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return suffix;
}

// The permission bits the new file gets: asked for, or those of the regular file it replaces; -1 to
// leave the ones open() gives (0666 less the umask).
int permissionsFor(const QByteArray &target, const ReplaceOptions &options)
{
    if (options.permissions >= 0)
        return options.permissions & 07777;
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0 && S_ISREG(st.st_mode))
        return int(st.st_mode & 07777);
    return -1;
}

bool writeAll(int fd, QByteArrayView bytes)
{
    const char *at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

} // namespace

bool replaceFile(const QString &path, QByteArrayView bytes, ReplaceFailure *failure, const ReplaceOptions &options)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.isEmpty())
        return fail(failure, false, QStringLiteral("%1: names no file").arg(path));
    const QByteArray target = QFile::encodeName(path);
    const int permissions = permissionsFor(target, options);

    // A name of our own beside the file, made here and nowhere else (O_EXCL, never through a link).
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(QDir(info.path()).filePath(QLatin1Char('.') + name + QLatin1Char('.') + randomSuffix()));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail(failure, false, QStringLiteral("%1: %2").arg(path, systemReason(errno)));

    // Every step's failure ends here: the temporary file goes, the file at path was never touched.
    const auto abandon = [&](bool open, bool written) {
        const int error = errno;
        if (open)
            ::close(fd);
        ::unlink(temporary.constData());
        return fail(failure, written, QStringLiteral("%1: %2").arg(path, systemReason(error)));
    };
    if (permissions >= 0 && ::fchmod(fd, mode_t(permissions)) != 0)
        return abandon(true, false);
    if (!writeAll(fd, bytes))
        return abandon(true, false);
    // A write can be taken and still fail to reach the disk (a full disk under delayed allocation):
    // only fsync and close tell.
    if (options.synced && ::fsync(fd) != 0)
        return abandon(true, false);
    if (::close(fd) != 0)
        return abandon(false, false);
    // rename(2) replaces a file of that name, and a link of that name too, never what it points to.
    if (::rename(temporary.constData(), target.constData()) != 0)
        return abandon(false, true);
    return true;
}

bool replaceFile(const QString &path, QByteArrayView bytes, QString *reason, const ReplaceOptions &options)
{
    ReplaceFailure failure;
    if (replaceFile(path, bytes, &failure, options))
        return true;
    if (reason)
        *reason = failure.reason;
    return false;
}

QString replacedName(const QString &fileName)
{
    static const QRegularExpression temporary(QStringLiteral("^\\.(.+)\\.[A-Za-z0-9]{%1}$").arg(kSuffixLength));
    const QRegularExpressionMatch match = temporary.match(fileName);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace tallyhost::files
