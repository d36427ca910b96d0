#include "platform/pdf/document.h"

#include <QCryptographicHash>
#include <QString>
#include <cmath>
#include <zlib.h>

namespace tallyhost::pdf {

Document::Document(QByteArray *out) : m_out(out)
{
    // The binary comment tells transfer programs the file is not text.
    m_out->append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int Document::reserve()
{
    m_offsets.push_back(-1);
    return int(m_offsets.size() - 1);
}

QByteArray &Document::beginObject(int number)
{
    m_offsets[size_t(number)] = m_out->size();
    appendInt(*m_out, number);
    m_out->append(" 0 obj\n");
    return *m_out;
}

void Document::endObject()
{
    m_out->append("\nendobj\n");
}

void Document::writeObject(int number, const QByteArray &body)
{
    beginObject(number).append(body);
    endObject();
}

void Document::writeStream(int number, const QByteArray &entries, const QByteArray &data, bool compress)
{
    if (compress)
        writePreparedStream(number, entries + "/Filter/FlateDecode", deflate(data));
    else
        writePreparedStream(number, entries, data);
}

void Document::writePreparedStream(int number, const QByteArray &entries, const QByteArray &bytes)
{
    QByteArray &out = beginObject(number);
    out.append("<<");
    out.append(entries);
    out.append("/Length ");
    appendInt(out, bytes.size());
    out.append(">>\nstream\n");
    out.append(bytes);
    out.append("\nendstream");
    endObject();
}

void Document::finish(int catalog, int info)
{
    const qint64 xref = m_out->size();
    QByteArray &out = *m_out;
    out.append("xref\n0 ");
    appendInt(out, qint64(m_offsets.size()));
    out.append("\n0000000000 65535 f \n");
    char entry[21];
    for (size_t i = 1; i < m_offsets.size(); ++i) {
        // A number taken but never written stays a free entry, so the table is still sound.
        if (m_offsets[i] < 0)
            qsnprintf(entry, sizeof entry, "%010d 00000 f \n", 0);
        else
            qsnprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(m_offsets[i]));
        out.append(entry, 20);
    }
    out.append("trailer\n<</Size ");
    appendInt(out, qint64(m_offsets.size()));
    out.append("/Root ");
    appendInt(out, catalog);
    out.append(" 0 R/Info ");
    appendInt(out, info);
    // The file's identifier, made from its own bytes: the same pages give the same file, and
    // readers that tell documents apart by it (print queues, archives) see different documents
    // as different.
    const QByteArray id = QCryptographicHash::hash(out, QCryptographicHash::Md5).toHex().toUpper();
    out.append(" 0 R/ID[<").append(id).append("><").append(id).append(">]>>\nstartxref\n");
    appendInt(out, xref);
    out.append("\n%%EOF\n");
}

QByteArray deflate(const QByteArray &data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
                  uLong(data.size()), 1)
        != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

void appendInt(QByteArray &out, qint64 value)
{
    char digits[24];
    char *end = digits + sizeof digits;
    char *p = end;
    const bool negative = value < 0;
    quint64 v = negative ? quint64(-value) : quint64(value);
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative)
        *--p = '-';
    out.append(p, end - p);
}

void appendNumber(QByteArray &out, double value, int decimals)
{
    static constexpr qint64 scales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const qint64 scale = scales[qBound(0, decimals, 6)];
    qint64 n = std::llround(value * double(scale));
    if (n < 0) {
        out.append('-');
        n = -n;
    }
    appendInt(out, n / scale);
    qint64 fraction = n % scale;
    if (fraction == 0)
        return;
    char digits[8];
    int count = 0;
    for (qint64 s = scale / 10; s > 0; s /= 10) {
        digits[count++] = char('0' + fraction / s);
        fraction %= s;
    }
    while (count > 0 && digits[count - 1] == '0')
        --count;
    out.append('.');
    out.append(digits, count);
}

QByteArray textString(const QString &text)
{
    bool plain = true;
    for (const QChar c : text)
        plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (plain) {
        QByteArray out("(");
        for (const QChar c : text) {
            if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('\\'))
                out.append('\\');
            out.append(char(c.unicode()));
        }
        return out.append(')');
    }
    QByteArray out("<FEFF");
    for (const QChar c : text)
        out.append(QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper());
    return out.append('>');
}

} // namespace tallyhost::pdf
