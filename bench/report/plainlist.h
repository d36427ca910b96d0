#pragma once

// The 10,000-row list of list.json laid out by hand, as a program without a report engine would: the
// same paper, sections, columns, fonts and texts, page by page. The references of bench_report paint
// these pages with plain QPainter on QPdfWriter and with plain cairo, so the engine's page rate is read
// against what the bare drawing libraries make of the same pages.

#include <QDateTime>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace tallyhost::bench {

struct ListRow {
    QString room, recordNumber, patient, doctor;
    QDateTime registered;
    double fee = 0;
};

// One text on a page, in millimetres from the paper's corner; `y` is the top of its box.
struct PlainText {
    double x, y, width;
    std::string text; // UTF-8
    bool bold = false;
    bool right = false;
    double points = 8;
};

struct PlainPage {
    std::vector<PlainText> texts;
    std::vector<double> rules; // the tops of full-width lines, in millimetres
};

inline constexpr double kPaperWidth = 210, kPaperHeight = 297, kMargin = 10;

// Lays the rows out and hands each page over as it is made. `pageCount` is the total the footers
// print ("Halaman 3 dari 232"): the caller passes it from a first run, as a two-pass writer would.
int layOutList(const std::vector<ListRow> &rows, int pageCount, const std::function<void(const PlainPage &)> &page);

// The same page on QPdfWriter through QPainter, and through cairo's PDF surface (when the build found
// cairo); each returns the pages written, 0 on failure.
int plainQtPdf(const std::vector<ListRow> &rows, const QString &fileName);
int plainCairoPdf(const std::vector<ListRow> &rows, const QString &fileName);
bool haveCairo();

} // namespace tallyhost::bench
