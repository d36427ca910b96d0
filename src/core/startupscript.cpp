#include "core/startupscript.h"

#include "platform/diaglog.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

namespace tallyhost::startupscript {

QString scriptPath(const QString &programDir)
{
    return QDir(programDir).filePath(QStringLiteral("decimalFormat.sh"));
}

bool isTrusted(const QString &path, QString *reason)
{
    auto refuse = [&](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return refuse(QStringLiteral("cannot read its attributes"));
    if (!S_ISREG(st.st_mode))
        return refuse(QStringLiteral("not a regular file"));
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return refuse(QStringLiteral("it belongs to another user"));
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return refuse(QStringLiteral("group or others may write it"));
    return true;
}

Result start(const QString &programDir)
{
    const QString path = scriptPath(programDir);
    if (!QFileInfo::exists(path))
        return {};
    QString reason;
    if (!isTrusted(path, &reason)) {
        diaglog::failure(QStringLiteral("decimalFormat.sh"), QStringLiteral("start"),
                         QStringLiteral("not started: ") + reason);
        return {Outcome::Refused, reason};
    }
    // The path is one argument of /bin/sh, never part of a command line a shell would parse.
    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({path});
    process.setWorkingDirectory(programDir);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        diaglog::failure(QStringLiteral("decimalFormat.sh"), QStringLiteral("start"), process.errorString());
        return {Outcome::Failed, process.errorString()};
    }
    return {Outcome::Started, QString()};
}

} // namespace tallyhost::startupscript
