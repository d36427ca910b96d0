#include "registration/radiologyviewer.h"

#include "core/savetofile.h"
#include "platform/apperror.h"
#include "platform/launcher.h"
#include "platform/secret.h"

#include <QUrl>

namespace tallyhost::registration::radiology {

namespace {

const QString kSettingsFile = QStringLiteral("Setting.ini");

// Turns a failed read into an error naming the key and section. A key that is present but blank
// passes through, so callers that need text must check for it.
QString required(const QString &key)
{
    try {
        return SavetoFile::ReadIniAppDir(kSettingsFile, kSection, key);
    } catch (const AppError &) {
        throw AppError(AppError::InvalidArgument,
                       QStringLiteral("the radiology viewer is not configured: %1 is missing in section [%2] of Setting.ini")
                           .arg(key, kSection));
    }
}

// A failed read and a blank value both give the fallback; other values return untrimmed.
QString optional(const QString &key, const QString &fallback)
{
    try {
        const QString value = SavetoFile::ReadIniAppDir(kSettingsFile, kSection, key);
        return value.trimmed().isEmpty() ? fallback : value;
    } catch (const AppError &) {
        return fallback;
    }
}

// Keeps a value from breaking the address apart: "12&3" becomes "12%263", so its & does not start
// a new field. The encoded bytes are plain ASCII, so Latin-1 loses nothing.
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

ViewerSettings ViewerSettings::read()
{
    ViewerSettings s;
    s.server = required(QStringLiteral("Server"));
    // required() lets a blank value through, and an address without a server would lead nowhere.
    if (s.server.trimmed().isEmpty())
        throw AppError(AppError::InvalidArgument,
                       QStringLiteral("the radiology viewer is not configured: Server is empty in section [%1] of Setting.ini")
                           .arg(kSection));
    s.login = required(QStringLiteral("Login"));
    const QString stored = required(QStringLiteral("Password"));
    // The stored password is in protected form; the error names the section but never the value.
    try {
        s.password = secret::unprotect(stored);
    } catch (const AppError &) {
        throw AppError(AppError::InvalidArgument,
                       QStringLiteral("the radiology viewer's password in section [%1] of Setting.ini does not open with this machine's key")
                           .arg(kSection));
    }
    s.code = required(QStringLiteral("Code"));
    s.command = optional(QStringLiteral("Command"), QStringLiteral("xdg-open"));
    return s;
}

// The server goes in as written, the other values percent-encoded.
QString viewerAddress(const ViewerSettings &s, const QString &patientId, const QString &viewType)
{
    return QStringLiteral("zetta://URL=") + s.server + QStringLiteral("&LID=") + encoded(s.login)
        + QStringLiteral("&LPW=") + encoded(s.password) + QStringLiteral("&LICD=") + encoded(s.code)
        + QStringLiteral("&PID=") + encoded(patientId) + QStringLiteral("&VTYPE=") + encoded(viewType);
}

void openViewer(const QString &patientId, const QString &viewType)
{
    const ViewerSettings settings = ViewerSettings::read();
    QString error;
    if (!launcher::startDetached(settings.command, {viewerAddress(settings, patientId, viewType)}, &error))
        throw AppError(AppError::InvalidArgument, QStringLiteral("the radiology viewer did not start: ") + error);
}

} // namespace tallyhost::registration::radiology
