#pragma once

#include "platform/report/pages.h"

#include <QList>
#include <QString>

namespace tallyhost::report {

// A text that does not print whole, prints over another, or that its box could hold only in part or
// only too small: found on the pages a fill made, as the painter and the PDF writer draw them, so a
// design whose box is too small for what it shows can be mended before a ward prints a cut name.
struct LayoutFault {
    enum class Kind {
        Clipped,     // part of the text is cut off at the edge of its box
        Overprinted, // the text is drawn over another text of the page
        Shortened,   // the value did not fit its box even at the least size: it ends in "…" where it was cut
        SetSmall,    // a figure was set below the least size so that its box holds it on its line
    };
    Kind kind = Kind::Clipped;
    int page = 0;   // 0-based
    QString object; // the design object of the text
    QString other;  // Overprinted: the object of the text it is drawn over
    int leftOut = 0; // Shortened: the characters of the value left out
    int length = 0;  // Shortened: the characters of the whole value
    double points = 0; // SetSmall: the size the figure is set at

    // "page 1: fldJenisPeserta is cut off: its text does not fit its box", "page 1: fldAlamat ends in
    // "…": 97 of its 150 characters are left out" (object names and counts only: the texts may be
    // patient data).
    QString describe() const;
};

// The faults of one page, or of every page. Each text is measured as it is drawn: a plain line from
// its font's tables, any other text from the layout the fill made of it (laid out again only where
// that holds the lines within its box alone, a text cut at its box). Every real print runs it over
// the pages it sent and logs what it finds (printing::detail::logLayoutFaults); the fills do not.
QList<LayoutFault> layoutFaults(const Page &page, int pageIndex);
QList<LayoutFault> layoutFaults(const Pages &pages);

} // namespace tallyhost::report
