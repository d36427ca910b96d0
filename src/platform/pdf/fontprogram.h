#pragma once

#include "platform/pdf/contentstream.h"

#include <QByteArray>
#include <QRectF>
#include <memory>
#include <vector>

class QRawFont;

namespace tallyhost::pdf {

// A TrueType font's tables, read once per process and shared by every document that embeds it, and
// the subsets made of them. Fonts with other outlines (CFF) have no program here.
class FontProgram : public GlyphWidths {
public:
    static std::shared_ptr<const FontProgram> of(const QRawFont &raw);

    double width(quint32 glyph) const override;
    int glyphCount() const { return m_glyphCount; }

    // A font file that keeps every glyph's number but only the outlines of the used ones (and the
    // glyphs they are composed of, and glyph 0), with the tables a PDF viewer needs to draw them.
    QByteArray subset(const std::vector<bool> &used) const;

    QByteArray postScriptName;
    QRectF boundingBox; // thousandths of the em, y up
    double ascent = 0, descent = 0, capHeight = 0, italicAngle = 0;
    bool fixedPitch = false, serif = false, italic = false;

private:
    FontProgram() = default;
    bool read(const QRawFont &raw);

    int m_glyphCount = 0;
    double m_unitsPerEm = 1000;
    std::vector<double> m_widths;      // thousandths of the em
    std::vector<quint32> m_glyfOffsets; // glyphCount + 1 offsets into glyf
    QByteArray m_head, m_hhea, m_maxp, m_hmtx, m_glyf, m_cvt, m_fpgm, m_prep;
};

} // namespace tallyhost::pdf
