#pragma once

#include "platform/pdf/contentstream.h"

#include <QByteArray>
#include <QList>
#include <QRawFont>
#include <memory>
#include <vector>

namespace tallyhost::pdf {

class Document;
class FontProgram;

// One font program as one document uses it: the glyphs drawn with it and the characters they stand
// for, which become its subset, widths and text-extraction map.
class EmbeddedFont {
public:
    EmbeddedFont(std::shared_ptr<const FontProgram> program, QByteArray resource, int objectNumber);

    const QByteArray &resource() const { return m_resource; }
    const GlyphWidths &widths() const;
    void use(quint32 glyph, char32_t character)
    {
        if (glyph >= m_used.size())
            return;
        m_used[glyph] = true;
        if (character && !m_characters[glyph])
            m_characters[glyph] = character;
    }

private:
    friend class FontEmbedder;
    bool write(Document &doc) const; // false when its subset cannot be made

    std::shared_ptr<const FontProgram> m_program;
    QByteArray m_resource;
    int m_object = 0;
    std::vector<bool> m_used;
    std::vector<char32_t> m_characters;
};

// The fonts of one document: each TrueType program once, whatever sizes it is drawn at, embedded as
// a subset CID font (Identity-H) with its widths and a ToUnicode map, the subset made by HarfBuzz.
class FontEmbedder {
public:
    explicit FontEmbedder(Document &doc) : m_doc(doc) {}
    ~FontEmbedder();

    // Null when the font has no TrueType outlines (the caller draws such documents another way).
    EmbeddedFont *font(const QRawFont &raw);
    bool write() const; // false when a font's subset cannot be made
    void appendResources(QByteArray &dict) const; // "/F1 n 0 R..."

private:
    Document &m_doc;
    QList<QRawFont> m_raw; // the raw fonts asked for, by size: each leads to its program's entry
    QList<EmbeddedFont *> m_rawFonts;
    std::vector<std::unique_ptr<EmbeddedFont>> m_fonts;
};

} // namespace tallyhost::pdf
