#include "core/httputil.h"

#include "platform/apperror.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <limits>

namespace tallyhost::httputil {

namespace {

const char *const dayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char *const monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Windows-1252 at 0x80..0x9F; the five undefined codes map to the control character of the same code,
// as the Windows conversion does.
const char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

void appendDigits(char *at, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        at[i] = char('0' + value % 10);
        value /= 10;
    }
}

} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString fromWindows1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes.at(i));
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(cp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray toWindows1252(const QString &text)
{
    static const QHash<char32_t, char> highCodes = [] {
        QHash<char32_t, char> map;
        for (int b = 0x80; b < 0xA0; ++b)
            if (cp1252High[b - 0x80] >= 0x100)
                map.insert(cp1252High[b - 0x80], char(b));
        return map;
    }();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            bytes.append(char(c));
        else
            bytes.append(highCodes.value(c, '?'));
    }
    return bytes;
}

QString decodeText(const QByteArray &bytes)
{
    bool ascii = true;
    for (char c : bytes)
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes);
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return fromWindows1252(bytes);
}

QString URLDecode(const QString &urlEncoded)
{
    if (!urlEncoded.contains(QLatin1Char('%')) && !urlEncoded.contains(QLatin1Char('+')))
        return urlEncoded;
    QByteArray bytes;
    bytes.reserve(urlEncoded.size());
    const qsizetype n = urlEncoded.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = urlEncoded.at(i);
        if (c == u'+') {
            bytes += ' ';
        } else if (c == u'%') {
            // One digit alone at the very end still names a code; otherwise two digits must follow.
            const int hi = i + 1 < n ? hexValue(urlEncoded.at(i + 1)) : -1;
            if (hi < 0)
                throw AppError(AppError::InvalidArgument, QStringLiteral("bad percent escape"));
            if (i + 2 >= n || urlEncoded.at(i + 2) == u'%') {
                bytes += char(hi);
                i += 1;
                continue;
            }
            const int lo = hexValue(urlEncoded.at(i + 2));
            if (lo < 0)
                throw AppError(AppError::InvalidArgument, QStringLiteral("bad percent escape"));
            bytes += char(hi * 16 + lo);
            i += 2;
        } else if (c.unicode() < 0x80) {
            bytes += char(c.unicode());
        } else {
            bytes += QString(c).toUtf8();
        }
    }
    return decodeText(bytes);
}

QString ExtensionToMIME(const QString &extension)
{
    static const struct {
        const char *ext;
        const char *mime;
    } table[] = {
        {"CSS", "text/css"},         {"GIF", "image/gif"},
        {"HTM", "text/html"},        {"HTML", "text/html"},
        {"ICO", "image/vnd.microsoft.icon"},
        {"JPG", "image/jpeg"},       {"JPEG", "image/jpeg"},
        {"JS", "application/javascript"}, {"JSE", "application/javascript"},
        {"PNG", "image/png"},        {"RTF", "application/rtf"},
        {"TIF", "image/tiff"},       {"TIFF", "image/tiff"},
        {"TXT", "text/plain"},
        {"VBS", "application/vbscript"}, {"VBE", "application/vbscript"},
        {"XML", "text/xml"},         {"XSD", "text/xml"},
        {"ZIP", "application/zip"},
    };
    const QString upper = extension.toUpper();
    for (const auto &row : table)
        if (upper == QLatin1String(row.ext))
            return QString::fromLatin1(row.mime);
    return QStringLiteral("application/octet-stream");
}

QString EntityEncode(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return out;
}

QDateTime UTCDateTime(const QDateTime &dateTime)
{
    return dateTime.toUTC();
}

QString UTCString(const QDateTime &dateTime)
{
    const QDateTime utc = dateTime.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d GMT", dayNames[d.dayOfWeek() - 1],
                  d.day(), monthNames[d.month() - 1], d.year(), t.hour(), t.minute(), t.second());
    return QString::fromLatin1(buffer);
}

void appendUtf8(QByteArray &into, QStringView text)
{
    const qsizetype at = into.size();
    into.resize(at + text.size());
    char *out = into.data() + at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            into.resize(at + i);
            into += text.mid(i).toUtf8();
            return;
        }
        out[i] = char(c);
    }
}

