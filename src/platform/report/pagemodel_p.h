#pragma once

#include "platform/report/pagemodel.h"

#include <QGlyphRun>
#include <QList>
#include <QRawFont>

// How page items are laid out in painter units (hundredths of a millimetre), shared by the painter
// and the PDF writer so both put every glyph in the same place.
namespace tallyhost::report::painting {

QRawFont rawFontFor(const FontSpec &spec);
QRectF scaled(const QRectF &millimetres);
int textFlags(const TextRun &t);

// One line of plain text placed straight from the font's glyphs: no shaping, no line breaking, which
// is what most report texts are and many times faster. False when the text needs the full path
// (several lines, a glyph the font lacks).
struct SimpleLine {
    QRawFont raw;
    QList<quint32> glyphs;
    QList<QPointF> positions; // absolute, in painter units, on the baseline
    QRectF rect;
    bool clip = false;
};
bool layoutSimpleLine(const TextRun &t, SimpleLine *out);

// Any other text as drawText lays it out in the text's rect: its lines broken and aligned the same
// way, each run of glyphs at absolute positions. clip says the text reaches out of the rect. Lines
// below the rect are left out (the clip hides them), unless every line is asked for (to measure
// what a box cuts off).
struct TextLayout {
    QList<QGlyphRun> runs;
    QRectF rect;
    bool clip = false;
};
TextLayout layoutText(const TextRun &t, bool everyLine = false);

// The bars under (underline) and through (strike-out) glyphs that stand at page positions.
QList<QRectF> decorationRects(const QGlyphRun &run, bool underline, bool strikeOut);

// Where a picture is drawn: its rect, or the largest part of it with the image's proportions, centred.
QRectF pictureTarget(const PictureItem &p);

} // namespace tallyhost::report::painting
