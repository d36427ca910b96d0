#include "platform/pdf/fontprogram.h"

#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <algorithm>
#include <cmath>

namespace tallyhost::pdf {

namespace {

quint16 u16(const QByteArray &t, qsizetype at)
{
    if (at + 2 > t.size())
        return 0;
    return quint16((uchar(t[at]) << 8) | uchar(t[at + 1]));
}

qint16 s16(const QByteArray &t, qsizetype at)
{
    return qint16(u16(t, at));
}

quint32 u32(const QByteArray &t, qsizetype at)
{
    return (quint32(u16(t, at)) << 16) | u16(t, at + 2);
}

void put16(QByteArray &t, qsizetype at, quint16 v)
{
    t[at] = char(v >> 8);
    t[at + 1] = char(v);
}

void put32(QByteArray &t, qsizetype at, quint32 v)
{
    put16(t, at, quint16(v >> 16));
    put16(t, at + 2, quint16(v));
}

void append32(QByteArray &t, quint32 v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    t.append(b, 4);
}

quint32 checksum(const QByteArray &t)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < t.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < t.size() ? uchar(t[i + k]) : 0);
        sum += word;
    }
    return sum;
}

QByteArray nameFromTable(const QByteArray &name, int id)
{
    const int count = u16(name, 2);
    const int strings = u16(name, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype r = 6 + qsizetype(i) * 12;
        const int platform = u16(name, r), nameId = u16(name, r + 6), length = u16(name, r + 8), offset = u16(name, r + 10);
        if (nameId != id || strings + offset + length > name.size())
            continue;
        const QByteArray bytes = name.mid(strings + offset, length);
        QByteArray out;
        if (platform == 3 || platform == 0) {
            for (qsizetype k = 1; k < bytes.size(); k += 2)
                out.append(bytes[k]);
        } else if (platform == 1) {
            out = bytes;
        }
        if (!out.isEmpty())
            return out;
    }
    return {};
}

// A name as a PDF name token allows it: printable ASCII without delimiters.
QByteArray cleanName(const QByteArray &name)
{
    QByteArray out;
    for (const char c : name)
        if (c > 0x20 && c < 0x7f && !QByteArrayView("()<>[]{}/%#").contains(c))
            out.append(c);
    return out.isEmpty() ? QByteArray("Font") : out;
}

} // namespace

std::shared_ptr<const FontProgram> FontProgram::of(const QRawFont &raw)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const FontProgram>> cache;
    const QString key = raw.familyName() + QLatin1Char('|') + raw.styleName() + QLatin1Char('|')
        + QString::number(raw.weight()) + QLatin1Char('|') + QString::number(int(raw.style()));
    QMutexLocker lock(&mutex);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    std::shared_ptr<FontProgram> program(new FontProgram);
    if (!program->read(raw))
        program.reset();
    cache.insert(key, program);
    return program;
}

bool FontProgram::read(const QRawFont &raw)
{
    m_glyf = raw.fontTable("glyf");
    QByteArray loca = raw.fontTable("loca");
    m_head = raw.fontTable("head");
    m_hhea = raw.fontTable("hhea");
    m_maxp = raw.fontTable("maxp");
    m_hmtx = raw.fontTable("hmtx");
    if (m_glyf.isEmpty() || loca.isEmpty() || m_head.size() < 54 || m_hhea.size() < 36 || m_maxp.size() < 6 || m_hmtx.isEmpty())
        return false;
    m_cvt = raw.fontTable("cvt ");
    m_fpgm = raw.fontTable("fpgm");
    m_prep = raw.fontTable("prep");

    m_glyphCount = u16(m_maxp, 4);
    m_unitsPerEm = qMax<int>(16, u16(m_head, 18));
    const bool longOffsets = s16(m_head, 50) == 1;
    m_glyfOffsets.resize(size_t(m_glyphCount) + 1);
    for (int g = 0; g <= m_glyphCount; ++g) {
        const quint32 offset = longOffsets ? u32(loca, qsizetype(g) * 4) : quint32(u16(loca, qsizetype(g) * 2)) * 2;
        m_glyfOffsets[size_t(g)] = std::min<quint32>(offset, quint32(m_glyf.size()));
    }
    for (int g = 1; g <= m_glyphCount; ++g)
        m_glyfOffsets[size_t(g)] = std::max(m_glyfOffsets[size_t(g)], m_glyfOffsets[size_t(g) - 1]);

    const int metrics = qMax(1, int(u16(m_hhea, 34)));
    m_widths.resize(size_t(m_glyphCount));
    const double scale = 1000.0 / m_unitsPerEm;
    for (int g = 0; g < m_glyphCount; ++g) {
        const int advance = u16(m_hmtx, qsizetype(qMin(g, metrics - 1)) * 4);
        // Two places, as /W writes them: the text's adjustments are reckoned from these same values.
        m_widths[size_t(g)] = std::round(advance * scale * 100) / 100;
    }

    const QByteArray name = raw.fontTable("name");
    postScriptName = cleanName(nameFromTable(name, 6));
    if (postScriptName == "Font")
        postScriptName = cleanName((raw.familyName() + raw.styleName()).toLatin1());
    boundingBox = QRectF(QPointF(s16(m_head, 36) * scale, s16(m_head, 38) * scale),
                         QPointF(s16(m_head, 40) * scale, s16(m_head, 42) * scale));
    ascent = s16(m_hhea, 4) * scale;
    descent = s16(m_hhea, 6) * scale;
    const QByteArray os2 = raw.fontTable("OS/2");
    capHeight = os2.size() >= 90 && u16(os2, 0) >= 2 ? s16(os2, 88) * scale : ascent;
    if (os2.size() >= 32) {
        const int familyClass = u16(os2, 30) >> 8;
        serif = familyClass >= 1 && familyClass <= 7;
    }
    const QByteArray post = raw.fontTable("post");
    if (post.size() >= 16) {
        italicAngle = qint32(u32(post, 4)) / 65536.0;
        fixedPitch = u32(post, 12) != 0;
    }
    italic = (u16(m_head, 44) & 2) != 0 || italicAngle != 0;
    return m_glyphCount > 0;
}

