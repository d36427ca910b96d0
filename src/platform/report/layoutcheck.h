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

// The faults of one page, or of every page. Each text is laid out as it is drawn: cheap, but not
// free, so fills do not run it; the checks (tallyhost-render --check, the sample run, the tests) do.
QList<LayoutFault> layoutFaults(const Page &page, int pageIndex);
QList<LayoutFault> layoutFaults(const Pages &pages);

} // namespace tallyhost::report
