#pragma once

// Inside the report engine: the design format's rules, written once. Every kind of object a design
// file or a block holds, with the keys it takes, what each holds and a number's bounds, the keys that
// build a design on another and on blocks, and the one order keys are written in. The strict JSON
// reader holds a file to them; docs/report-designs.md describes them.

#include "platform/jsonreader.h"

#include <QList>
#include <QStringList>

namespace tallyhost::report::format {

// A design as the loader reads it, its base and blocks composed, and a subreport of it.
const json::Keys &design();
const json::Keys &subreport();
const json::Keys &page();
const json::Keys &margins();
const json::Keys &labels();
const json::Keys &font();
// A group or sort entry written as an object ({"field": ..., "descending": true}).
const json::Keys &order();
const json::Keys &section();
// An object of a section: what every type takes, and what a line takes (its far end) where every
// other type takes a size.
const json::Keys &object();
const QList<json::Key> &lineEnd();
const QList<json::Key> &boxSize();
// A link of a subreport object to its parent's record.
const json::Keys &link();

// What builds a design on another and on blocks: the design it extends, and an include among a
// section's objects; the changes both, and a whole-section include, make.
const json::Key &extends();
const json::Keys &include();
const json::Key &overrides();
const json::Key &omit();

// The name of every key the tables above take.
QStringList allKeys();

// Every key a design, a block or an include may hold, in the order they are written. One order serves
// all of them: where two kinds of object share a key (width, height) they share its place.
const QStringList &writtenOrder();

} // namespace tallyhost::report::format
