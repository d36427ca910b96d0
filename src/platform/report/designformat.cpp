/*
 * Builds the tables that say which keys each kind of object in a design takes, what kind of value
 * each holds and the bounds of its numbers. Each table is a function-local static, made on the
 * first call and handed out by reference afterwards, so one table can draw on another without
 * depending on initialization order, and a caller may keep the reference. object() merges in
 * lineEnd() and boxSize(), and include() holds copies of overrides() and omit(). writtenOrder() is
 * a separate list, so a new key has to be entered there as well as in its table.
 */
#include "platform/report/designformat.h"

#include "platform/report/design.h"

using tallyhost::json::Key;
using tallyhost::json::Keys;
using tallyhost::json::Kind;
using tallyhost::json::Nulls;
using namespace tallyhost::json::keys;

namespace tallyhost::report::format {

namespace {

using json::keys::object; // beside the object kind's own table, object() below

// A body's data rules and sections: a design's and each subreport's.
QList<Key> bodyKeys() { return {list("groups"), list("sort"), object("formulas"), list("sections")}; }

} // namespace

// Spells out the four body keys itself instead of calling bodyKeys(), so a data rule added for
// bodies must be added here too before a whole design takes it.
const Keys &design()
{
    // A null stands for a key not given all through a design: an override takes a key away with it.
    static const Keys keys{{text("name"), object("page"), object("font"), list("groups"), list("sort"), object("formulas"),
                            list("sections"), object("subreports")}};
    return keys;
}

// Takes the body keys alone: a subreport is named by its key in the parent's "subreports" object,
// and it has no page, font or subreports of its own.
const Keys &subreport()
{
    static const Keys keys{bodyKeys()};
    return keys;
}

const Keys &page()
{
    // "paper" is a paper name or not given; the loader says so in its own words.
    static const Keys keys{{any("paper"), number("width", 5, 2000), number("height", 5, 5000), text("orientation"),
                            object("margins"), object("labels")}};
    return keys;
}

// Each side is bounded by itself; how the four together fit the page's width and height is not
// part of this table.
const Keys &margins()
{
    static const Keys keys{{number("left", 0, 500), number("top", 0, 500), number("right", 0, 500), number("bottom", 0, 500)}};
    return keys;
}

// LabelGrid's default width of 0, which enabled() reads as no label width, lies below the least
// width taken here, so it stands only for a width that was not given.
const Keys &labels()
{
    static const Keys keys{{number("across", 1, 100), number("down", 1, 200), number("width", 1, 2000),
                            number("height", 1, 5000), number("gapX", 0, 500), number("gapY", 0, 500)}};
    return keys;
}

// The least size here is below kSmallestFontSize: a design may ask for 4 points, as that constant
// limits the shrinking of text and not what may be written.
const Keys &font()
{
    static const Keys keys{{text("family"), number("size", 1, 200), flag("bold"), flag("italic"), flag("underline")}};
    return keys;
}

const Keys &order()
{
    static const Keys keys{{text("field"), flag("descending")}};
    return keys;
}

const Keys &section()
{
    // The name is read first, whatever it holds: a section without one is refused as such.
    static const Keys keys{{any("name"), text("kind"), number("group", 0, 50), number("height", 0, 2000), flag("suppress"),
                            text("suppressIf"), text("showIf"), flag("newPageBefore"), flag("newPageAfter"),
                            flag("keepTogether"), list("objects")}};
    return keys;
}

const QList<Key> &lineEnd()
{
    static const QList<Key> keys{number("x2", -1000, 2000), number("y2", -1000, 2000)};
    return keys;
}

// A size may be 0 but not negative, while the positions in object() may be negative, down to
// -1000.
const QList<Key> &boxSize()
{
    static const QList<Key> keys{number("width", 0, 2000), number("height", 0, 2000)};
    return keys;
}

const Keys &object()
{
    // One table serves all object types, so it takes "x2" and "y2" beside "width" and "height";
    // which pair suits the type is not decided here.
    static const Keys keys = Keys{{any("name"), text("type"), number("x", -1000, 2000), number("y", -1000, 2000),
                                   object("font"), text("align"), text("valign"), flag("wordWrap"),
                                   text("text"), text("source"), text("nullText"), text("numberFormat"),
                                   text("dateFormat"), flag("suppress"), text("suppressIf"), flag("strikeOut"),
                                   text("color"), text("fill"), number("lineWidth", 0, 50), text("file"),
                                   flag("keepAspect"), flag("sectionSignature"), text("symbology"), flag("showText"),
                                   flag("quietZones"), text("report"), list("links"), list("parameters")}}
                                 .with(lineEnd())
                                 .with(boxSize());
    return keys;
}

const Keys &link()
{
    // Both are a field or formula text; the loader says so in its own words.
    static const Keys keys{{any("parent"), any("sub")}};
    return keys;
}

const Key &extends()
{
    static const Key key{.name = QStringLiteral("extends"), .kind = Kind::Text,
                         .wrongKind = QStringLiteral("\"extends\" names a design of the same folder, as \"crRincianBiayaPelayanan\"")};
    return key;
}

// Only the outer shape is described: the entries' names are the design's own, so they cannot be
// listed as keys.
const Key &overrides()
{
    static const Key key{.name = QStringLiteral("overrides"), .kind = Kind::Object,
                         .wrongKind = QStringLiteral("\"overrides\" is an object: {\"Name\": {\"key\": value, ...}}")};
    return key;
}

const Key &omit()
{
    static const Key key{.name = QStringLiteral("omit"), .kind = Kind::List, .wrongKind = QStringLiteral("\"omit\" is a list of names")};
    return key;
}

const Keys &include()
{
    // An include's offset has no bounds of its own, unlike an object's "x" and "y", and both keys
    // share one message for a wrong kind.
    const auto place = [](const char *name) {
        return Key{.name = QString::fromLatin1(name), .kind = Kind::Number, .min = -json::kUnbounded, .max = json::kUnbounded,
                   .wrongKind = QStringLiteral("\"x\" and \"y\" are numbers (millimetres)")};
    };
    // What builds a design is held to the letter: a null there is a fault, not a key left out.
    static const Keys keys{.keys = {any("include"), place("x"), place("y"), overrides(), omit()},
                           .nulls = Nulls::Refused,
                           .unknown = QStringLiteral("an include among objects takes \"x\", \"y\", \"overrides\" and \"omit\", not \"%1\"")};
    return keys;
}

QStringList allKeys()
{
    // lineEnd() and boxSize() need no mention because object() already contains their keys;
    // extends() is in none of the tables, so it must be named by itself.
    return json::keyNames({&design(), &subreport(), &page(), &margins(), &labels(), &font(), &order(), &section(),
                           &object(), &link(), &include()},
                          {extends(), overrides(), omit()});
}

const QStringList &writtenOrder()
{
    // A key missing from this list is not lost when a design is written: orderedKeys() puts it
    // after all the listed ones, by name.
    static const QStringList order = {
        "name", "block", "extends", "include", "type", "kind", "group", "paper", "x", "y", "x2", "y2", "width",
        "height", "orientation", "margins", "left", "top", "right", "bottom", "labels", "across", "down", "gapX",
        "gapY", "page", "field", "descending", "text", "source", "report", "links", "parent", "sub", "parameters",
        "file", "keepAspect", "sectionSignature", "symbology", "showText", "quietZones", "nullText", "numberFormat", "dateFormat", "font", "family",
        "size", "bold", "italic", "underline", "align", "valign", "wordWrap", "strikeOut", "color",
        "fill", "lineWidth", "suppress", "suppressIf", "showIf", "newPageBefore", "newPageAfter", "keepTogether",
        "groups", "sort", "formulas", "overrides", "omit", "sections", "subreports", "objects",
    };
    return order;
}

} // namespace tallyhost::report::format
