#pragma once

// Inside the report engine: the state a report keeps between its binding calls and its fill.

#include "platform/report/report.h"

#include <QDateTime>
#include <QHash>
#include <optional>

namespace tallyhost::report {

struct ObjectState {
    std::optional<QString> source;
    Formula formula;
    std::optional<QString> text;
    std::optional<bool> suppress;
    std::optional<bool> strikeOut;
    std::optional<QImage> picture;
};

struct DataState {
    std::optional<Command> command;
    std::optional<RowSet> rows;   // handed over, or fetched by the command
    bool fetched = false;
    std::optional<bool> suppress;
    bool perRecord = false;                // only run per parent record: never read whole
    QHash<QString, RowSet> recordRows;     // per-record fetches, by the parent's values (kept for relayouts)
};

struct ObjectLocation {
    const BodyDesign *body = nullptr;
    const SectionDesign *section = nullptr;
    const ObjectDesign *object = nullptr;
};

class Report::Private {
public:
    explicit Private(std::shared_ptr<const Design> design);

    // Finds by name without regard to case; a miss is logged (what, name) and gives null.
    const ObjectLocation *findObject(const QString &name, bool logMiss = true) const;
    const SectionDesign *findSection(const QString &name, bool logMiss = true) const;
    const SubreportDesign *findSubreport(const QString &name, bool logMiss = true) const;
    void logMiss(const QString &what, const QString &name) const;

    // Fills the pages (the fill's stages are in fill_p.h); false with the reason.
    bool layout(QString *error);
    void invalidate() { pages.reset(); }

    std::shared_ptr<const Design> design;
    QHash<QString, ObjectLocation> objectIndex;    // lower-case name
    QHash<QString, const SectionDesign *> sectionIndex;
    QHash<QString, ObjectState> objects;           // lower-case name
    QHash<QString, bool> sectionSuppress;          // lower-case name
    DataState main;
    QHash<QString, DataState> subData;             // lower-case subreport name
    QHash<QString, FormatHandler> handlers;        // lower-case section name
    QHash<QString, QVariant> parameters;           // lower-case name
    QHash<QString, std::optional<QImage>> pictureFiles; // loaded by handlers, kept for this report
    QHash<QString, QImage> sectionSignatures;      // lower-case section name: the signature kept for it
    int recordCopies = 1;
    QPageLayout pageLayout;
    printing::PaperFeed paperFeed;
    std::optional<PageModel> pages;
    QString lastError;
    QDateTime printDate;
    // Names the code bound that the design lacks, and sources that do not parse: logged and skipped,
    // and in strict mode they fail the fill.
    mutable QStringList bindingFaults;
};

// Handlers registered for a design's section (lower-case names).
FormatHandler registeredHandler(const QString &designName, const QString &sectionName);

} // namespace tallyhost::report
