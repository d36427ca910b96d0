#pragma once

// Inside the report engine: the fill in its stages, each handing the next what it made.
//
//   data (datasource.cpp, datawalk.cpp)  the rows: fetched once per report, per record for
//                                        subreports that bind the parent's values; walked in
//                                        order with groups, summaries and running totals
//   scope (scope.cpp)                    what the formulas of one band read: the record from the
//                                        walk, the page from the paginator, the objects from the
//                                        band, the report's parameters and print date
//   bands (bands.cpp)                    one section in its scope: handlers, objects to items,
//                                        growth, subreports
//   pagination (pagination.cpp)          bands onto pages: page headers and footers, breaks,
//                                        sections kept together, label sheets
//   fill (fill.cpp)                      the stages in turn, laid out again while the page count
//                                        a design reads is not yet the count of its pages; the
//                                        pages (pages.h) are what it hands on to the output

#include "platform/report/report_p.h"

#include <QSet>

namespace tallyhost::report::fill {

// What one fill says: each note logged once, and the first fault, which fails the fill.
class FillLog {
public:
    explicit FillLog(const QString &designName) : m_designName(designName) {}

    // Something worth saying once per fill (a barcode that cannot be drawn): logged.
    void note(const QString &name, const QString &what);
    // A name the design or the rows lack, or a handler writing where it cannot: logged once, and in
    // strict mode the fill fails with it.
    void miss(const QString &name, const QString &what);
    // A fault that fails the fill (the first one is kept).
    void fail(const QString &reason);
    const QString &failure() const { return m_failure; }

private:
    QString m_designName;
    QSet<QString> m_logged;
    QString m_failure;
};

// Fills the report: the pages, or no pages and the reason in *error.
Pages run(Report::Private &report, QString *error);

} // namespace tallyhost::report::fill
