#pragma once

#include "platform/report/pagemodel.h"

#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QHash>
#include <QSizeF>
#include <QTextLayout>
#include <memory>

// How page items are laid out in painter units (hundredths of a millimetre), shared by the painter
// and the PDF writer so both put every glyph in the same place.
namespace tallyhost::report::painting {

QRawFont rawFontFor(const FontSpec &spec);
// Whether a raw font is a font file, with the tables that draw and embed its glyphs. Qt lays out a
// character no installed font has in some scripts (Telugu, Malayalam, Khmer ...) with a stand-in that
// is none: no tables, no name, boxes that only some of its painters draw.
bool isFontFile(const QRawFont &raw);
QRectF scaled(const QRectF &millimetres);
int textFlags(const TextRun &t);

// One line of plain text placed straight from the font's glyphs: no shaping, no line breaking, which
// is what most report texts are and many times faster. Its layout is the font's own table of glyphs
// and advances, made once for each font and kept, so it is placed from that table wherever it is
// drawn. False when the text needs the full path (several lines, a glyph the font lacks, a mark that
// stands over or under the letter before it, a script that joins or orders its letters) or the fill
// laid it out (a grown text's line, which the plain advances, unkerned, would draw wider than the
// line it was measured as).
struct SimpleLine {
    QRawFont raw;
    QList<quint32> glyphs;
    QList<QPointF> positions; // absolute, in painter units, on the baseline
    QRectF rect;
    qreal width = 0; // the glyphs' advances together
    bool clip = false;
};
bool layoutSimpleLine(const TextRun &t, SimpleLine *out);
// Whether a text is a plain line its box holds whole, drawn unclipped: measured from the font's table
// of advances alone, as cheaply as a text can be, since most texts of most pages are.
bool holdsAsPlainLine(const TextRun &t);
// Where a plain line laid out puts ink, as a run of its glyphs bounds it, from its font's table of
// glyph boxes (the layout check measures every text of every page a print sends).
QRectF simpleLineInk(const TextRun &t, const SimpleLine &line);
// Whether a text is one the plain path may take (one line of characters plain lines hold: each a
// letter, figure or sign of its own, in a script written left to right without shaping).
bool mayBeSimpleLine(const TextRun &t);

// Any other text laid out and not yet placed: as drawText lays it out in its box (its lines broken
// and aligned the same way), in glyph runs whose positions are relative to the layout's origin. The
// fill makes it once (and measures a text that grows by it), the painter and the PDF writer place it
// where the text's box stands rather than laying the text out again. It depends on the text, its
// font and its box's size only, never on where the box stands, so texts of the same words, font and
// box share one.
struct TextShape {
    // What was laid out: a shape serves only a text of these words, font and box size.
    QString text;
    FontSpec font;
    Qt::Alignment align;
    bool wordWrap = false;
    bool strikeOut = false;
    QSizeF size; // the box, in painter units

    // Each line's glyph runs and advance; the lines drawn (those within the box) and their height and
    // width together; the height and width of every line laid out.
    struct Line {
        QList<QGlyphRun> runs;
        qreal advance = 0;
        int textStart = 0;
        int textLength = 0;
        bool overflows = false; // a word wider than the line reaches out of it
        qreal height = 0;       // as laid out, in the fonts the line really uses
        // Where its letters' ink begins and ends across, from the line's start: a glyph's ink can
        // stand past its advance (a vowel sign under the letter that ends a Devanagari word, an
        // Arabic letter's tail). None for a line of blanks.
        bool inked = false;
        qreal inkLeft = 0;
        qreal inkRight = 0;
    };
    QList<Line> lines;
    int drawnLines = 0;
    qreal drawnHeight = 0;
    qreal drawnWidth = 0;
    qreal linesHeight = 0;
    qreal linesWidth = 0;
    bool everyLine = false; // every line of the text was laid out, not only those within the box
    // The text as laid out (line feeds as line separators, returns and tabs as spaces), with the
    // characters no font has that print as boxes; the same with those boxes, as the runs draw it,
    // where there are any.
    QString laidOutText;
    QString boxedText;
    // The runs draw what drawText would not: characters no font has as boxes, marks the font has no
    // place for over their letters.
    bool ownPlacement = false;
    // A line's letters put ink more than a hair before its start or past its advance, so where it is
    // placed may be moved to keep that ink in the box.
    bool inkPastAdvance = false;

