#pragma once

#include "platform/pdf/contentstream.h"

#include <QByteArray>
#include <QHash>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QRawFont;
struct hb_face_t;

namespace tallyhost::pdf {

// A font's outlines and metrics, read once per process and shared by every document that embeds it,
// and the subsets HarfBuzz makes of them. Only fonts with TrueType outlines have a program here.
class FontProgram : public GlyphWidths {
public:
    // Null when the font has no TrueType outlines, or is no font file at all.
    static std::shared_ptr<const FontProgram> of(const QRawFont &raw);
    ~FontProgram() override;
    FontProgram(const FontProgram &) = delete;
    FontProgram &operator=(const FontProgram &) = delete;

    double width(quint32 glyph) const override;
    int glyphCount() const { return m_glyphCount; }

    // A font file with the outlines of the used glyphs (and of the glyphs they are composed of, and
    // glyph 0), every glyph keeping its number, and the tables a PDF viewer needs to draw them. Empty
    // when the subsetter fails.
    QByteArray subset(const std::vector<bool> &used) const;

    // The letters a glyph stands for that the font's character map gives for a presentation form
    // only (an Arabic letter's initial, medial or final form, a ligature of letters): shaping draws
    // it where the text holds the plain letters. Empty for any other glyph.
    QString formLetters(quint32 glyph) const { return m_formLetters.value(glyph); }

    QByteArray postScriptName;
    QRectF boundingBox; // thousandths of the em, y up
    double ascent = 0, descent = 0, capHeight = 0, italicAngle = 0;
    bool fixedPitch = false, serif = false, italic = false;

private:
    FontProgram() = default;
    bool read(const QRawFont &raw);
    void readFormLetters(const QRawFont &raw);

    hb_face_t *m_face = nullptr;
    int m_glyphCount = 0;
    std::vector<double> m_widths; // thousandths of the em
    QHash<quint32, QString> m_formLetters;
};

} // namespace tallyhost::pdf
