#pragma once

// Inside the report engine: one section formatted for one record.

#include "platform/report/fill_p.h"
#include "platform/report/pagemodel_p.h"

#include <array>

namespace tallyhost::report::fill {

class DataWalk;

// Where an item stands, and moving it (a line by both its ends).
QRectF itemRect(const PageItem &item);
void shiftItem(PageItem &item, double dx, double dy);

// A formatted section: its items, positioned from the band's top-left corner, and its height.
struct Band {
    double height = 0;
    QList<PageItem> items;
    bool isEmpty() const { return height <= 1e-6 && items.isEmpty(); }
};

class BandFormatter {
public:
    explicit BandFormatter(FillState &fill) : m_fill(fill) { fill.bands = this; }

    // The section for the walk's current record: suppressed or not, its handlers run, its objects as
    // items, grown where a text or a subreport needs more room. What a handler sets holds for this
    // section this time only: the code's bindings are the base every record starts from.
    Band format(DataWalk &walk, const SectionDesign &section);
    // The body sections of a walk over all its records, one under the other (a subreport).
    Band formatBody(DataWalk &walk);

    // The current value of a field object: a text the code or a handler set, its column, its formula.
    QVariant fieldValue(const QString &objectName, DataWalk *preferred);
    QString objectText(DataWalk &walk, const ObjectDesign &object);

    // Whether the page number the last format read may differ on another page.
    bool readPageNumber() const { return m_readPageNumber; }
    void clearReadPageNumber() { m_readPageNumber = false; }
    void notePageNumberRead() { m_readPageNumber = true; }

    DataWalk *main = nullptr;

    // What handlers of the section being formatted wrote (lower-case object name).
    struct Overlay {
        const SectionDesign *section = nullptr;
        QHash<QString, ObjectState> objects;
    };

private:
    // The object's state: the code's bindings, under what a handler of this section wrote (then
    // merged into scratch).
    const ObjectState &stateOf(const ObjectDesign &object, ObjectState &scratch) const;
    using Handlers = std::array<FormatHandler, 2>; // the design's registered one, the report's own
    const Handlers &handlersOf(const SectionDesign &section);
    bool suppressed(DataWalk &walk, const SectionDesign &section);
    void addObject(DataWalk &walk, const ObjectDesign &object, const ObjectState &state, Band &band,
                   QList<std::pair<QRectF, double>> &growth);
    QImage designPicture(const QString &file);

    FillState &m_fill;
    painting::TextShapes m_shapes; // each text that is no plain line laid out once, drawn as it is
    Overlay *m_overlay = nullptr;
    QHash<const SectionDesign *, Handlers> m_handlers;
    bool m_readPageNumber = false;
};

} // namespace tallyhost::report::fill
