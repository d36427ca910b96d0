#include "core/requestparser.h"

#include "core/httputil.h"

#include <QStringList>
#include <QStringView>

#include <algorithm>

namespace tallyhost {

namespace {

constexpr qsizetype MaxHeaderSection = 64 * 1024;
constexpr qint64 MaxBody = 8 * 1024 * 1024;
constexpr qsizetype NoLineEnd = -1;
constexpr qsizetype BareCR = -2;
// A refused header line is quoted in the log no longer than this: it can be 64 KiB long.
constexpr qsizetype QuotedLine = 200;

const QString BadLength = QStringLiteral("Bad Content-Length header value: ");

bool asciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool blank(char c) { return c == ' ' || c == '\t'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool ascii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

bool validContentLength(const QString &text, qint64 *length)
{
    const QString value = text.trimmed();
    if (value.isEmpty() || value.size() > 12)
        return false;
    for (QChar c : value)
        if (!asciiDigit(c))
            return false;
    *length = value.toLongLong();
    return *length <= MaxBody;
}

bool versionValid(QStringView v)
{
    return v.size() == 8 && v.startsWith(QLatin1String("HTTP/")) && asciiDigit(v.at(5)) && v.at(6) == u'.'
           && asciiDigit(v.at(7));
}

// The words requests carry nearly always, as shared texts: no text is made for them per request.
QString commonWord(QByteArrayView upperWord)
{
    static const QString words[] = {QStringLiteral("GET"), QStringLiteral("HEAD"), QStringLiteral("POST"),
                                    QStringLiteral("HTTP/1.1"), QStringLiteral("HTTP/1.0")};
    for (const QString &w : words)
        if (w.size() == upperWord.size() && QLatin1StringView(upperWord) == w)
            return w;
    return QString::fromLatin1(upperWord);
}

} // namespace

// ---------------------------------------------------------------------------------------------------

QString RequestHeaders::text(qsizetype start, qsizetype length) const
{
    const QByteArrayView bytes = QByteArrayView(m_bytes).sliced(start, length);
    switch (m_encoding) {
    case Encoding::Ascii: return QString::fromLatin1(bytes);
    case Encoding::Utf8: return QString::fromUtf8(bytes);
    case Encoding::Windows1252: break;
    }
    return httputil::fromWindows1252(bytes);
}

bool RequestHeaders::nameIs(const Field &field, QLatin1StringView upperName) const
{
    if (field.asciiName) {
        if (field.nameLength != upperName.size())
            return false;
        const char *p = m_bytes.constData() + field.nameStart;
        for (qsizetype i = 0; i < field.nameLength; ++i)
            if (upper(p[i]) != upperName.at(i).toLatin1())
                return false;
        return true;
    }
    // Upper-cased as text, as a name has always been compared: some letters outside ASCII upper-case to
    // ASCII ones.
    return text(field.nameStart, field.nameLength).toUpper() == upperName;
}

qsizetype RequestHeaders::find(QLatin1StringView upperName) const
{
    for (qsizetype i = m_fields.size() - 1; i >= 0; --i)
        if (nameIs(m_fields[i], upperName))
            return i;
    return -1;
}

qsizetype RequestHeaders::count(QLatin1StringView upperName) const
{
    qsizetype n = 0;
    for (const Field &field : m_fields)
        if (nameIs(field, upperName))
            ++n;
    return n;
}

QString RequestHeaders::value(QLatin1StringView upperName) const
{
    const qsizetype i = find(upperName);
    if (i < 0 || !m_fields[i].hasValue)
        return QString();
    return text(m_fields[i].valueStart, m_fields[i].valueLength);
}

QByteArrayView RequestHeaders::rawValue(QLatin1StringView upperName, bool *found) const
{
    const qsizetype i = find(upperName);
    if (found)
        *found = i >= 0;
    if (i < 0 || !m_fields[i].hasValue)
        return QByteArrayView();
    return QByteArrayView(m_bytes).sliced(m_fields[i].valueStart, m_fields[i].valueLength);
}

RequestHeaders &RequestHeaders::operator=(RequestHeaders &&other) noexcept
{
    if (this == &other)
        return *this;
    m_bytes = std::move(other.m_bytes);
    m_fields.clear();
    m_fields.squeeze();
    m_fields = std::move(other.m_fields);
    m_encoding = other.m_encoding;
    return *this;
}

void RequestHeaders::clear()
{
    m_bytes = QByteArray();
    m_fields.clear();
    m_encoding = Encoding::Ascii;
}

// ---------------------------------------------------------------------------------------------------

RequestLine RequestLine::parse(const QString &line)
{
    RequestLine r;
    const qsizetype first = line.indexOf(QLatin1Char(' '));
    const qsizetype second = first < 0 ? -1 : line.indexOf(QLatin1Char(' '), first + 1);
    if (second < 0)
        return r;
    r.method = line.left(first).toUpper();
    r.target = line.sliced(first + 1, second - first - 1);
    r.version = line.mid(second + 1).toUpper();
    r.valid = versionValid(r.version);
    return r;
}

RequestLine RequestLine::parse(QByteArrayView line)
{
    if (!ascii(line))
        return parse(httputil::decodeText(line.toByteArray()));
    RequestLine r;
    const qsizetype first = line.indexOf(' ');
    const qsizetype second = first < 0 ? -1 : line.indexOf(' ', first + 1);
    if (second < 0)
        return r;
    char upperWord[16];
    const auto word = [&](QByteArrayView w) {
        if (w.size() > qsizetype(sizeof upperWord))
            return QString::fromLatin1(w).toUpper();
        for (qsizetype i = 0; i < w.size(); ++i)
            upperWord[i] = upper(w[i]);
        return commonWord(QByteArrayView(upperWord, w.size()));
    };
    r.method = word(line.first(first));
    r.target = QString::fromLatin1(line.sliced(first + 1, second - first - 1));
    r.version = word(line.sliced(second + 1));
    r.valid = versionValid(r.version);
    return r;
}

// ---------------------------------------------------------------------------------------------------

void RequestParser::compact()
{
    if (m_handedOut) { // the request answered last shares the buffer no more
        m_request = ParsedRequest();
        m_handedOut = false;
    }
    if (m_begin == 0)
        return;
    if (m_begin == m_buffer.size())
        m_buffer.resize(0); // keeps its room
    else
        m_buffer.remove(0, m_begin);
    m_start -= m_begin;
    m_scanned = std::max<qsizetype>(0, m_scanned - m_begin);
    m_lineStart = std::max<qsizetype>(0, m_lineStart - m_begin);
    if (m_state == State::Headers)
        m_request.lineStart -= m_begin;
    m_begin = 0;
}

void RequestParser::append(const QByteArray &bytes)
{
    input().append(bytes);
}

QByteArray &RequestParser::input()
{
    compact();
    return m_buffer;
}

void RequestParser::clear()
{
    m_buffer.clear();
    m_begin = 0;
    m_start = 0;
    m_handedOut = false;
    m_state = State::RequestLine;
    m_scanned = 0;
    m_lineStart = 0;
    m_expectedBody = 0;
    m_request = ParsedRequest();
    m_fault.clear();
}

// The index of the LF that ends the line being read, searching from `from`; NoLineEnd when it has not
// arrived, BareCR when a CR stands before anything but LF. A CR at the very end is judged when the next
// byte comes, which is why callers search again from one byte before where they stopped.
qsizetype RequestParser::lineEnd(qsizetype from) const
{
    const char *p = m_buffer.constData();
    const qsizetype n = m_buffer.size();
    for (qsizetype i = from; i < n; ++i) {
        if (p[i] == '\n')
            return i;
        if (p[i] == '\r' && i + 1 < n && p[i + 1] != '\n')
            return BareCR;
    }
    return NoLineEnd;
}

// The bytes of a line from start to its LF (or to the end of what arrived), without a final CR.
QByteArray RequestParser::lineFrom(qsizetype start) const
{
    qsizetype end = m_buffer.indexOf('\n', start);
    if (end < 0)
        end = m_buffer.size();
    if (end > start && m_buffer.at(end - 1) == '\r')
        --end;
    return m_buffer.mid(start, end - start);
}

RequestParser::Step RequestParser::fail(const QString &text)
{
    m_state = State::Failed;
    m_fault = text;
    return Step::Malformed;
}

RequestParser::Step RequestParser::next()
{
    if (m_state != State::Failed)
        compact();
    if (m_state == State::RequestLine) {
        const Step step = takeRequestLine();
        if (step != Step::Request)
            return step;
    }
    if (m_state == State::Headers) {
        const Step step = takeHeaders();
        if (step != Step::Request)
            return step;
    }
    if (m_state == State::Body) {
        if (m_buffer.size() - m_start < m_expectedBody)
            return Step::NeedMore;
        m_request.bodyStart = m_start;
        m_request.bodyLength = m_expectedBody;
        m_request.bytes = m_buffer;
        m_start += m_expectedBody;
        m_begin = m_start;
        m_handedOut = true;
        m_state = State::RequestLine;
        m_scanned = m_start;
        return Step::Request;
    }
    return Step::Malformed;
}

// Step::Request here means the request line has been taken and the headers come next.
RequestParser::Step RequestParser::takeRequestLine()
{
    // Empty lines before a request are skipped, all at once.
    const qsizetype size = m_buffer.size();
    for (;;) {
        if (m_start < size && m_buffer.at(m_start) == '\n')
            m_start += 1;
        else if (m_start + 1 < size && m_buffer.at(m_start) == '\r' && m_buffer.at(m_start + 1) == '\n')
            m_start += 2;
        else
            break;
    }
    m_scanned = std::max(m_scanned, m_start);
    const qsizetype end = lineEnd(std::max(m_start, m_scanned - 1));
    if (end == BareCR)
        return fail(QStringLiteral("Bad Request Line: ") + httputil::decodeText(lineFrom(m_start)));
    const qsizetype length = end - m_start - (end > m_start && m_buffer.at(end - 1) == '\r' ? 1 : 0);
    if (end < 0 ? size - m_start > MaxHeaderSection : length > MaxHeaderSection)
        return fail(BadLength + QStringLiteral("(request line over 65536 bytes)"));
    if (end < 0) {
        m_scanned = size; // a request sent a byte at a time is not searched again
        return Step::NeedMore;
    }
    m_request = ParsedRequest();
    m_request.lineStart = m_start;
    m_request.lineLength = length;
    m_start = end + 1;
    m_scanned = m_start;
    m_lineStart = m_start;
    m_state = State::Headers;
    return Step::Request;
}

// Step::Request here means the header section has been taken and the body comes next.
RequestParser::Step RequestParser::takeHeaders()
{
    const qsizetype room = MaxHeaderSection - m_request.lineLength;
    for (;;) {
        const qsizetype end = lineEnd(std::max(m_lineStart, m_scanned - 1));
        if (end == BareCR)
            return fail(QStringLiteral("Bad header line: ") + httputil::decodeText(lineFrom(m_lineStart)).left(QuotedLine));
        if (end < 0) {
            if (m_buffer.size() - m_start > room + 4)
                return fail(BadLength + QStringLiteral("(header section over 65536 bytes)"));
            m_scanned = m_buffer.size();
            return Step::NeedMore;
        }
        const bool crBefore = end > m_lineStart && m_buffer.at(end - 1) == '\r';
        if (end - m_lineStart - (crBefore ? 1 : 0) > 0) {
            m_lineStart = end + 1;
            m_scanned = m_lineStart;
            continue;
        }
        // The empty line: the header lines before it are the section.
        qsizetype sectionLength = m_lineStart - m_start;
        if (sectionLength > 0)
            sectionLength -= (sectionLength >= 2 && m_buffer.at(m_lineStart - 2) == '\r') ? 2 : 1;
        if (sectionLength > room)
            return fail(BadLength + QStringLiteral("(header section over 65536 bytes)"));
        const qsizetype sectionStart = m_start;
        const qsizetype sectionEnd = m_lineStart;
        m_start = end + 1;
        m_scanned = m_start;
        m_lineStart = m_start;
        if (!parseHeaders(sectionStart, sectionEnd))
            return Step::Malformed;
        m_state = State::Body;
        return Step::Request;
    }
}

// Each line splits at its first ":" into name and value; blanks and tabs around the ":" go.
bool RequestParser::parseHeaders(qsizetype start, qsizetype end)
{
    RequestHeaders &headers = m_request.headers;
    headers.clear();
    headers.m_bytes = m_buffer;
    m_request.bytes = m_buffer;
    m_expectedBody = 0;
    const QByteArrayView section = QByteArrayView(m_buffer).sliced(start, end - start);
    if (ascii(section))
        headers.m_encoding = RequestHeaders::Encoding::Ascii;
    else if (httputil::isValidUtf8(section))
        headers.m_encoding = RequestHeaders::Encoding::Utf8;
    else
        headers.m_encoding = RequestHeaders::Encoding::Windows1252;
    auto refuse = [this](const QString &text) {
        fail(text);
        return false;
    };
    const QLatin1StringView lengthKey("CONTENT-LENGTH");
    const QLatin1StringView hostKey("HOST");
    QStringList lengths; // every Content-Length value, as sent
    bool lengthsDiffer = false;
    qsizetype lastLength = -1;
    bool hostSeen = false;
    const char *p = m_buffer.constData();
    qsizetype at = start;
    while (at < end) {
        qsizetype lineEnd = m_buffer.indexOf('\n', at);
        if (lineEnd < 0 || lineEnd > end)
            lineEnd = end;
        const qsizetype lineStart = at;
        at = lineEnd + 1;
        qsizetype stop = lineEnd;
        if (stop > lineStart && p[stop - 1] == '\r')
            --stop;
        const auto quotedLine = [&] { return headers.text(lineStart, stop - lineStart).left(QuotedLine); };
        // A folded line would be read as a header whose name starts with a blank: " Host" is no Host.
        if (blank(p[lineStart]))
            return refuse(QStringLiteral("Bad header line: ") + quotedLine());
        RequestHeaders::Field field{};
        qsizetype colon = lineStart;
        while (colon < stop && p[colon] != ':')
            ++colon;
        qsizetype nameEnd = colon;
        while (nameEnd > lineStart && blank(p[nameEnd - 1]))
            --nameEnd;
        field.nameStart = lineStart;
        field.nameLength = nameEnd - lineStart;
        field.asciiName = ascii(QByteArrayView(p + lineStart, field.nameLength));
        field.hasValue = colon < stop;
        if (field.hasValue) {
            qsizetype value = colon + 1;
            while (value < stop && blank(p[value]))
                ++value;
            field.valueStart = value;
            field.valueLength = stop - value;
        } else {
            field.valueStart = stop;
            field.valueLength = 0;
        }
        // Two Host headers would leave it to the last one which host was meant.
        if (headers.nameIs(field, hostKey)) {
            if (hostSeen)
                return refuse(QStringLiteral("Bad header line: ") + quotedLine());
            hostSeen = true;
        }
        if (headers.nameIs(field, lengthKey)) {
            const QString value = field.hasValue ? headers.text(field.valueStart, field.valueLength) : QString();
            if (lastLength >= 0) {
                const RequestHeaders::Field &earlier = headers.m_fields[lastLength];
                const QString earlierValue =
                    earlier.hasValue ? headers.text(earlier.valueStart, earlier.valueLength) : QString();
                if (earlier.hasValue != field.hasValue || earlierValue.trimmed() != value.trimmed())
                    lengthsDiffer = true;
            }
            lengths.append(value);
            lastLength = headers.m_fields.size();
        }
        headers.m_fields.append(field);
    }
    // Two lengths that disagree would let the body end where one reader does not expect it.
    if (lengthsDiffer)
        return refuse(BadLength + lengths.join(QStringLiteral(", ")));
    if (lastLength >= 0 && headers.m_fields[lastLength].hasValue) {
        const QString value = lengths.constLast();
        if (!validContentLength(value, &m_expectedBody))
            return refuse(BadLength + value);
    }
    return true;
}

} // namespace tallyhost
