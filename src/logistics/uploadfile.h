#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tallyhost::logistics {

// The items of a text file as the logistics desk reads one: an item ends at a comma or at the end of
// a line (CR LF, LF or CR); an item that begins with a double quote runs to the next double quote,
// may hold commas and line ends, and is given without its quotes. Blanks before an item and after an
// unquoted one are not part of it; an empty line holds no item.
QStringList fileItems(const QString &text);

// A file's text: UTF-8 when its bytes are valid UTF-8, else Windows-1252 (a file saved on a Windows
// workstation).
QString fileText(const QByteArray &bytes);

// The file-reading action of "upload-file-so", on the workstation's screen: the window "Logistik"
// shown, a file chosen in the file dialog, and each item of it in a message box of its own, the reply
// waiting for the user; other requests are served meanwhile. Nothing is stored or printed. Cancelling,
// or a file that cannot be read, shows nothing more. A second upload while one waits reports that one
// is waiting (its reply gains "Error") and shows nothing.
void uploadFileSo();

} // namespace tallyhost::logistics
