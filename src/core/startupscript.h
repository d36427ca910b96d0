#pragma once

#include <QString>

namespace tallyhost::startupscript {

// The workstation's own start-up script, "decimalFormat.sh" in the program folder: started through
// /bin/sh with its path as the only argument, hidden and not waited on. It runs only when it belongs
// to the service's user or to root and no one else may write it, so nobody else can make the service
// run their commands.

enum class Outcome { Absent, Started, Refused, Failed };

struct Result {
    Outcome outcome = Outcome::Absent;
    QString reason; // why it was refused or failed
};

// The script's path in a program folder.
QString scriptPath(const QString &programDir);

// True when the file belongs to this process's user or root and is writable by neither group nor
// others; else false with the reason.
bool isTrusted(const QString &path, QString *reason = nullptr);

// Starts the script of the program folder when present and trusted. A refusal or failure is written
// to the diagnostic log.
Result start(const QString &programDir);

} // namespace tallyhost::startupscript
