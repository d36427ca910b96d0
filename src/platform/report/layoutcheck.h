#pragma once

#include "platform/report/pages.h"

#include <QList>
#include <QString>

namespace tallyhost::report {

// A text that does not print whole or prints over another: found on the pages a fill made, as the
// painter and the PDF writer draw them, so a design whose box is too small for what it shows can be
// mended before a ward prints a cut name.
struct LayoutFault {
    enum class Kind {
        Clipped,     // part of the text is cut off at the edge of its box (a box that cannot grow)
        Overprinted, // the text is drawn over another text of the page
    };
    Kind kind = Kind::Clipped;
    int page = 0;   // 0-based
    QString object; // the design object of the text
    QString other;  // Overprinted: the object of the text it is drawn over

    // "page 1: fldJenisPeserta is cut off: its text does not fit its box" (object names only: the
    // texts may be patient data).
    QString describe() const;
};

// The faults of one page, or of every page. Each text is measured as it is drawn: a plain line from
// its font's tables, any other text from the layout the fill made of it (laid out again only where
// that holds the lines within its box alone, a text cut at its box). Every real print runs it over
// the pages it sent and logs what it finds (printing::detail::logLayoutFaults); the fills do not.
QList<LayoutFault> layoutFaults(const Page &page, int pageIndex);
QList<LayoutFault> layoutFaults(const Pages &pages);

} // namespace tallyhost::report
