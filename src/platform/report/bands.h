#pragma once

// Inside the report engine: one section formatted in its scope.

#include "platform/report/pagemodel_p.h"
#include "platform/report/scope.h"

#include <array>

namespace tallyhost::report::fill {

class DataSources;

// Where an item stands, and moving it (a line by both its ends).
QRectF itemRect(const PageItem &item);
void shiftItem(PageItem &item, double dx, double dy);
// Moves a box's bottom edge, or a line's lower end, down.
void stretchDown(PageItem &item, double dy);

// A formatted section: its items, positioned from the band's top-left corner, and its height.
struct Band {
    double height = 0;
    QList<PageItem> items;
    bool isEmpty() const { return height <= 1e-6 && items.isEmpty(); }
};

// Whether the bands of a design can grow: on paper that goes on from page to page (a sheet, or a roll
// whose design repeats a page header or footer on each of its pages), not on a label, a card, a
// wristband, a ticket or a slip, a piece of its own size that one record fills.
bool paperGrows(const Design &design);

// One line of a text that grows, and its height as laid out (painter units).
struct GrownLine {
    QString text;
    double height = 0;
};

// What handlers of the section being formatted wrote, this time only (lower-case object name).
using HandlerWrites = QHash<QString, ObjectState>;

// The field objects as one band sees them: the code's bindings, under what the band's handlers wrote.
class BandObjects final : public ObjectValues {
public:
    BandObjects(FillLog &log, const Report::Private &report, DataWalk &main, const HandlerWrites *writes = nullptr)
        : m_log(log), m_report(report), m_main(main), m_writes(writes)
    {
    }

    // The object's state: the code's bindings, or a copy in scratch with this band's writes over them.
    const ObjectState &stateOf(const ObjectDesign &object, ObjectState &scratch) const;
    // A field object's current value: a text the code or a handler set, its column, its formula. An
    // object of another body than the asking record's is evaluated on the report's own record.
    QVariant value(const QString &objectName, const Scope &asking) const override;
    // What a text or field object shows for the scope's record, formatted; byPattern, when given, says
    // whether the design's number or date pattern made it.
    QString text(const Scope &scope, const ObjectDesign &object, bool *byPattern = nullptr) const;
    DataWalk &main() const { return m_main; }

private:
    FillLog &m_log;
    const Report::Private &m_report;
    DataWalk &m_main;
    const HandlerWrites *m_writes;
};

class BandFormatter {
public:
    BandFormatter(FillLog &log, Report::Private &report, DataSources &data, DataWalk &main);

    // The scope of a band of the walk's current record, formatted for a page: the objects as the
    // code bound them.
    Scope scope(DataWalk &walk, const PageValues &page, PageReads &reads) const;

    // Whether the section shows for the scope's record: neither the code nor its conditions suppress it.
    bool shows(const Scope &scope, const SectionDesign &section) const;
    // The section's content for the scope's record: its handlers run, its objects as items, grown where
    // a text or a subreport needs more room. What a handler sets holds for this section this time
    // only: the code's bindings are the base every record starts from.
    Band content(const Scope &scope, const SectionDesign &section);
    // The section if it shows, else an empty band.
    Band format(const Scope &scope, const SectionDesign &section);
    // The body sections of the scope's walk over all its records, one under the other (a subreport).
    Band formatBody(const Scope &scope);

private:
    using Handlers = std::array<FormatHandler, 2>; // the design's registered one, the report's own
    const Handlers &handlersOf(const SectionDesign &section);
    Band objectsOf(const Scope &scope, const BandObjects &objects, const SectionDesign &section);

    // One object's items, by its type; `growth` takes where the band grows and by how much.
    using Growth = QList<std::pair<QRectF, double>>;
    void addObject(const Scope &scope, const BandObjects &objects, const ObjectDesign &object, const ObjectState &state,
                   Band &band, Growth &growth);
    void addText(TextRun text, const ObjectDesign &object, bool byPattern, Band &band, Growth &growth);
    bool holdsItsText(const TextRun &text);
    QList<GrownLine> grownLines(const TextRun &text);
    QList<GrownLine> drawnAlone(const TextRun &text, QList<GrownLine> lines);
    static QList<double> lineHeights(const TextRun &text, const QList<GrownLine> &lines);
    void addPicture(const ObjectDesign &object, const ObjectState &state, Band &band);
    void addBarcode(const QString &value, const ObjectDesign &object, Band &band);
    void addSubreport(const Scope &scope, const ObjectDesign &object, Band &band, Growth &growth);
    QImage designPicture(const QString &file);

    FillLog &m_log;
    Report::Private &m_report;
    DataSources &m_data;
    BandObjects m_bound; // the objects as the code bound them
    painting::TextShapes m_shapes; // each text that is no plain line laid out once, drawn as it is
    bool m_paperGrows;
    QHash<const SectionDesign *, Handlers> m_handlers;
};

} // namespace tallyhost::report::fill
