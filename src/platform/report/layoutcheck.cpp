#include "platform/report/layoutcheck.h"

#include "platform/report/pagemodel_p.h"
#include "platform/report/textfit.h"

#include <QGlyphRun>
#include <algorithm>
#include <tuple>

namespace tallyhost::report {

namespace {

// The characters a shortened value held: those printed before its "…" (without the line breaks put in
// where a word was broken at its line's end) and those left out.
int shortenedLength(const TextRun &t)
{
    return characterCount(QString(t.text).remove(QChar::LineSeparator)) - 1 + t.leftOut;
}

} // namespace

namespace painting {

bool inkOf(const TextRun &t, Ink *out)
{
    SimpleLine line;
    bool clip = false;
    QRectF whole;
    if (layoutSimpleLine(t, &line)) {
        whole = simpleLineInk(t, line);
        out->box = line.rect;
        clip = line.clip;
    } else {
        const TextLayout layout = layoutText(t, true);
        for (QGlyphRun run : layout.runs) {
            // A laid-out run's bounds are its line's (the line's height, its advance with the blanks):
            // the ink is measured from its glyphs where they are drawn.
            run.setBoundingRect(QRectF());
            whole = whole.united(run.boundingRect());
        }
        out->box = layout.rect;
        clip = layout.clip;
    }
    if (whole.isEmpty())
        return false; // blanks only
    out->whole = whole;
    out->drawn = clip ? whole.intersected(out->box) : whole;
    return !out->drawn.isEmpty();
}

bool cutAtItsBox(const Ink &ink)
{
    // What is less than a tenth of a millimetre is no fault: a glyph's edge a hair past its box.
    const QRectF &box = ink.box;
    return ink.drawn != ink.whole
        && (ink.whole.left() < box.left() - kInkTolerance || ink.whole.right() > box.right() + kInkTolerance
            || ink.whole.top() < box.top() - kInkTolerance || ink.whole.bottom() > box.bottom() + kInkTolerance);
}

namespace {

// Whether the layout the fill made of a text has all its lines inside the box, so it is drawn
// unclipped and whole. Lines a hair past the box are clipped there, which may cut a letter whose ink
// stands out past its advance (an Arabic letter's tail at a line's start): their ink tells.
bool linesStandInTheirBox(const TextRun &t)
{
    if (!t.shape || !t.shape->everyLine || !t.shape->shapes(t))
        return false;
    const TextShape &shape = *t.shape;
    return !linesClip(scaled(t.rect), textFlags(t), shape.linesWidth, shape.linesHeight) && inkWithinItsSides(t, shape);
}

// Whether a text's ink stands within its box's sides, a hair past them at most: a letter whose ink
// reaches further, drawn unclipped, stands over what is beside the box.
bool withinItsSides(const Ink &ink)
{
    return ink.whole.left() >= ink.box.left() - kInkTolerance && ink.whole.right() <= ink.box.right() + kInkTolerance;
}

} // namespace

bool printsWhole(const TextRun &t)
{
    // A plain line that its box holds, or a layout whose lines all stand in it, is drawn unclipped:
    // whole, without measuring its ink.
    if (holdsAsPlainLine(t) || linesStandInTheirBox(t))
        return true;
    Ink ink;
    return !inkOf(t, &ink) || (!cutAtItsBox(ink) && withinItsSides(ink));
}

bool printsWithin(const TextRun &t)
{
    if (holdsAsPlainLine(t))
        return true;
    SimpleLine line;
    if (layoutSimpleLine(t, &line))
        return line.width <= line.rect.width() + 1 && printsWhole(t);
    if (!printsWhole(t))
        return false;
    const std::shared_ptr<const TextShape> own = t.shape && t.shape->shapes(t) && t.shape->everyLine ? nullptr : shapeText(t, true);
    const TextShape &shape = own ? *own : *t.shape;
    return shape.linesWidth <= shape.size.width() + 1;
}

} // namespace painting

using namespace painting;

QString LayoutFault::describe() const
{
    switch (kind) {
    case Kind::Clipped:
        return QStringLiteral("page %1: %2 is cut off: its text does not fit its box").arg(page + 1).arg(object);
    case Kind::Overprinted:
        return QStringLiteral("page %1: %2 prints over %3").arg(page + 1).arg(object, other);
    case Kind::Shortened:
        return QStringLiteral("page %1: %2 ends in \"\u2026\": %3 of its %4 characters are left out, its box cannot hold them")
            .arg(page + 1).arg(object).arg(leftOut).arg(length);
    case Kind::SetSmall:
        return QStringLiteral("page %1: %2 is set at %3 points, below %4, to hold its figure: its box wants widening")
            .arg(page + 1).arg(object).arg(points).arg(kSmallestFontSize);
    }
    return QString();
}

QList<LayoutFault> layoutFaults(const Page &page, int pageIndex)
{
    QList<LayoutFault> faults;
    struct Inked : Ink {
        QString object;
    };
    QList<Inked> inks;
    for (const PageItem &item : page.items) {
        const auto *t = std::get_if<TextRun>(&item);
        if (!t || t->text.isEmpty() || t->color.alpha() == 0)
            continue;
        if (t->leftOut > 0)
            faults << LayoutFault{LayoutFault::Kind::Shortened, pageIndex, t->objectName, {}, t->leftOut, shortenedLength(*t), 0};
        if (t->belowLeastSize)
            faults << LayoutFault{LayoutFault::Kind::SetSmall, pageIndex, t->objectName, {}, 0, 0, t->font.size};
        Inked ink;
        if (!inkOf(*t, &ink))
            continue;
        if (cutAtItsBox(ink))
            faults << LayoutFault{LayoutFault::Kind::Clipped, pageIndex, t->objectName, {}, 0, 0, 0};
        ink.object = t->objectName;
        inks << ink;
    }
    // Texts by their top, so each is compared with those that start above its bottom only.
    std::sort(inks.begin(), inks.end(), [](const Inked &a, const Inked &b) { return a.drawn.top() < b.drawn.top(); });
    for (qsizetype i = 0; i < inks.size(); ++i) {
        const Inked &a = inks.at(i);
        for (qsizetype j = i + 1; j < inks.size() && inks.at(j).drawn.top() < a.drawn.bottom() - kInkTolerance; ++j) {
            const Inked &b = inks.at(j);
            const QRectF common = a.drawn.intersected(b.drawn);
            // The lines of one grown text stand one under the other by design.
            if (common.width() > kInkTolerance && common.height() > kInkTolerance
                && (a.object.isEmpty() || a.object.compare(b.object, Qt::CaseInsensitive) != 0)) {
                // Name the pair in the order they stand on the page, so a report reads the same each run.
                const bool aFirst = std::tuple(a.box.top(), a.box.left()) <= std::tuple(b.box.top(), b.box.left());
                faults << LayoutFault{LayoutFault::Kind::Overprinted, pageIndex, aFirst ? a.object : b.object,
                                      aFirst ? b.object : a.object, 0, 0, 0};
            }
        }
    }
    return faults;
}

QList<LayoutFault> layoutFaults(const Pages &pages)
{
    QList<LayoutFault> faults;
    for (int i = 0; i < pages.pages.size(); ++i)
        faults << layoutFaults(pages.pages.at(i), i);
    return faults;
}

} // namespace tallyhost::report