    bool shapes(const TextRun &t) const;
};

// A text's characters as its lines are laid out to be drawn, so that a layout of one's own measures
// what is drawn: each character no installed font has made the box it prints as (the text keeps its
// length, every character its place; `boxed` says whether one was), and the formats that give the
// stretches a bold or italic family's own face lacks a plainer face.
QList<QTextLayout::FormatRange> asDrawn(QString &text, const FontSpec &spec, bool *boxed = nullptr);

// The layout of a text's lines: every line of it (to measure a text that grows), or those within its
// box only. Never null.
std::shared_ptr<const TextShape> shapeText(const TextRun &t, bool everyLine = false);

// Texts laid out once for a fill: one shape for every text of the same words, font and box.
class TextShapes {
public:
    std::shared_ptr<const TextShape> of(const TextRun &t, bool everyLine = false);

private:
    struct Key {
        QString text;
        FontSpec font;
        int flags;
        bool strikeOut;
        bool everyLine;
        double width, height;
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &key, size_t seed);
    QHash<Key, std::shared_ptr<const TextShape>> m_shapes;
};

// A text's lines placed in its box: each run of glyphs at absolute positions. clip says the text
// reaches out of the rect. Lines below the rect are left out (the clip hides them), unless every
// line is asked for (to measure what a box cuts off).
struct TextLayout {
    QList<QGlyphRun> runs;
    QRectF rect;
    bool clip = false;
    bool ownPlacement = false; // as the shape's
    bool movedByInk = false;   // a line stands off where its advance puts it, to keep its ink in the box
};
TextLayout layoutText(const TextRun &t, bool everyLine = false);
TextLayout placeText(const TextRun &t, const TextShape &shape);
// Whether lines that come to this width and height (painter units), aligned in a box as a text's
// flags say, reach out of it: the drawing then clips them at the box.
bool linesClip(const QRectF &box, int flags, qreal width, qreal height);
// Whether every line of a shape, placed in a text's box, has its letters' ink inside the box's sides.
// A line is placed by its advance as its alignment says, and where its ink then reaches more than a
// hair past one side, moved back as far as the other side leaves room.
bool inkWithinItsSides(const TextRun &t, const TextShape &shape);
// How wide a line's letters are, ink and advance together.
qreal inkWidth(const TextShape::Line &line);
// Whether a text is drawn whole in its box, no part of it cut at the box's edge.
bool fitsItsBox(const TextRun &t);

// Where a text puts ink as it is drawn: all of it, what the drawing shows of it (cut at the box where
// the painter clips), and the box. False for a text of blanks only.
struct Ink {
    QRectF whole;
    QRectF drawn;
    QRectF box;
};
bool inkOf(const TextRun &t, Ink *out);
// Less than this is no fault: a glyph's edge a hair past its box, two texts that touch (painter units:
// a tenth of a millimetre).
constexpr double kInkTolerance = 10;
// Whether the drawing cuts letters off at the box's edge.
bool cutAtItsBox(const Ink &ink);
// Whether a text prints whole and no line of it runs past its box's width by its glyphs' advances
// either: what a reader of the printed page finds inside the box, word by word.
bool printsWithin(const TextRun &t);

// The bars under (underline) and through (strike-out) glyphs that stand at page positions.
QList<QRectF> decorationRects(const QGlyphRun &run, bool underline, bool strikeOut);
// Glyphs at page positions in the painter's pen colour, with their bars.
void drawGlyphs(QPainter &painter, const QRawFont &raw, const QList<quint32> &glyphs, const QList<QPointF> &positions,
                bool underline, bool strikeOut);

// Where a picture is drawn: its rect, or the largest part of it with the image's proportions, centred.
QRectF pictureTarget(const PictureItem &p);

} // namespace tallyhost::report::painting
