#pragma once

#include "platform/printer.h"

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QPageSize>

namespace tallyhost::printing {

// The CUPS options a paged job carries: the paper its pages are laid out on and what the printer
// set-up chose. They are made from those alone, whatever carries the job to the print server.
struct JobOption {
    QByteArray name;
    QByteArray value;
    bool operator==(const JobOption &) const = default;
};
using JobOptions = QList<JobOption>;

// The PWG name of a paper size: a standard size's own ("iso_a4_210x297mm", "na_letter_8.5x11in"),
// else the size in millimetres as CUPS names a custom one ("custom_70x50mm_70x50mm", even for whole
// inches). The size is taken as the layout gives it (width across the printer, length along its
// feed).
QByteArray mediaName(const QPageSize &paper);

// The options of a job whose pages all lie on this paper:
//  - "media", the paper's name, or with a paper source chosen "media-col" (the size in hundredths
//    of a millimetre and "media-source"), which is how a job names a tray with its paper;
//  - "orientation-requested": 3 (portrait) or 4 (landscape), as the layout says;
//  - "print-scaling=none" and "fit-to-page=false": the pages are printed at their own size, never
//    shrunk to the printer's margins or grown to its paper;
//  - "sides", when the set-up chose one- or two-sided printing.
// A source that is no keyword (letters, digits, ".", "_", "-") is left out: the queue's own applies.
JobOptions jobOptions(const QPageLayout &paper, const PaperFeed &feed);

} // namespace tallyhost::printing
