#pragma once

#include <QStringList>

namespace tallyhost::render {

// `tallyhost-render --check DESIGN...`: every design (a file, a folder of designs and its blocks/, or
// a design name in the design folders) must load with its blocks and bases, be written in the design
// style, and fill in strict mode (no rows; each parameter it reads given a placeholder). Says what
// fails, file by file; 0 when all pass.
int checkDesigns(const QStringList &designs);

// `tallyhost-render --format FILE...`: writes design and block files in the design style (a folder:
// its designs and its blocks/). 0 unless a file cannot be read or written.
int formatDesigns(const QStringList &files);

} // namespace tallyhost::render
