#pragma once

// Inside the report engine: how a text is fitted to a box that does not hold it, one rule for every
// text and field of every design. The fill calls it for a text only once the text, as the design lays
// it out, would not print whole; a text that fits is drawn as the design has it.

#include "platform/report/pagemodel_p.h"

namespace tallyhost::report {

// The characters of a text as a reader counts them (a letter with its marks is one).
int characterCount(const QString &text);

namespace fill {

// The lines of a text wrapped at a width (painter units), a word wider than the line broken where the
// line ends, laid out as it is drawn in that font: where each begins in the text, how long it is, and
// its height as laid out, in the fonts it really uses.
struct WrappedLine {
    int start = 0;
    int length = 0;
    qreal height = 0;
};
QList<WrappedLine> wrappedLines(const QString &text, const FontSpec &font, bool strikeOut, qreal width);

// Whether a text is a figure, which is never broken: an amount, a quantity, an identity, card or phone
// number, a date or a time ("Rp 12.500.000,00", "1,234.5", "2612153001", "0812-3456-7890",
// "05-03-1980 23:59"), or any value the design's number or date pattern made (byPattern).
bool isFigure(const QString &text, bool byPattern);

// A figure set smaller on its one line until its box holds it, every digit's advance inside: half a
// point at a time down to the least size, then as far below it as it must (the text says it went
// below).
void fitFigure(TextRun &t);

// A text whose box cannot grow: wrapped on the lines the box has room for (a word wider than a line
// broken where the line ends, the value's own line breaks and tabs as blanks) and set smaller half a
// point at a time, down to the least size or the design's, where that is smaller. What does not fit
// even then is cut where the box is full and ends in "…" (the text says how many characters it left
// out). What the fit gives stands inside the box to its glyphs' advances; the text's shape is the one
// it is drawn with.
void fitInBox(TextRun &t, painting::TextShapes &shapes);

} // namespace fill

} // namespace tallyhost::report
