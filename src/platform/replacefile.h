#pragma once

#include <QByteArrayView>
#include <QString>

namespace tallyhost::files {

// How a replaced file meets the disk.
struct ReplaceOptions {
    // Waits until the new bytes are on the disk before the name moves (settings, exports, archive
    // files). A signature picture, which the next signed print deletes anyway, goes without.
    bool synced = true;
    // The new file's permission bits; negative: those of the regular file it replaces, else 0666
    // less the umask.
    int permissions = -1;
};

// Why a file could not be replaced.
struct ReplaceFailure {
    // True when the new bytes were whole in their temporary file and only taking the name failed
    // (a folder of that name stands in the way).
    bool written = false;
    QString reason;
};

// Makes bytes the whole content of the file at path: they go into a new hidden file beside it
// (".<name>.XXXXXX", which no reader of "*.txt" or "*.jpg" takes for its own), every write checked,
// flushed and, when synced, forced to the disk, then that file is renamed over path. A file of that
// name is replaced, and so is a symbolic link: what a link points to is never written.
// On any failure the file at path stays as it was, byte for byte, nothing is left beside it, and
// false comes back with the reason ("<path>: <why>") in *reason.
bool replaceFile(const QString &path, QByteArrayView bytes, QString *reason = nullptr, const ReplaceOptions &options = {});

// The same for a caller that tells a failed write from a name that could not be taken.
bool replaceFile(const QString &path, QByteArrayView bytes, ReplaceFailure *failure, const ReplaceOptions &options = {});

// The name of the file a temporary name of replaceFile stands for (".a.jpg.Xy12Zq" -> "a.jpg"); a null
// text for any other name. What a crash left behind can be told from the files themselves.
QString replacedName(const QString &fileName);

} // namespace tallyhost::files
