#pragma once

#include <QList>
#include <QString>

namespace tallyhost::doc {

class Module;

// The document index of the modules' tables, as Markdown: for each module, each selector with the
// document it prints, its window, kind, design, printer key (and the key a preview preselects when
// it is another) and the shared steps it uses. Hospital IT reads it to know which printer key each
// document prints on; docs/document-index.md is this text.
QString documentIndex(const QList<const Module *> &modules);

} // namespace tallyhost::doc
