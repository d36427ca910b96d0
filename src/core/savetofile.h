#pragma once

#include <QString>

#include <exception>

class QWidget;

namespace tallyhost::SavetoFile {

// The settings file Setting.ini in two places: the drive root (the printer of each kind of document)
// and the program folder (the database connection). Every value written ends with the mark "~", and a
// read gives the text before the first mark; blanks before the mark belong to the value.

// The value of key in section of the drive-root file, or "" when the file, section or key is missing,
// the value is empty, or it carries no mark. Never throws.
QString ReadIni(const QString &fileName, const QString &section, const QString &key);
// Stores value + "~". A value that cannot be stored (the file cannot be written, the disk is full)
// leaves the file as it was, byte for byte, and throws AppError with the reason: the caller tells its
// user, since a setting that silently did not change is worse than a message.
void WriteIni(const QString &fileName, const QString &section, const QString &key, const QString &value);

// The same on the program-folder file, except that a missing or unmarked value throws
// AppError(AppError::InvalidArgument) for the caller to catch. A failed write throws as WriteIni's.
QString ReadIniAppDir(const QString &fileName, const QString &section, const QString &key);
void WriteIniAppDir(const QString &fileName, const QString &section, const QString &key, const QString &value);

// What a settings window does when a save throws: tells the person at the window that nothing more
// was stored, and logs why under the window's caption (the reason names the key, never the value).
void reportNotStored(const QString &window, const std::exception &error, QWidget *parent);

// The longest value that reads back: a read takes 199 characters, the value and its mark.
constexpr int MaxValueLength = 198;

// Where the two files lie.
QString driveRootFile(const QString &fileName);
QString programFolderFile(const QString &fileName);

} // namespace tallyhost::SavetoFile
