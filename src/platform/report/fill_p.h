#pragma once

// Inside the report engine: the fill in its stages, and what the stages of one fill share.
//
//   data (datasource.cpp, datawalk.cpp)  the rows: fetched once per report, per record for
//                                        subreports that bind the parent's values; walked in
//                                        order with groups, summaries and running totals
//   bands (bands.cpp)                    one section for one record: handlers, objects to items,
//                                        growth, subreports
//   pagination (pagination.cpp)          bands onto pages: page headers and footers, breaks,
//                                        sections kept together, label sheets
//   fill (fill.cpp)                      the stages in turn, laid out again while the page count
//                                        a design reads is not yet the count of its pages

#include "platform/report/report_p.h"

#include <QSet>

namespace tallyhost::report::fill {

class BandFormatter;
class DataSources;

// One fill: its logging, its faults, and where its pages stand.
class FillState {
public:
    FillState(Report::Private &report, DataSources &data);

    Report::Private &report;
    DataSources &data;
    BandFormatter *bands = nullptr;
    const Design &design() const { return *report.design; }

    // Something worth saying once per fill (a barcode that cannot be drawn): logged.
    void note(const QString &name, const QString &what);
    // A name the design or the rows lack, or a handler writing where it cannot: logged once, and in
    // strict mode the fill fails with it.
    void miss(const QString &name, const QString &what);
    // A fault that fails the fill (the first one is kept).
    void fail(const QString &reason);
    const QString &failure() const { return m_failure; }

    // The page being made, 1-based (0 before the first one).
    int page = 0;
    // The number of pages: null in a first pass, then the count the pass before made.
    QVariant totalPages;
    // Where this pass read totalpagecount: page footers that do not grow can be made again on their
    // own; anywhere else the pages are laid out again.
    bool totalReadInFooters = false;
    bool totalReadElsewhere = false;
    // The outermost section being formatted (subreports format sections within it).
    const SectionDesign *formatting = nullptr;
    bool footersGrow = false;
    void totalPagesRead();
    // A layout pass begins: no page made yet, the count the pages are to read.
    void beginPass(const QVariant &total);

private:
    QSet<QString> m_logged;
    QString m_failure;
};

// Fills the report: the pages (pages.h), what the fill hands on to the output; or no pages and the
// reason in *error.
Pages run(Report::Private &report, QString *error);

} // namespace tallyhost::report::fill
