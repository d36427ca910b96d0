#pragma once

#include <QStringList>

namespace tallyhost::report {
struct Design;
}

namespace tallyhost::render {

// Figures read down their right edge: a right-aligned number field of a detail section is an
// amount column, and its heading (the lowest fixed text of the page, report or group headers that
// stands over the column's right end, covers at least half of it and is at most twice as wide) must
// be right-aligned and end where the figures end.
// Says, per column, what is out of line; empty when every amount column is in line.
QStringList amountColumnFaults(const report::Design &design);

} // namespace tallyhost::render