double FontProgram::width(quint32 glyph) const
{
    return glyph < m_widths.size() ? m_widths[glyph] : 0;
}

QByteArray FontProgram::subset(const std::vector<bool> &usedGlyphs) const
{
    std::vector<bool> keep(size_t(m_glyphCount), false);
    std::vector<quint32> pending{0};
    for (size_t g = 0; g < usedGlyphs.size() && g < keep.size(); ++g)
        if (usedGlyphs[g])
            pending.push_back(quint32(g));
    // A composite glyph draws other glyphs: those are kept too, and theirs in turn.
    while (!pending.empty()) {
        const quint32 g = pending.back();
        pending.pop_back();
        if (g >= keep.size() || keep[g])
            continue;
        keep[g] = true;
        const qsizetype start = m_glyfOffsets[g], end = m_glyfOffsets[g + 1];
        if (end - start < 10 || s16(m_glyf, start) >= 0)
            continue;
        qsizetype at = start + 10;
        while (at + 4 <= end) {
            const quint16 flags = u16(m_glyf, at);
            pending.push_back(u16(m_glyf, at + 2));
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008)
                at += 2;
            else if (flags & 0x0040)
                at += 4;
            else if (flags & 0x0080)
                at += 8;
            if (!(flags & 0x0020))
                break;
        }
    }

    QByteArray glyf, loca;
    loca.reserve((qsizetype(m_glyphCount) + 1) * 4);
    for (int g = 0; g < m_glyphCount; ++g) {
        append32(loca, quint32(glyf.size()));
        if (!keep[size_t(g)])
            continue;
        const quint32 start = m_glyfOffsets[size_t(g)], end = m_glyfOffsets[size_t(g) + 1];
        glyf.append(m_glyf.constData() + start, end - start);
        while (glyf.size() % 4)
            glyf.append('\0');
    }
    append32(loca, quint32(glyf.size()));

    QByteArray head = m_head;
    put32(head, 8, 0);  // the whole file's checksum adjustment, set below
    put16(head, 50, 1); // long offsets in loca

    struct Table {
        const char *tag;
        const QByteArray *data;
    };
    std::vector<Table> tables;
    // In the order of their tags, as the directory wants them.
    if (!m_cvt.isEmpty())
        tables.push_back({"cvt ", &m_cvt});
    if (!m_fpgm.isEmpty())
        tables.push_back({"fpgm", &m_fpgm});
    tables.push_back({"glyf", &glyf});
    tables.push_back({"head", &head});
    tables.push_back({"hhea", &m_hhea});
    tables.push_back({"hmtx", &m_hmtx});
    tables.push_back({"loca", &loca});
    tables.push_back({"maxp", &m_maxp});
    if (!m_prep.isEmpty())
        tables.push_back({"prep", &m_prep});

    const quint16 count = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    append32(out, 0x00010000);
    out.append(char(count >> 8)).append(char(count));
    out.append(char((power * 16) >> 8)).append(char(power * 16));
    out.append(char(log2 >> 8)).append(char(log2));
    const quint16 rangeShift = quint16(count * 16 - power * 16);
    out.append(char(rangeShift >> 8)).append(char(rangeShift));
    quint32 offset = quint32(12 + 16 * tables.size());
    qsizetype headAt = 0;
    for (const Table &t : tables) {
        out.append(t.tag, 4);
        append32(out, checksum(*t.data));
        append32(out, offset);
        append32(out, quint32(t.data->size()));
        if (qstrcmp(t.tag, "head") == 0)
            headAt = offset;
        offset += quint32((t.data->size() + 3) & ~3);
    }
    for (const Table &t : tables) {
        out.append(*t.data);
        while (out.size() % 4)
            out.append('\0');
    }
    put32(out, headAt + 8, 0xB1B0AFBAu - checksum(out));
    return out;
}

} // namespace tallyhost::pdf
