#include "core/savetofile.h"

#include "platform/apperror.h"
#include "platform/diaglog.h"
#include "platform/ini.h"
#include "platform/paths.h"

namespace tallyhost::SavetoFile {

namespace {

// The reads go through a buffer of this many characters: a value and its mark longer than 199
// characters lose the mark.
constexpr int kBufferSize = MaxValueLength + 2;
const QLatin1String kDefault("Empty");
constexpr QLatin1Char kMark('~');

// The text before the first mark, or a null text when there is no mark.
QString beforeMark(const QString &raw)
{
    const qsizetype mark = raw.indexOf(kMark);
    if (mark < 0)
        return QString();
    return mark == 0 ? QStringLiteral("") : raw.left(mark);
}

QString read(const QString &path, const QString &section, const QString &key)
{
    return beforeMark(ini::readValue(path, section, key, kDefault, kBufferSize));
}

void write(const QString &path, const QString &section, const QString &key, const QString &value)
{
    QString error;
    if (!ini::writeValue(path, section, key, value + kMark, &error))
        diaglog::failure(QStringLiteral("Setting.ini"), section + QLatin1Char('/') + key, error);
}

} // namespace

QString driveRootFile(const QString &fileName)
{
    return paths::driveFile(fileName);
}

QString programFolderFile(const QString &fileName)
{
    return paths::programFile(fileName);
}

QString ReadIni(const QString &fileName, const QString &section, const QString &key)
{
    const QString value = read(driveRootFile(fileName), section, key);
    return value.isNull() ? QStringLiteral("") : value;
}

void WriteIni(const QString &fileName, const QString &section, const QString &key, const QString &value)
{
    write(driveRootFile(fileName), section, key, value);
}

QString ReadIniAppDir(const QString &fileName, const QString &section, const QString &key)
{
    const QString value = read(programFolderFile(fileName), section, key);
    if (value.isNull())
        throw AppError(AppError::InvalidArgument,
                       QStringLiteral("Invalid procedure call or argument: no value for %1 in section %2")
                           .arg(key, section));
    return value;
}

void WriteIniAppDir(const QString &fileName, const QString &section, const QString &key, const QString &value)
{
    write(programFolderFile(fileName), section, key, value);
}

} // namespace tallyhost::SavetoFile
