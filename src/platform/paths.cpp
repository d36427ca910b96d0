#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace tallyhost::paths {

namespace {
QString &programDirOverride()
{
    static QString dir;
    return dir;
}
QString &driveRootOverride()
{
    static QString dir;
    return dir;
}
} // namespace

QString programDir()
{
    if (!programDirOverride().isEmpty())
        return programDirOverride();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramDir(const QString &dir)
{
    programDirOverride() = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

QString driveRoot()
{
    if (!driveRootOverride().isEmpty())
        return driveRootOverride();
    const QString env = qEnvironmentVariable("TALLYHOST_DRIVE_ROOT");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    return programDir();
}

void setDriveRoot(const QString &dir)
{
    driveRootOverride() = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

QString programFile(const QString &name)
{
    return QDir(programDir()).filePath(name);
}

QString driveFile(const QString &name)
{
    return QDir(driveRoot()).filePath(name);
}

QString fromWindowsPath(const QString &windowsPath)
{
    QString rest = windowsPath;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    rest.remove(drive);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    return rest.isEmpty() ? driveRoot() : QDir(driveRoot()).filePath(rest);
}

} // namespace tallyhost::paths
