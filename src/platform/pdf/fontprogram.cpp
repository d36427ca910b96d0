#include "platform/pdf/fontprogram.h"

#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <cmath>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

namespace tallyhost::pdf {

namespace {

// The tables a viewer draws TrueType glyphs with; the subset keeps only these.
constexpr const char *kOutlineTables[] = {"glyf", "loca", "head", "hhea", "hmtx", "maxp", "cvt ", "fpgm", "prep"};
// Read for the font's description, left out of the subset.
constexpr const char *kDescriptionTables[] = {"OS/2", "post", "name"};

hb_tag_t tagOf(const char *name)
{
    return hb_tag_from_string(name, 4);
}

qint16 s16(const QByteArray &t, qsizetype at)
{
    return at + 2 <= t.size() ? qint16((uchar(t[at]) << 8) | uchar(t[at + 1])) : 0;
}

quint32 u32(const QByteArray &t, qsizetype at)
{
    return at + 4 <= t.size() ? (quint32(uchar(t[at])) << 24) | (quint32(uchar(t[at + 1])) << 16)
            | (quint32(uchar(t[at + 2])) << 8) | uchar(t[at + 3])
                              : 0;
}

hb_blob_t *blobOf(const QByteArray &bytes)
{
    return hb_blob_create(bytes.constData(), static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_DUPLICATE, nullptr,
                          nullptr);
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

QByteArray postScriptNameOf(hb_face_t *face)
{
    char name[128];
    unsigned length = sizeof name;
    if (hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length, name) == 0)
        return {};
    return QByteArray(name, qsizetype(qMin<unsigned>(length, sizeof name - 1)));
}

} // namespace

std::shared_ptr<const FontProgram> FontProgram::of(const QRawFont &raw)
{
    // A raw font without tables has no program to embed, and no name to keep it by either: Qt's
    // stand-in for characters no installed font has has an empty list of families, whose first
    // name Qt's familyName() reads all the same.
    if (!raw.isValid() || raw.fontTable("head").isEmpty())
        return nullptr;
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

FontProgram::~FontProgram()
{
    hb_face_destroy(m_face);
}

bool FontProgram::read(const QRawFont &raw)
{
    QHash<QByteArray, QByteArray> tables;
    for (const char *tag : kOutlineTables)
        tables.insert(tag, raw.fontTable(tag));
    const QByteArray &head = tables.value("head");
    if (tables.value("glyf").isEmpty() || tables.value("loca").isEmpty() || head.size() < 54
        || tables.value("hhea").size() < 36 || tables.value("maxp").size() < 6 || tables.value("hmtx").isEmpty())
        return false;
    for (const char *tag : kDescriptionTables)
        tables.insert(tag, raw.fontTable(tag));
    // Qt hands out a font's tables, not its file: HarfBuzz puts the tables that matter together
    // into a font of their own, which is what the subsets are made from.
    hb_face_t *builder = hb_face_builder_create();
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        hb_blob_t *blob = blobOf(it.value());
        hb_face_builder_add_table(builder, tagOf(it.key().constData()), blob);
        hb_blob_destroy(blob);
    }
    hb_blob_t *file = hb_face_reference_blob(builder);
    hb_face_destroy(builder);
    m_face = hb_face_create(file, 0);
    hb_blob_destroy(file);

    m_glyphCount = int(hb_face_get_glyph_count(m_face));
    const unsigned unitsPerEm = qMax(16u, hb_face_get_upem(m_face));
    if (m_glyphCount <= 0)
        return false;

    hb_font_t *font = hb_font_create(m_face); // scaled in font units
    const double scale = 1000.0 / unitsPerEm;
    m_widths.resize(size_t(m_glyphCount));
    for (int g = 0; g < m_glyphCount; ++g) {
        // Two places, as /W writes them: the text's adjustments are reckoned from these same values.
        m_widths[size_t(g)] = std::round(hb_font_get_glyph_h_advance(font, hb_codepoint_t(g)) * scale * 100) / 100;
    }
    hb_position_t position = 0;
    if (hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &position))
        ascent = position * scale;
    if (hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &position))
        descent = position * scale;
    capHeight = hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_CAP_HEIGHT, &position) && position > 0
        ? position * scale
        : ascent;
    italicAngle = hb_style_get_value(font, HB_STYLE_TAG_SLANT_ANGLE);
    italic = hb_style_get_value(font, HB_STYLE_TAG_ITALIC) > 0 || italicAngle != 0;
    hb_font_destroy(font);

    postScriptName = cleanName(postScriptNameOf(m_face));
    if (postScriptName == "Font")
        postScriptName = cleanName((raw.familyName() + raw.styleName()).toLatin1());
    // What HarfBuzz does not describe: the font's box, its pitch and its family class.
    boundingBox = QRectF(QPointF(s16(head, 36) * scale, s16(head, 38) * scale),
                         QPointF(s16(head, 40) * scale, s16(head, 42) * scale));
    const QByteArray &os2 = tables.value("OS/2");
    if (os2.size() >= 32) {
        const int familyClass = uchar(os2[30]);
        serif = familyClass >= 1 && familyClass <= 7;
    }
    fixedPitch = u32(tables.value("post"), 12) != 0;
    readFormLetters(raw);
    return true;
}

void FontProgram::readFormLetters(const QRawFont &raw)
{
    QString forms;
    for (char16_t c = 0xfb50; c <= 0xfdff; ++c)
        forms += QChar(c);
    for (char16_t c = 0xfe70; c <= 0xfefc; ++c)
        forms += QChar(c);
    const QList<quint32> glyphs = raw.glyphIndexesForString(forms);
    for (qsizetype i = 0; i < forms.size() && i < glyphs.size(); ++i) {
        const QChar form = forms.at(i);
        const quint32 glyph = glyphs.at(i);
        if (glyph == 0 || form.decompositionTag() == QChar::NoDecomposition || m_formLetters.contains(glyph))
            continue;
        // The forms of a mark alone come with a blank before the mark.
        const QString letters = form.decomposition().remove(QLatin1Char(' '));
        if (!letters.isEmpty())
            m_formLetters.insert(glyph, letters);
    }
}

double FontProgram::width(quint32 glyph) const
{
    return glyph < m_widths.size() ? m_widths[glyph] : 0;
}

QByteArray FontProgram::subset(const std::vector<bool> &used) const
{
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    if (!input)
        return {};
    // The pages name glyphs by their numbers, so every glyph keeps its own; glyph 0 keeps its
    // outline, as a missing character is drawn with it.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    hb_set_t *glyphs = hb_subset_input_glyph_set(input);
    hb_set_add(glyphs, 0);
    for (size_t g = 0; g < used.size(); ++g)
        if (used[g])
            hb_set_add(glyphs, hb_codepoint_t(g));
    hb_set_t *drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char *tag : kDescriptionTables)
        hb_set_add(drop, tagOf(tag));
    QByteArray out;
    if (hb_face_t *subset = hb_subset_or_fail(m_face, input)) {
        hb_blob_t *blob = hb_face_reference_blob(subset);
        unsigned length = 0;
        const char *data = hb_blob_get_data(blob, &length);
        out = QByteArray(data, qsizetype(length));
        hb_blob_destroy(blob);
        hb_face_destroy(subset);
    }
    hb_subset_input_destroy(input);
    return out;
}

} // namespace tallyhost::pdf
