/*
 * Points the process's paths, key file, log and user settings into one temporary folder, and has
 * message boxes answered without a user. These settings belong to the process, not the object, so
 * a second Sandbox would take over the first one's. Callers need isValid before relying on any of
 * it, since without a folder the constructor redirects nothing.
 */
#include "sandbox.h"

#include "core/koneksi.h"
#include "core/printerkeys.h"
#include "core/savetofile.h"
#include "platform/dbpool.h"
#include "platform/diaglog.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/secret.h"

#include <QSettings>
#include <cstdio>

namespace tallyhost::samples {

Sandbox::Sandbox()
{
    if (!m_dir.isValid())
        return;
    paths::setProgramDir(m_dir.path());
    paths::setDriveRoot(m_dir.path());
    secret::setKeyFile(m_dir.filePath(QStringLiteral("tallyhost.key")));
    diaglog::setFileName(m_dir.filePath(QStringLiteral("tallyhost.log")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("user")));
    dialogs::setMessageResponder([](const dialogs::MessageBox &box) {
        std::fprintf(stderr, "message box \"%s\": %s\n", qPrintable(box.title), qPrintable(box.text));
        return dialogs::Answer::Ok;
    });
}

Sandbox::~Sandbox()
{
    // This body runs before m_dir is destroyed, so connections are closed while the folder still
    // exists.
    Koneksi::CloseConnection();
    dbpool::closeIdle();
    dialogs::setMessageResponder({});
    diaglog::setFileName(QString());
    secret::setKeyFile(QString());
    paths::setProgramDir(QString());
    paths::setDriveRoot(QString());
}

bool Sandbox::isValid(QString *error) const
{
    if (!m_dir.isValid() && error)
        *error = QStringLiteral("no temporary folder: %1").arg(m_dir.errorString());
    return m_dir.isValid();
}

void Sandbox::setPrinterForEveryKey(const QString &printerName)
{
    for (const QString &key : printerkeys::kindList())
        SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), key, printerName);
}

} // namespace tallyhost::samples
