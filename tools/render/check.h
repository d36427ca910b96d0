#pragma once

#include <QStringList>

#include <functional>

namespace tallyhost::report {
class Report;
}

namespace tallyhost::render {

// What a check with rows gives each design's report before it fills it: the rows or the query, the
// texts and the parameters of the command line.
using Feed = std::function<void(report::Report &)>;

// `tallyhost-render --check DESIGN...`: every design (a file, a folder of designs and its blocks/, or
// a design name in the design folders) must load with its blocks and bases, be written in the design
// style, and fill in strict mode (no rows; each parameter it reads given a placeholder). With a feed
// (--rows, --sql) each design is also filled with what it gives and must print every text whole and
// none over another (each parameter the feed leaves unset given a placeholder). Says what fails, file
// by file; 0 when all pass.
int checkDesigns(const QStringList &designs, const Feed &feed = {});

// `tallyhost-render --format FILE...`: writes design and block files in the design style (a folder:
// its designs and its blocks/). 0 unless a file cannot be read or written.
int formatDesigns(const QStringList &files);

} // namespace tallyhost::render
