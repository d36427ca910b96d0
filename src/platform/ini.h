#pragma once

#include <QString>

namespace tallyhost::ini {

// Our own reader and writer of INI files with the results of the Windows private-profile calls for
// every file the system writes: section and key names match without regard to case, blanks around "="
// are dropped, a value wrapped in one pair of matching quotes loses them, the first of repeated
// sections or keys counts. Files are written in UTF-8; one that is not valid UTF-8 (carried over from
// a Windows workstation) is read in the Windows-1252 code page.

// The value of key in section, cut to bufferSize - 1 characters (the caller's buffer holds the
// terminator), or defaultValue when the file, the section or the key is missing. Never throws.
QString readValue(const QString &fileName, const QString &section, const QString &key,
                  const QString &defaultValue, int bufferSize);

// Stores key=value in section: an existing value is replaced in place, a new key goes after the last
// entry of its section, a new section at the end of the file. The whole file is written to a
// temporary name, forced to the disk and renamed (files::replaceFile), so it is never half-written and
// a link of its name is replaced, not written through. False, with the reason in *error, when nothing
// changed (a name or value that cannot be stored on one line, a folder that cannot be written, a full
// disk).
bool writeValue(const QString &fileName, const QString &section, const QString &key, const QString &value,
                QString *error = nullptr);

// While one lives on a thread, readValue reads each file there from disk once and answers later reads
// of it from what it read: the reads of one request (the five connection settings, the printer of the
// document) cost one read of the file, not one each. A write through writeValue is seen at once. Scopes
// nest; an inner one (a request served while another waits in a message box) reads the files afresh.
class ReadScope {
public:
    ReadScope();
    ~ReadScope();
    ReadScope(const ReadScope &) = delete;
    ReadScope &operator=(const ReadScope &) = delete;
};

} // namespace tallyhost::ini
