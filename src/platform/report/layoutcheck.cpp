#include "platform/report/layoutcheck.h"

#include "platform/report/pagemodel_p.h"

#include <QGlyphRun>
#include <algorithm>
#include <tuple>

namespace tallyhost::report {

namespace {

using namespace painting;

// What is less than this is no fault: a glyph's edge a hair past its box, two texts that touch.
constexpr double kTolerance = 10; // painter units: a tenth of a millimetre

// Where one text puts ink: all of it, and what the drawing shows of it (cut at the box when the
// painter clips it).
struct Ink {
    QRectF whole;
    QRectF drawn;
    QRectF box;
    QString object;
};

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
    out->object = t.objectName;
    return !out->drawn.isEmpty();
}

bool beyond(const QRectF &ink, const QRectF &box)
{
    return ink.left() < box.left() - kTolerance || ink.right() > box.right() + kTolerance
        || ink.top() < box.top() - kTolerance || ink.bottom() > box.bottom() + kTolerance;
}

} // namespace

QString LayoutFault::describe() const
{
    if (kind == Kind::Clipped)
        return QStringLiteral("page %1: %2 is cut off: its text does not fit its box").arg(page + 1).arg(object);
    return QStringLiteral("page %1: %2 prints over %3").arg(page + 1).arg(object, other);
}

QList<LayoutFault> layoutFaults(const Page &page, int pageIndex)
{
    QList<LayoutFault> faults;
    QList<Ink> inks;
    for (const PageItem &item : page.items) {
        const auto *t = std::get_if<TextRun>(&item);
        if (!t || t->text.isEmpty() || t->color.alpha() == 0)
            continue;
        Ink ink;
        if (!inkOf(*t, &ink))
            continue;
        if (ink.drawn != ink.whole && beyond(ink.whole, ink.box))
            faults << LayoutFault{LayoutFault::Kind::Clipped, pageIndex, t->objectName, {}};
        inks << ink;
    }
    // Texts by their top, so each is compared with those that start above its bottom only.
    std::sort(inks.begin(), inks.end(), [](const Ink &a, const Ink &b) { return a.drawn.top() < b.drawn.top(); });
    for (qsizetype i = 0; i < inks.size(); ++i) {
        const Ink &a = inks.at(i);
        for (qsizetype j = i + 1; j < inks.size() && inks.at(j).drawn.top() < a.drawn.bottom() - kTolerance; ++j) {
            const Ink &b = inks.at(j);
            const QRectF common = a.drawn.intersected(b.drawn);
            // The lines of one grown text stand one under the other by design.
            if (common.width() > kTolerance && common.height() > kTolerance
                && (a.object.isEmpty() || a.object.compare(b.object, Qt::CaseInsensitive) != 0)) {
                // Name the pair in the order they stand on the page, so a report reads the same each run.
                const bool aFirst = std::tuple(a.box.top(), a.box.left()) <= std::tuple(b.box.top(), b.box.left());
                faults << LayoutFault{LayoutFault::Kind::Overprinted, pageIndex, aFirst ? a.object : b.object,
                                      aFirst ? b.object : a.object};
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
