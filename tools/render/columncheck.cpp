#include "columncheck.h"

#include "platform/report/design.h"

#include <cmath>

namespace tallyhost::render {

namespace {

using report::BodyDesign;
using report::ObjectDesign;
using report::ObjectType;
using report::SectionKind;

// Places in designs are written to the hundredth of a millimetre.
constexpr double kSamePlace = 0.01;
// Figures may stop a little short of their heading's cell; not further than this past it.
constexpr double kOverEnd = 0.5;

bool isHeader(SectionKind kind)
{
    return kind == SectionKind::ReportHeader || kind == SectionKind::PageHeader || kind == SectionKind::GroupHeader;
}

bool isAmount(const ObjectDesign &o)
{
    return o.type == ObjectType::Field && !o.numberFormat.isEmpty() && (o.align & Qt::AlignRight);
}

double overlap(const QRectF &a, const QRectF &b)
{
    return std::min(a.right(), b.right()) - std::max(a.left(), b.left());
}

// The heading of a column: of the fixed texts in the headers that stand over the column's right end,
// cover at least half of the column and are at most twice as wide (a title over the whole page heads
// no column), the one printed last, lowest in the last header.
const ObjectDesign *headingOf(const BodyDesign &body, const ObjectDesign &figure)
{
    const ObjectDesign *heading = nullptr;
    for (const auto &section : body.sections) {
        if (!isHeader(section.kind))
            continue;
        const ObjectDesign *lowest = nullptr;
        for (const ObjectDesign &o : section.objects) {
            if (o.type != ObjectType::Text || o.text.trimmed().isEmpty() || o.suppress)
                continue;
            const bool overEnd = o.rect.left() < figure.rect.right() && figure.rect.right() <= o.rect.right() + kOverEnd;
            if (!overEnd || overlap(o.rect, figure.rect) < 0.5 * figure.rect.width()
                || o.rect.width() > 2 * figure.rect.width())
                continue;
            if (!lowest || o.rect.top() >= lowest->rect.top())
                lowest = &o;
        }
        if (lowest)
            heading = lowest;
    }
    return heading;
}

void checkBody(const BodyDesign &body, const QString &where, QStringList *faults)
{
    for (const auto &section : body.sections) {
        if (section.kind != SectionKind::Detail)
            continue;
        for (const ObjectDesign &figure : section.objects) {
            if (!isAmount(figure))
                continue;
            const ObjectDesign *heading = headingOf(body, figure);
            if (!heading)
                continue;
            const bool right = heading->align & Qt::AlignRight;
            const bool sameEdge = std::abs(heading->rect.right() - figure.rect.right()) < kSamePlace;
            if (right && sameEdge)
                continue;
            faults->append(QStringLiteral("%1section %2, object %3: its heading %4 (\"%5\") %6")
                               .arg(where, section.name, figure.name, heading->name, heading->text.simplified(),
                                    !right ? QStringLiteral("is not right-aligned")
                                           : QStringLiteral("ends at %1 mm, the figures at %2 mm")
                                                 .arg(heading->rect.right(), 0, 'f', 2)
                                                 .arg(figure.rect.right(), 0, 'f', 2)));
        }
    }
}

} // namespace

QStringList amountColumnFaults(const report::Design &design)
{
    QStringList faults;
    checkBody(design, QString(), &faults);
    for (auto it = design.subreports.constBegin(); it != design.subreports.constEnd(); ++it)
        checkBody(*it, QStringLiteral("subreport %1, ").arg(it.key()), &faults);
    return faults;
}

} // namespace tallyhost::render
