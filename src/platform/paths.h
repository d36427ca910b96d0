#pragma once

#include <QString>

namespace tallyhost::paths {

// The folder of the executable, unless --program-dir set another.
QString programDir();
void setProgramDir(const QString &dir);

// The folder that stands for the top of the program's drive: every "c:\..." place of the system lies
// here. --drive-root, else TALLYHOST_DRIVE_ROOT, else the program folder.
QString driveRoot();
void setDriveRoot(const QString &dir);

// "<program folder>/name" and "<drive root>/name".
QString programFile(const QString &name);
QString driveFile(const QString &name);

// Maps a Windows path the system names ("c:\sign_temp\a.jpg", "C:/log.txt") to its place under the
// drive root; a path without a drive letter is taken relative to the drive root.
QString fromWindowsPath(const QString &windowsPath);

} // namespace tallyhost::paths
