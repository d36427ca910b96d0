#include "platform/pdf/fontembedder.h"

#include "platform/pdf/document.h"
#include "platform/pdf/fontprogram.h"

#include <QMutex>
#include <list>

namespace tallyhost::pdf {

namespace {

void appendHex(QByteArray &out, quint32 value, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.append(hex[(value >> shift) & 15]);
}

void appendUtf16(QByteArray &out, char32_t c)
{
    if (c > 0xffff) {
        c -= 0x10000;
        appendHex(out, 0xd800 + (c >> 10), 4);
        appendHex(out, 0xdc00 + (c & 0x3ff), 4);
    } else {
        appendHex(out, c, 4);
    }
}

// Six capitals that name the subset, the same for the same glyphs.
QByteArray subsetTag(const std::vector<bool> &used)
{
    quint32 hash = 2166136261u;
    for (size_t g = 0; g < used.size(); ++g)
        if (used[g])
            hash = (hash ^ quint32(g)) * 16777619u;
    QByteArray tag;
    for (int i = 0; i < 6; ++i) {
        tag.append(char('A' + hash % 26));
        hash /= 26;
    }
    return tag;
}

// The font file of a subset, deflated, for the last few glyph sets: a document printed again (the
// next bill, the next label) uses the same glyphs, and making the subset is most of a short
// document's time.
QByteArray packedSubset(const FontProgram &program, const std::vector<bool> &used, qsizetype *length)
{
    struct Entry {
        const FontProgram *program;
        std::vector<bool> used;
        QByteArray packed;
        qsizetype length;
    };
    static QMutex mutex;
    static std::list<Entry> recent;
    {
        QMutexLocker lock(&mutex);
        for (auto it = recent.begin(); it != recent.end(); ++it) {
            if (it->program == &program && it->used == used) {
                recent.splice(recent.begin(), recent, it);
                *length = it->length;
                return it->packed;
            }
        }
    }
    const QByteArray file = program.subset(used);
    if (file.isEmpty())
        return {};
    Entry entry{&program, used, deflate(file), file.size()};
    *length = entry.length;
    QMutexLocker lock(&mutex);
    recent.push_front(entry);
    if (recent.size() > 16)
        recent.pop_back();
    return entry.packed;
}

} // namespace

EmbeddedFont::EmbeddedFont(std::shared_ptr<const FontProgram> program, QByteArray resource, int objectNumber)
    : m_program(std::move(program)), m_resource(std::move(resource)), m_object(objectNumber),
      m_used(size_t(m_program->glyphCount()), false), m_characters(size_t(m_program->glyphCount()), 0)
{
}

const GlyphWidths &EmbeddedFont::widths() const
{
    return *m_program;
}

bool EmbeddedFont::write(Document &doc) const
{
    const FontProgram &p = *m_program;
    qsizetype length = 0;
    const QByteArray packed = packedSubset(p, m_used, &length);
    if (packed.isEmpty())
        return false;
    const QByteArray name = subsetTag(m_used) + '+' + p.postScriptName;
    const int cidFont = doc.reserve(), descriptor = doc.reserve(), file = doc.reserve(), toUnicode = doc.reserve();

    QByteArray body;
    body.append("<</Type/Font/Subtype/Type0/BaseFont/").append(name).append("/Encoding/Identity-H/DescendantFonts[");
    appendInt(body, cidFont);
    body.append(" 0 R]/ToUnicode ");
    appendInt(body, toUnicode);
    body.append(" 0 R>>");
    doc.writeObject(m_object, body);

    body.clear();
    body.append("<</Type/Font/Subtype/CIDFontType2/BaseFont/").append(name);
    body.append("/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ");
    appendInt(body, descriptor);
    body.append(" 0 R/CIDToGIDMap/Identity/W[");
    // Runs of neighbouring glyphs share one array.
    const int count = p.glyphCount();
    for (int g = 0; g < count;) {
        if (!m_used[size_t(g)]) {
            ++g;
            continue;
        }
        appendInt(body, g);
        body.append('[');
        for (bool first = true; g < count && m_used[size_t(g)]; ++g, first = false) {
            if (!first)
                body.append(' ');
            appendNumber(body, p.width(quint32(g)));
        }
        body.append("]\n");
    }
    body.append("]>>");
    doc.writeObject(cidFont, body);

    int flags = p.serif ? 2 : 0;
    flags |= p.fixedPitch ? 1 : 0;
    flags |= p.italic ? 64 : 0;
    flags |= 32; // nonsymbolic: the glyphs are reached by glyph id, their characters are ordinary text
    body.clear();
    body.append("<</Type/FontDescriptor/FontName/").append(name).append("/Flags ");
    appendInt(body, flags);
    body.append("/FontBBox[");
    const QRectF box = p.boundingBox.normalized();
    for (double v : {box.left(), box.top(), box.right(), box.bottom()}) {
        appendNumber(body, v, 0);
        body.append(' ');
    }
    body.append("]/ItalicAngle ");
    appendNumber(body, p.italicAngle);
    body.append("/Ascent ");
    appendNumber(body, p.ascent, 0);
    body.append("/Descent ");
    appendNumber(body, p.descent, 0);
    body.append("/CapHeight ");
    appendNumber(body, p.capHeight, 0);
    body.append("/StemV 80/FontFile2 ");
    appendInt(body, file);
    body.append(" 0 R>>");
    doc.writeObject(descriptor, body);

    QByteArray entries("/Filter/FlateDecode/Length1 ");
    appendInt(entries, length);
    doc.writePreparedStream(file, entries, packed);

    QByteArray cmap("/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                    "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                    "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                    "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n");
    std::vector<int> mapped;
    for (int g = 0; g < count; ++g)
        if (m_used[size_t(g)] && (m_characters[size_t(g)] || !p.formLetters(quint32(g)).isEmpty()))
            mapped.push_back(g);
    // At most a hundred entries to a block.
    for (size_t at = 0; at < mapped.size(); at += 100) {
        const size_t end = std::min(mapped.size(), at + 100);
        appendInt(cmap, qint64(end - at));
        cmap.append(" beginbfchar\n");
        for (size_t i = at; i < end; ++i) {
            cmap.append('<');
            appendHex(cmap, quint32(mapped[i]), 4);
            cmap.append("><");
            if (const char32_t c = m_characters[size_t(mapped[i])])
                appendUtf16(cmap, c);
            else
                for (const QChar unit : p.formLetters(quint32(mapped[i])))
                    appendHex(cmap, unit.unicode(), 4);
            cmap.append(">\n");
        }
        cmap.append("endbfchar\n");
    }
    cmap.append("endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n");
    doc.writeStream(toUnicode, {}, cmap);
    return true;
}

FontEmbedder::~FontEmbedder() = default;

EmbeddedFont *FontEmbedder::font(const QRawFont &raw)
{
    for (qsizetype i = 0; i < m_raw.size(); ++i)
        if (m_raw.at(i) == raw)
            return m_rawFonts.at(i);
    const std::shared_ptr<const FontProgram> program = FontProgram::of(raw);
    EmbeddedFont *font = nullptr;
    if (program) {
        for (const auto &f : m_fonts)
            if (f->m_program == program)
                font = f.get();
        if (!font) {
            m_fonts.push_back(std::make_unique<EmbeddedFont>(program, "F" + QByteArray::number(m_fonts.size() + 1), m_doc.reserve()));
            font = m_fonts.back().get();
        }
    }
    m_raw << raw;
    m_rawFonts << font;
    return font;
}

bool FontEmbedder::write() const
{
    for (const auto &f : m_fonts)
        if (!f->write(m_doc))
            return false;
    return true;
}

void FontEmbedder::appendResources(QByteArray &dict) const
{
    for (const auto &f : m_fonts) {
        dict.append('/').append(f->m_resource).append(' ');
        appendInt(dict, f->m_object);
        dict.append(" 0 R");
    }
}

} // namespace tallyhost::pdf
