#pragma once

#include <QString>

namespace tallyhost::SavetoFile {

// The settings file Setting.ini in two places: the drive root (the printer of each kind of document)
// and the program folder (the database connection). Every value written ends with the mark "~", and a
// read gives the text before the first mark; blanks before the mark belong to the value.

// The value of key in section of the drive-root file, or "" when the file, section or key is missing,
// the value is empty, or it carries no mark. Never throws.
QString ReadIni(const QString &fileName, const QString &section, const QString &key);
// Stores value + "~"; a failure leaves the file as it was and is only logged.
void WriteIni(const QString &fileName, const QString &section, const QString &key, const QString &value);

// The same on the program-folder file, except that a missing or unmarked value throws
// AppError(AppError::InvalidArgument) for the caller to catch.
QString ReadIniAppDir(const QString &fileName, const QString &section, const QString &key);
void WriteIniAppDir(const QString &fileName, const QString &section, const QString &key, const QString &value);

// The longest value that reads back: a read takes 199 characters, the value and its mark.
constexpr int MaxValueLength = 198;

// Where the two files lie.
QString driveRootFile(const QString &fileName);
QString programFolderFile(const QString &fileName);

} // namespace tallyhost::SavetoFile
