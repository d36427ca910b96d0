#pragma once

// Inside the report engine: a design file as written (with "extends" and "include") turned into the
// one plain design object the loader checks. Blocks are files of reports/blocks/ beside the design.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace tallyhost::report::composition {

struct Composed {
    QJsonObject design;  // no "extends", no "include" left
    QStringList files;   // every file read for it, the design's own first
};

// Reads a JSON file that must hold one object; throws DesignError naming the file.
QJsonObject readObjectFile(const QString &fileName);
// The same for text already read (fileName only names it in errors).
QJsonObject readObjectText(const QByteArray &text, const QString &fileName);

// Resolves what a design builds on: its base design ("extends", a design of the same folder) and its
// blocks ("include", reports/blocks/NAME.json in the design's folder), with their overrides and
// omissions. Throws DesignError naming the file at fault.
Composed compose(const QJsonObject &design, const QString &fileName);

// The block file an include names, for a design in this folder.
QString blockFile(const QString &designFolder, const QString &blockName);

} // namespace tallyhost::report::composition
