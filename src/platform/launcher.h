#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tallyhost::launcher {

// Starts outside programs the service hands a document or an address to (a browser, an image viewer):
// always as a program and an argument vector, never through a shell, detached from the service, which
// does not wait for them and does not look at what they return.

// A command as configured: a program followed by its own fixed arguments, written as a command line
// with blanks between the words and double quotes around a word that holds blanks
// ("firefox --new-window", "\"/opt/My Viewer/viewer\" -x"). Empty when the text holds no program.
QStringList commandWords(const QString &command);

// Starts the command's program with its fixed arguments followed by the given ones. False, with a
// reason that names only the program, when the command is empty or the program cannot be started.
// The arguments are never part of the reason: they may carry a login or a patient's number.
bool startDetached(const QString &command, const QStringList &arguments, QString *error = nullptr);

// Tests take the starts instead of the system: the recorder gets the program and the whole argument
// vector and says whether the start worked. An empty function gives starts back to the system.
using Recorder = std::function<bool(const QString &program, const QStringList &arguments)>;
void setRecorder(Recorder recorder);

} // namespace tallyhost::launcher
