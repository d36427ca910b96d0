#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace tallyhost::test {

// Where a PDF puts its ink, as independent readers find it: the words poppler reads (pdftotext
// -bbox) and the rectangles the page's content stream fills (the stream decoded by qpdf, its
// operators followed here). Both in points from the page's top-left corner, y downwards. Empty when
// the bytes are no PDF or the page is not there.
struct PdfWord {
    int page = 0; // 0-based
    QString text;
    QRectF box;
    // The box in millimetres, as a report's pages place their texts. A word drawn under a clip is
    // read whole, so its box says where it runs past the clip.
    QRectF millimetres() const;
};
QList<PdfWord> pdfWords(const QByteArray &pdf); // every page's
QList<PdfWord> pdfWords(const QByteArray &pdf, int pageIndex);
QList<QRectF> pdfFilledRects(const QByteArray &pdf, int pageIndex);

// Every glyph a page shows, in the order the content stream shows them: its font (the embedded
// font's name without its subset tag), its number in that font, the characters the font's ToUnicode
// map gives it (bfchar entries), where its origin stands and where its outline puts ink (the embedded
// font program's own outline, placed as the stream places it), in points from the page's top-left
// corner, y downwards. A glyph without outline (a blank) has an empty ink box.
struct PdfGlyph {
    QString font;
    quint32 glyph = 0;
    QString text;
    QPointF origin;
    QRectF ink;
};
QList<PdfGlyph> pdfGlyphs(const QByteArray &pdf, int pageIndex);

// Where a phrase stands among a page's words: the box of its words on each line it takes, top line
// first; empty when its words do not follow one another on the page.
QList<QRectF> phraseLines(const QList<PdfWord> &words, const QString &phrase);

// The words of a page that lie wholly inside a box (millimetres, with a tenth of a millimetre to
// spare), in the order poppler reads them, one blank between: what a reader sees printed there.
QString pdfTextInside(const QList<PdfWord> &words, int page, const QRectF &boxMm);

// The filled rectangles that are bars along a line of words (an underline or a strike-out): thin
// beside the line's height, over some of its words, their middle within its height.
QList<QRectF> barsAlong(const QList<QRectF> &filled, const QRectF &line);

} // namespace tallyhost::test
