#pragma once

#include <QByteArray>
#include <QJsonObject>

namespace tallyhost::report {

// The one way design and block files are written, so a change to a design reads as a change of the
// lines it touches: two blanks of indent, keys in a fixed order (name and type first, then place and
// size, content, look, conditions), one section per line up to its objects, one object per line,
// formulas and overrides one per line, everything else on the line of its key. Numbers print in
// their shortest form (26, not 26.0). `tallyhost-render --format` writes files this way and
// `tallyhost-render --check` refuses a file that is not.
QByteArray styledDesign(const QJsonObject &design);

} // namespace tallyhost::report
