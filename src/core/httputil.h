#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <cstring>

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

// Appends to a byte array through the array's own memory: the array is grown at the first piece that
// needs room (to all the room it has, or more) and cut to what was written when the writer goes, so
// a line of many small pieces costs one growth and one cut instead of a call into the array per
// piece. Nothing else may touch the array meanwhile.
class ByteWriter {
public:
    explicit ByteWriter(QByteArray &into) : m_into(into), m_used(into.size()) {}
    ~ByteWriter() { m_into.resize(m_used); }
    ByteWriter(const ByteWriter &) = delete;
    ByteWriter &operator=(const ByteWriter &) = delete;

    void add(QByteArrayView bytes)
    {
        if (!bytes.isEmpty())
            std::memcpy(room(bytes.size()), bytes.data(), size_t(bytes.size()));
    }
    void add(char c) { *room(1) = c; }
    // A number in decimal, as printf's "%lld" writes it.
    void addNumber(qint64 value);
    // A text in UTF-8, ASCII without a detour.
    void addUtf8(QStringView text);

    // What has been written so far, for a change in place.
    qsizetype size() const { return m_used; }
    char *data() { return m_into.data(); }

private:
    char *room(qsizetype n)
    {
        if (m_used + n > m_into.size())
            grow(n);
        char *at = m_into.data() + m_used;
        m_used += n;
        return at;
    }
    void grow(qsizetype n);

    QByteArray &m_into;
    qsizetype m_used;
};

// UTCString of the current time, made once a second.
QByteArrayView currentHttpDate();
// "YYYY-MM-DD HH:NN:SS" of a date-time in local time, a UTC one as the local time it is (a log line's
// time).
void appendLogTime(QByteArray &into, const QDateTime &dateTime);
class ByteWriter;
void appendLogTime(ByteWriter &into, const QDateTime &dateTime);

// An HTTP date text as a UTC date-time; a text without a valid date gives the current UTC time.
QDateTime UTCParseString(const QString &utcString);
// As UTCParseString, but an invalid date gives an invalid QDateTime.
QDateTime parseHttpDate(const QString &utcString);

} // namespace tallyhost::httputil