void ByteWriter::grow(qsizetype n)
{
    m_into.resize(std::max<qsizetype>(m_into.capacity(), m_used + n + 256));
}

void ByteWriter::addNumber(qint64 value)
{
    char digits[24];
    char *end = digits + sizeof digits;
    char *p = end;
    quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--p = '-';
    add(QByteArrayView(p, end - p));
}

void ByteWriter::addUtf8(QStringView text)
{
    char *out = room(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            m_used -= text.size() - i;
            add(text.mid(i).toUtf8());
            return;
        }
        out[i] = char(c);
    }
}

QByteArrayView currentHttpDate()
{
    // Both HTTP dates of every reply are this one text, remade when the second changes.
    static thread_local time_t second = -1;
    static thread_local char text[32];
    static thread_local qsizetype length = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec != second) {
        tm utc{};
        ::gmtime_r(&now.tv_sec, &utc);
        length = std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", dayNames[(utc.tm_wday + 6) % 7],
                               utc.tm_mday, monthNames[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                               utc.tm_sec);
        second = now.tv_sec;
    }
    return QByteArrayView(text, length);
}

void appendLogTime(QByteArray &into, const QDateTime &dateTime)
{
    ByteWriter writer(into);
    appendLogTime(writer, dateTime);
}

void appendLogTime(ByteWriter &into, const QDateTime &dateTime)
{
    // A UTC time is written as the local time it is, the text made once for each second: the lines
    // of one second share it.
    static thread_local qint64 second = std::numeric_limits<qint64>::min();
    static thread_local char secondText[19];
    const bool utc = dateTime.timeSpec() == Qt::UTC;
    if (utc) {
        const qint64 msecs = dateTime.toMSecsSinceEpoch();
        const qint64 s = msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0);
        if (s == second) {
            into.add(QByteArrayView(secondText, sizeof secondText));
            return;
        }
    }
    const QDateTime local = utc ? dateTime.toLocalTime() : dateTime;
    const QDate d = local.date();
    const QTime t = local.time();
    if (!d.isValid() || d.year() < 0 || d.year() > 9999) {
        into.add(local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8());
        return;
    }
    char text[19] = {0, 0, 0, 0, '-', 0, 0, '-', 0, 0, ' ', 0, 0, ':', 0, 0, ':', 0, 0};
    appendDigits(text, d.year(), 4);
    appendDigits(text + 5, d.month(), 2);
    appendDigits(text + 8, d.day(), 2);
    appendDigits(text + 11, t.hour(), 2);
    appendDigits(text + 14, t.minute(), 2);
    appendDigits(text + 17, t.second(), 2);
    into.add(QByteArrayView(text, sizeof text));
    if (utc) {
        const qint64 msecs = dateTime.toMSecsSinceEpoch();
        second = msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0);
        std::memcpy(secondText, text, sizeof text);
    }
}

QDateTime parseHttpDate(const QString &utcString)
{
    // The 20 characters after the day name, its comma and blank: "dd Mmm YYYY HH:NN:SS".
    const QString s = utcString.mid(5, 20);
    if (s.size() != 20 || s.at(2) != u' ' || s.at(6) != u' ' || s.at(11) != u' ' || s.at(14) != u':'
        || s.at(17) != u':')
        return QDateTime();
    int month = 0;
    for (int m = 0; m < 12; ++m)
        if (s.mid(3, 3).compare(QLatin1String(monthNames[m]), Qt::CaseInsensitive) == 0)
            month = m + 1;
    bool okDay, okYear, okH, okM, okS;
    const int day = s.mid(0, 2).toInt(&okDay);
    const int year = s.mid(7, 4).toInt(&okYear);
    const int hour = s.mid(12, 2).toInt(&okH);
    const int minute = s.mid(15, 2).toInt(&okM);
    const int second = s.mid(18, 2).toInt(&okS);
    if (!month || !okDay || !okYear || !okH || !okM || !okS)
        return QDateTime();
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

QDateTime UTCParseString(const QString &utcString)
{
    const QDateTime parsed = parseHttpDate(utcString);
    return parsed.isValid() ? parsed : QDateTime::currentDateTimeUtc();
}

} // namespace tallyhost::httputil
