/*
 * Writes timestamped lines to standard error and appends them to the log file. failure() and
 * note() flatten their text to one line and hand it to writeLine(), which asks fileName() for the
 * target each time, so a changed name applies from the next line on.
 */
#include "platform/diaglog.h"

#include "platform/paths.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>

namespace tallyhost::diaglog {

namespace {

QString &fileNameOverride()
{
    static QString name;
    return name;
}

void writeLine(const QString &body)
{
    const QByteArray line =
        (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ') + body)
            .toUtf8()
        + '\n';
    // Standard error comes first and is flushed, so the line still appears there when the file
    // cannot be opened.
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    QFile file(fileName());
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line);
}

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

QString scrub(const QString &text)
{
    // Quotes are replaced before the cut to 300 characters; cutting first could strip a closing
    // quote and leave its fragment unmatched.
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\"|'[^']*'"));
    QString clean = text;
    clean.replace(quoted, QStringLiteral("\u2026"));
    return oneLine(clean).left(300);
}

void failure(const QString &path, const QString &selector, const QString &error)
{
    writeLine(oneLine(path + QLatin1Char(' ') + selector + QStringLiteral(": ") + error));
}

void note(const QString &text)
{
    writeLine(oneLine(text));
}

void setFileName(const QString &name)
{
    fileNameOverride() = name;
}

QString fileName()
{
    return fileNameOverride().isEmpty() ? paths::driveFile(QStringLiteral("tallyhost.log")) : fileNameOverride();
}

} // namespace tallyhost::diaglog
