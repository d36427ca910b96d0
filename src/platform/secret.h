#pragma once

#include <QString>

namespace tallyhost::secret {

// Stored passwords are kept sealed (libsodium secretbox) under a key file that only its owner may read,
// created on first use. A sealed value carries a prefix, so a value typed into the file in the clear is
// still read unchanged. The sealed text holds only base64 characters: it never contains the settings
// file's "~" mark.

// The sealed form of a clear text. Throws AppError when the key file cannot be made or read.
QString protect(const QString &clear);

// The clear text of a sealed value; a value without the prefix is returned unchanged. Throws AppError
// when a sealed value does not open (another machine's key, a damaged value).
QString unprotect(const QString &stored);

bool isProtected(const QString &stored);

// The key file: "tallyhost.key" in the program folder unless set here (or by TALLYHOST_KEY_FILE).
QString keyFile();
void setKeyFile(const QString &path);

} // namespace tallyhost::secret
