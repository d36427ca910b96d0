#include "core/requestparser.h"

#include "core/httputil.h"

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

// The bytes of a line from start to its LF (or to the end of what arrived), without a final CR.
QByteArray lineFrom(const QByteArray &buffer, qsizetype start)
{
    qsizetype end = buffer.indexOf('\n', start);
    if (end < 0)
        end = buffer.size();
    if (end > start && buffer.at(end - 1) == '\r')
        --end;
    return buffer.mid(start, end - start);
}

} // namespace

RequestLine RequestLine::parse(const QString &line)
{
    RequestLine r;
    const qsizetype first = line.indexOf(QLatin1Char(' '));
    const qsizetype second = first < 0 ? -1 : line.indexOf(QLatin1Char(' '), first + 1);
    if (second < 0)
        return r;
    r.method = line.left(first).toUpper();
    r.target = line.mid(first + 1, second - first - 1);
    r.version = line.mid(second + 1).toUpper();
    const QString &v = r.version;
    r.valid = v.size() == 8 && v.startsWith(QLatin1String("HTTP/")) && asciiDigit(v.at(5)) && v.at(6) == u'.'
              && asciiDigit(v.at(7));
    return r;
}

void RequestParser::append(const QByteArray &bytes)
{
    m_buffer.append(bytes);
}

void RequestParser::clear()
{
    m_buffer.clear();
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

RequestParser::Step RequestParser::fail(const QString &text)
{
    m_state = State::Failed;
    m_fault = text;
    return Step::Malformed;
}

RequestParser::Step RequestParser::next()
{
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
        if (m_buffer.size() < m_expectedBody)
            return Step::NeedMore;
        m_request.body = m_buffer.left(m_expectedBody);
        m_buffer.remove(0, m_expectedBody);
        m_state = State::RequestLine;
        m_scanned = 0;
        return Step::Request;
    }
    return Step::Malformed;
}

// Step::Request here means the request line has been taken and the headers come next.
RequestParser::Step RequestParser::takeRequestLine()
{
    qsizetype blank = 0; // empty lines before a request are skipped, all at once
    for (;;) {
        if (blank < m_buffer.size() && m_buffer.at(blank) == '\n')
            blank += 1;
        else if (blank + 1 < m_buffer.size() && m_buffer.at(blank) == '\r' && m_buffer.at(blank + 1) == '\n')
            blank += 2;
        else
            break;
    }
    if (blank) {
        m_buffer.remove(0, blank);
        m_scanned = std::max<qsizetype>(0, m_scanned - blank);
    }
    const qsizetype end = lineEnd(std::max<qsizetype>(0, m_scanned - 1));
    if (end == BareCR)
        return fail(QStringLiteral("Bad Request Line: ") + httputil::decodeText(lineFrom(m_buffer, 0)));
    const qsizetype length = end - (end > 0 && m_buffer.at(end - 1) == '\r' ? 1 : 0);
    if (end < 0 ? m_buffer.size() > MaxHeaderSection : length > MaxHeaderSection)
        return fail(BadLength + QStringLiteral("(request line over 65536 bytes)"));
    if (end < 0) {
        m_scanned = m_buffer.size(); // a request sent a byte at a time is not searched again
        return Step::NeedMore;
    }
    m_request.requestLine = m_buffer.left(length);
    m_buffer.remove(0, end + 1);
    m_scanned = 0;
    m_lineStart = 0;
    m_state = State::Headers;
    return Step::Request;
}

// Step::Request here means the header section has been taken and the body comes next.
RequestParser::Step RequestParser::takeHeaders()
{
    const qsizetype room = MaxHeaderSection - m_request.requestLine.size();
    for (;;) {
        const qsizetype end = lineEnd(std::max(m_lineStart, m_scanned - 1));
        if (end == BareCR)
            return fail(QStringLiteral("Bad header line: ")
                        + httputil::decodeText(lineFrom(m_buffer, m_lineStart)).left(QuotedLine));
        if (end < 0) {
            if (m_buffer.size() > room + 4)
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
        qsizetype sectionLength = m_lineStart;
        if (sectionLength > 0)
            sectionLength -= (sectionLength >= 2 && m_buffer.at(sectionLength - 2) == '\r') ? 2 : 1;
        if (sectionLength > room)
            return fail(BadLength + QStringLiteral("(header section over 65536 bytes)"));
        const QByteArray section = m_buffer.left(m_lineStart);
        m_buffer.remove(0, end + 1);
        m_scanned = 0;
        m_lineStart = 0;
        if (!parseHeaders(section))
            return Step::Malformed;
        m_state = State::Body;
        return Step::Request;
    }
}

// Each line splits at its first ":" into name and value; blanks and tabs around the ":" go.
bool RequestParser::parseHeaders(const QByteArray &section)
{
    auto refuse = [this](const QString &text) {
        fail(text);
        return false;
    };
    RequestHeaders &headers = m_request.headers;
    headers.clear();
    m_expectedBody = 0;
    const QString text = httputil::decodeText(section);
    const QString lengthKey = QStringLiteral("CONTENT-LENGTH");
    const QString hostKey = QStringLiteral("HOST");
    QStringList lengths; // every Content-Length value, as sent
    bool lengthsDiffer = false;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).mid(start, end - start);
        start = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A folded line would be read as a header whose name starts with a blank: " Host" is no Host.
        if (line.startsWith(u' ') || line.startsWith(u'\t'))
            return refuse(QStringLiteral("Bad header line: ") + line.left(QuotedLine).toString());
        RequestHeader header;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        QStringView name = colon < 0 ? line : line.left(colon);
        while (!name.isEmpty() && (name.back() == u' ' || name.back() == u'\t'))
            name.chop(1);
        header.name = name.toString();
        if (colon < 0) {
            header.hasValue = false;
        } else {
            QStringView value = line.mid(colon + 1);
            while (!value.isEmpty() && (value.front() == u' ' || value.front() == u'\t'))
                value = value.mid(1);
            header.value = value.toString();
        }
        const QString key = header.name.toUpper();
        // Two Host headers would leave it to the last one which host was meant.
        if (key == hostKey && headers.contains(hostKey))
            return refuse(QStringLiteral("Bad header line: ") + line.left(QuotedLine).toString());
        if (key == lengthKey) {
            const auto earlier = headers.constFind(lengthKey);
            if (earlier != headers.constEnd()
                && (earlier->hasValue != header.hasValue || earlier->value.trimmed() != header.value.trimmed()))
                lengthsDiffer = true;
            lengths.append(header.value);
        }
        headers.insert(key, std::move(header));
    }
    // Two lengths that disagree would let the body end where one reader does not expect it.
    if (lengthsDiffer)
        return refuse(BadLength + lengths.join(QStringLiteral(", ")));
    const auto length = headers.constFind(lengthKey);
    if (length != headers.constEnd() && length->hasValue && !validContentLength(length->value, &m_expectedBody))
        return refuse(BadLength + length->value);
    return true;
}

} // namespace tallyhost
