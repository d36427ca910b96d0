#include "platform/report/textfit.h"

#include "platform/report/pagemodel.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace tallyhost::report {

namespace {

constexpr double kEpsilon = 1e-6;
// Below the least size a figure goes down in quarter points, to one point at the smallest (a box of
// hardly any width, which the layout check reports all the same).
constexpr double kFigureStep = 0.25;
constexpr double kSmallestFigure = 1;
const QChar kEllipsis(0x2026);
// A number written with letters among its digits is no longer than this; a longer word is a word.
constexpr qsizetype kLongestCode = 25;

// Where each character of a text ends (a letter with its marks is one character).
QList<qsizetype> characterEnds(const QString &text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        ends << finder.position();
    return ends;
}

// The marks between a figure's digits: a blank of the line (no line break or tab, which a figure never
// holds), separators of thousands, decimals, dates and times, signs, brackets.
bool isBlankOrMark(QChar c)
{
    return c.category() == QChar::Separator_Space || QStringLiteral(".,-/:+()%'_#").contains(c) || c == QChar(0x2212);
}

} // namespace

int characterCount(const QString &text)
{
    return int(characterEnds(text).size());
}

namespace fill {

namespace {

// A value's line breaks and tabs as blanks: in a box that cannot grow the lines are the box's.
QString blanksForBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

// The text with a line break put in where a word wider than its line would reach out of the box: the
// line ends there and the word goes on on the next, as the box's lines are broken anyway.
QString brokenAtLineEnds(const TextRun &t)
{
    QString out;
    out.reserve(t.text.size() + 8);
    for (const WrappedLine &line : wrappedLines(t.text, t.font, t.strikeOut, t.rect.width() * painting::kUnitsPerMm)) {
        const QStringView piece = QStringView(t.text).mid(line.start, line.length);
        if (!out.isEmpty() && !out.back().isSpace() && !piece.isEmpty())
            out += QChar::LineSeparator;
        out += piece;
    }
    return out;
}

// Lays the text out wrapped in its box, as it is drawn, a word too wide for a line broken at its end;
// whether every letter is inside the box.
bool fitsWrapped(TextRun &t, const QString &text, painting::TextShapes &shapes)
{
    t.text = text;
    t.shape = shapes.of(t, true);
    for (const painting::TextShape::Line &line : t.shape->lines)
        if (line.overflows) {
            t.text = brokenAtLineEnds(t);
            t.shape = shapes.of(t, true);
            break;
        }
    return painting::printsWithin(t);
}

} // namespace

QList<WrappedLine> wrappedLines(const QString &text, const FontSpec &spec, bool strikeOut, qreal width)
{
    // Measured as it is drawn: a tab as a blank, a character no font has as the box it prints as (not
    // the stand-in's room, which is none).
    QString drawn = text;
    drawn.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const QList<QTextLayout::FormatRange> faces = painting::asDrawn(drawn, spec);
    QFont font = painting::fontFor(spec);
    if (strikeOut)
        font.setStrikeOut(true);
    QTextLayout layout(drawn, font);
    layout.setFormats(faces);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<WrappedLine> lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax<qreal>(1, width));
        lines << WrappedLine{line.textStart(), line.textLength(), line.height()};
    }
    layout.endLayout();
    return lines;
}

bool isFigure(const QString &text, bool byPattern)
{
    bool digit = false;
    for (const QChar c : text)
        if (c.isDigit()) {
            digit = true;
            break;
        }
    if (!digit)
        return false;
    if (byPattern)
        return true;
    QStringView rest = QStringView(text).trimmed();
    // An amount may be written with its currency ahead of it: "Rp 12.500.000,00", "Rp.1,234.50".
    for (const QLatin1StringView currency : {QLatin1StringView("Rp."), QLatin1StringView("Rp"), QLatin1StringView("IDR")})
        if (rest.startsWith(currency, Qt::CaseInsensitive)) {
            rest = rest.mid(currency.size()).trimmed();
            break;
        }
    // Digits with the marks between them, blanks included: an amount, a phone number, a date and time.
    bool marksOnly = true;
    for (const QChar c : rest)
        if (!c.isDigit() && !isBlankOrMark(c)) {
            marksOnly = false;
            break;
        }
    if (marksOnly)
        return true;
    // One word of letters and digits, more digits than letters: a registration, record, card or letter
    // number ("PST-1912-0001", "17RM0003", "0301R0011226V013101").
    int digits = 0, letters = 0;
    for (const QChar c : rest) {
        if (c.isSpace() || !(c.isLetterOrNumber() || isBlankOrMark(c)))
            return false;
        if (c.isDigit())
            ++digits;
        else if (c.isLetter())
            ++letters;
    }
    return rest.size() <= kLongestCode && digits >= letters;
}

void fitFigure(TextRun &t)
{
    t.wordWrap = false;
    t.shape.reset();
    const double least = qMin(kSmallestFontSize, t.font.size);
    while (!painting::printsWithin(t) && t.font.size > least + kEpsilon)
        t.font.size = qMax(least, t.font.size - 0.5);
    if (painting::printsWithin(t))
        return;
    // Below the least size: straight to the size at which the figure's width is its box's, then on down
    // where the letters' edges still reach out of it.
    const double width = QFontMetricsF(painting::fontFor(t.font)).horizontalAdvance(t.text);
    const double room = t.rect.width() * painting::kUnitsPerMm - 2 * painting::kInkTolerance;
    double size = t.font.size;
    if (width > 0 && room > 0)
        size = qMin(size - kFigureStep, t.font.size * room / width);
    size = qMax(kSmallestFigure, std::floor(size / kFigureStep) * kFigureStep);
    t.font.size = size;
    while (!painting::printsWithin(t) && t.font.size > kSmallestFigure + kEpsilon)
        t.font.size = qMax(kSmallestFigure, t.font.size - kFigureStep);
    t.belowLeastSize = t.font.size < kSmallestFontSize - kEpsilon;
}

void fitInBox(TextRun &t, painting::TextShapes &shapes)
{
    const QString value = blanksForBreaks(t.text);
    const double least = qMin(kSmallestFontSize, t.font.size);
    t.wordWrap = true;
    for (;;) {
        if (fitsWrapped(t, value, shapes))
            return;
        if (t.font.size <= least + kEpsilon)
            break;
        t.font.size = qMax(least, t.font.size - 0.5);
    }
    // The longest start of the value that the box holds with "…" after it.
    const QList<qsizetype> ends = characterEnds(value);
    const auto start = [&](qsizetype count) {
        QString start = value.left(count > 0 ? ends.at(count - 1) : 0);
        while (!start.isEmpty() && start.back().isSpace())
            start.chop(1);
        return start;
    };
    qsizetype fits = 0, fitsNot = ends.size();
    while (fitsNot - fits > 1) {
        const qsizetype middle = (fits + fitsNot) / 2;
        if (fitsWrapped(t, start(middle) + kEllipsis, shapes))
            fits = middle;
        else
            fitsNot = middle;
    }
    const QString printed = start(fits);
    fitsWrapped(t, printed + kEllipsis, shapes);
    t.leftOut = int(ends.size()) - characterCount(printed);
}

} // namespace fill

} // namespace tallyhost::report
