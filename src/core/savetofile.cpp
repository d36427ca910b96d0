#include "core/savetofile.h"

#include "platform/apperror.h"
#include "platform/diaglog.h"
#include "platform/dialogs.h"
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

// The file access error a failed write of a settings file raises.
constexpr int kFileAccessError = 75;

void write(const QString &path, const QString &section, const QString &key, const QString &value)
{
    QString error;
    if (!ini::writeValue(path, section, key, value + kMark, &error))
        throw AppError(kFileAccessError, QStringLiteral("%1/%2 cannot be stored: %3").arg(section, key, error));
}

} // namespace

void reportNotStored(const QString &window, const std::exception &error, QWidget *parent)
{
    const QString reason = QString::fromUtf8(error.what());
    diaglog::failure(window, QStringLiteral("Simpan"), reason);
    dialogs::message(QStringLiteral("Setting tidak tersimpan.\n%1").arg(reason), window, dialogs::Icon::Critical,
                     dialogs::Buttons::Ok, parent);
}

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
