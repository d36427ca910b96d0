#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

// Text services of the HTTP server: URL decoding, MIME types, HTTP dates, entity encoding.
namespace tallyhost::httputil {

// "+" becomes a blank and "%hh" a byte; the bytes read as UTF-8 when they are valid UTF-8, else as
// Windows-1252. A "%" not followed by hexadecimal digits throws AppError 5.
QString URLDecode(const QString &urlEncoded);

// Bytes as text: UTF-8 when valid, else Windows-1252 (one character per byte).
QString decodeText(const QByteArray &bytes);
QString fromWindows1252(QByteArrayView bytes);
bool isValidUtf8(QByteArrayView bytes);
// Windows-1252 bytes of a text: one byte per character, "?" for a character the code page lacks.
QByteArray toWindows1252(const QString &text);

// MIME type of a file extension given without its ".", without regard to case.
QString ExtensionToMIME(const QString &extension);

// "&", quotation mark, "<" and ">" as HTML entities.
QString EntityEncode(const QString &text);

// The same moment in UTC.
QDateTime UTCDateTime(const QDateTime &dateTime);
// "Ddd, dd Mmm YYYY HH:NN:SS GMT", English names, in UTC.
QString UTCString(const QDateTime &dateTime);
// Appends the text in UTF-8 (ASCII without a detour).
void appendUtf8(QByteArray &into, QStringView text);

// UTCString of the current time, made once a second.
QByteArrayView currentHttpDate();
// "YYYY-MM-DD HH:NN:SS" of a date-time as it stands (a log line's time).
void appendLogTime(QByteArray &into, const QDateTime &dateTime);

// An HTTP date text as a UTC date-time; a text without a valid date gives the current UTC time.
QDateTime UTCParseString(const QString &utcString);
// As UTCParseString, but an invalid date gives an invalid QDateTime.
QDateTime parseHttpDate(const QString &utcString);

} // namespace tallyhost::httputil
