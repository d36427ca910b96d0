/*
 * Turns the JSON of a report design into a checked `Design` and finds designs by name in the
 * design folders. The text is first composed with the files it builds on, then read from the page
 * and font down to sections and objects; references between parts are checked last, when
 * everything is known. A fault found while reading stops it with an exception that `readDesign`
 * turns into a `DesignError` naming the file, so callers get a whole design or none. Designs found
 * by name are kept in a cache tied to the state of their files, and setting the folders empties
 * it.
 */
#include "platform/report/design.h"

#include "platform/paths.h"
#include "platform/report/composition.h"
#include "platform/report/designformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace tallyhost::report {

namespace {

// Never returns. Callers rely on that: code after a failed check goes on as if the check had
// passed.
[[noreturn]] void fail(const QString &where, const QString &what)
{
    throw json::Fault(where, what);
}

// A formula an object's key holds; none when the key is empty or not given.
Formula formulaOf(const json::Object &r, const QString &key)
{
    const QString text = r.text(key);
    if (text.isEmpty())
        return Formula();
    QString error;
    Formula f = Formula::parse(text, &error);
    if (!f.isValid())
        r.fail(QStringLiteral("\"%1\": %2").arg(key, error));
    return f;
}

// An absent or empty key gives the fallback, while a text that is no colour is refused, so a
// misspelt colour does not quietly print in the default.
QColor colorOf(const json::Object &r, const QString &key, const QColor &fallback)
{
    const QString text = r.text(key);
    if (text.isEmpty())
        return fallback;
    const QColor c = QColor::fromString(text);
    if (!c.isValid())
        r.fail(QStringLiteral("\"%1\" is no colour: \"%2\"").arg(key, text));
    return c;
}

struct Paper {
    const char *name;
    double width, height;
};

// Sizes are in millimetres, upright, with the shorter side first. `readPage` swaps the sides for
// landscape and `isSheet` compares both ways round, so a new entry should keep this form.
const Paper kPapers[] = {
    {"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"A6", 105, 148}, {"B5", 176, 250},
    {"F4", 215, 330}, {"Folio", 215, 330}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6},
};

// The font is inherited key by key: an object that gives only "bold" keeps the family and size of
// the design's font, and the design's own font builds on the defaults of `FontSpec`.
FontSpec readFont(const QJsonObject &json, const FontSpec &base, const QString &where)
{
    FontSpec font = base;
    if (json.isEmpty())
        return font;
    const json::Object r(json, format::font(), where + QStringLiteral(", font"));
    font.family = r.text(QStringLiteral("family"), base.family);
    font.size = r.number(QStringLiteral("size"), base.size);
    font.bold = r.flag(QStringLiteral("bold"), base.bold);
    font.italic = r.flag(QStringLiteral("italic"), base.italic);
    font.underline = r.flag(QStringLiteral("underline"), base.underline);
    return font;
}

// The result holds one horizontal and one vertical flag; with neither key given it is left and
// top. An unknown word is refused instead of falling back to the default.
Qt::Alignment readAlignment(const json::Object &r)
{
    Qt::Alignment a;
    const QString h = r.text(QStringLiteral("align"), QStringLiteral("left"));
    if (h == QLatin1String("left")) a = Qt::AlignLeft;
    else if (h == QLatin1String("center")) a = Qt::AlignHCenter;
    else if (h == QLatin1String("right")) a = Qt::AlignRight;
    else if (h == QLatin1String("justify")) a = Qt::AlignJustify;
    else fail(r.where(), QStringLiteral("\"align\" is left, center, right or justify, not \"%1\"").arg(h));
    const QString v = r.text(QStringLiteral("valign"), QStringLiteral("top"));
    if (v == QLatin1String("top")) a |= Qt::AlignTop;
    else if (v == QLatin1String("middle")) a |= Qt::AlignVCenter;
    else if (v == QLatin1String("bottom")) a |= Qt::AlignBottom;
    else fail(r.where(), QStringLiteral("\"valign\" is top, middle or bottom, not \"%1\"").arg(v));
    return a;
}

// For a formula that must be there. Unlike `formulaOf`, it refuses an empty or blank text, and it
// takes the place and the name of the value from the caller, because list entries have no key of
// their own.
Formula parsedText(const QJsonValue &value, const QString &where, const QString &what)
{
    if (!value.isString() || value.toString().trimmed().isEmpty())
        fail(where, QStringLiteral("%1 must be a field or formula text").arg(what));
    QString error;
    Formula f = Formula::parse(value.toString(), &error);
    if (!f.isValid())
        fail(where, QStringLiteral("%1: %2").arg(what, error));
    return f;
}

// "links": [{"parent": "{ado.norec}", "sub": "{ado.noregistrasifk}"}], "parameters": ["{ado.norec}"]
void readSubreportLinks(const json::Object &r, ObjectDesign &o)
{
    const QJsonArray links = r.list(QStringLiteral("links"));
    const QJsonArray parameters = r.list(QStringLiteral("parameters"));
    // The check needs `o.type`, so `readObject` has to settle the type before it calls this.
    if ((!links.isEmpty() || !parameters.isEmpty()) && o.type != ObjectType::Subreport)
        fail(r.where(), QStringLiteral("\"links\" and \"parameters\" belong to subreport objects"));
    for (const QJsonValue &v : links) {
        if (!v.isObject())
            fail(r.where(), QStringLiteral("each link is {\"parent\": \"{ado.column}\", \"sub\": \"{ado.column}\"}"));
        const json::Object l(v.toObject(), format::link(), r.where() + QStringLiteral(", links"));
        SubreportLink link;
        link.parent = parsedText(l.value(QStringLiteral("parent")), l.where(), QStringLiteral("\"parent\""));
        // The parent side may be a formula, but the subreport side has to be a bare column. A
        // formula that is not one yields an empty name and is refused just below.
        link.subColumn = parsedText(l.value(QStringLiteral("sub")), l.where(), QStringLiteral("\"sub\"")).plainColumn();
        if (link.subColumn.isEmpty())
            fail(l.where(), QStringLiteral("\"sub\" names a column of the subreport's rows, as \"{ado.column}\""));
        o.links << link;
    }
    for (const QJsonValue &v : parameters)
        o.parameters << parsedText(v, r.where() + QStringLiteral(", parameters"), QStringLiteral("each parameter"));
}

ObjectDesign readObject(const QJsonValue &value, const FontSpec &baseFont, const QString &sectionWhere)
{
    if (!value.isObject())
        fail(sectionWhere, QStringLiteral("every object must be a JSON object"));
    const QJsonObject json = value.toObject();
    // The name is read from the raw JSON, before the checked reader exists, so that the reader's
    // messages can say which object is at fault. A name that is not a text reads as empty and is
    // refused too.
    const QString name = json.value(QStringLiteral("name")).toString();
    if (name.isEmpty())
        fail(sectionWhere, QStringLiteral("an object has no \"name\""));
    // How a value that its box does not hold is fitted is the engine's to decide, the same for every
    // design: keys that once let a design choose are refused with the reason, not as unknown.
    for (const char *key : {"canGrow", "minFontSize"})
        if (json.contains(QLatin1String(key)))
            fail(sectionWhere + QStringLiteral(", object ") + name,
                 QStringLiteral("\"%1\" is no longer a design's: a text grows where its band can grow and is set smaller "
                                "where it cannot, whatever its design says (take the key out; \"wordWrap\" lays out a "
                                "value that fits over lines)").arg(QLatin1String(key)));
    const json::Object r(json, format::object(), sectionWhere + QStringLiteral(", object ") + name);
    ObjectDesign o;
    o.name = name;
    // The lower-case key is the form in which `checkReferences` knows the object, while `name`
    // keeps the spelling of the design for messages.
    o.key = name.toLower();
    const QString type = r.text(QStringLiteral("type"));
    static const QHash<QString, ObjectType> types = {
        {QStringLiteral("field"), ObjectType::Field},     {QStringLiteral("text"), ObjectType::Text},
        {QStringLiteral("picture"), ObjectType::Picture}, {QStringLiteral("line"), ObjectType::Line},
        {QStringLiteral("box"), ObjectType::Box},         {QStringLiteral("barcode"), ObjectType::Barcode},
        {QStringLiteral("subreport"), ObjectType::Subreport},
    };
    if (!types.contains(type))
        fail(r.where(), QStringLiteral("\"type\" must be field, text, picture, line, box, barcode or subreport, not \"%1\"").arg(type));
    o.type = types.value(type);
    // A line has a far end where every other object has a size.
    r.refuse(o.type == ObjectType::Line ? format::boxSize() : format::lineEnd());
    const double x = r.number(QStringLiteral("x"), 0);
    const double y = r.number(QStringLiteral("y"), 0);
    if (o.type == ObjectType::Line) {
        // A missing end coordinate takes that of the start: with x 10, y 5 and only "y2" 40 the
        // line runs straight down from 5 to 40.
        o.line = QLineF(x, y, r.number(QStringLiteral("x2"), x), r.number(QStringLiteral("y2"), y));
        // The line keeps its direction, while the rectangle is put upright: a line from (50, 10)
        // to (20, 10) gives a rectangle at x 20 with width 30, not -30.
        o.rect = QRectF(o.line.p1(), o.line.p2()).normalized();
    } else {
        // The fallback of -1 makes a missing size fail the same test as a negative one. Zero is a
        // given size and passes.
        const double w = r.number(QStringLiteral("width"), -1);
        const double h = r.number(QStringLiteral("height"), -1);
        if (w < 0 || h < 0)
            fail(r.where(), QStringLiteral("\"width\" and \"height\" are required"));
        o.rect = QRectF(x, y, w, h);
    }
    o.font = readFont(r.object(QStringLiteral("font")), baseFont, r.where());
    o.align = readAlignment(r);
    o.wordWrap = r.flag(QStringLiteral("wordWrap"));
    o.text = r.text(QStringLiteral("text"));
    o.source = r.text(QStringLiteral("source"));
    if (!o.source.isEmpty()) {
        QString error;
        // The text is parsed while loading, so a faulty formula is reported with its object and
        // not first met during a fill.
        o.formula = Formula::parse(o.source, &error);
        if (!o.formula.isValid())
            fail(r.where(), QStringLiteral("\"source\": %1").arg(error));
    }
    o.nullText = r.text(QStringLiteral("nullText"));
    o.numberFormat = r.text(QStringLiteral("numberFormat"));
    o.dateFormat = r.text(QStringLiteral("dateFormat"));
    o.suppress = r.flag(QStringLiteral("suppress"));
    o.suppressIf = formulaOf(r, QStringLiteral("suppressIf"));
    o.strikeOut = r.flag(QStringLiteral("strikeOut"));
    o.color = colorOf(r, QStringLiteral("color"), Qt::black);
    // An unset fill stays an invalid `QColor`, which can be told apart from every real colour,
    // white included.
    o.fill = colorOf(r, QStringLiteral("fill"), QColor());
    o.lineWidth = r.number(QStringLiteral("lineWidth"), 0.2);
    o.pictureFile = r.text(QStringLiteral("file"));
    o.keepAspect = r.flag(QStringLiteral("keepAspect"), true);
    o.sectionSignature = r.flag(QStringLiteral("sectionSignature"));
    if (o.sectionSignature && o.type != ObjectType::Picture)
        fail(r.where(), QStringLiteral("\"sectionSignature\" belongs to picture objects"));
    // Read for every type of object, so an unknown symbology is refused even where no barcode is
    // drawn. Objects without the key get code128.
    const QString symbology = r.text(QStringLiteral("symbology"), QStringLiteral("code128"));
    if (symbology == QLatin1String("code39")) o.symbology = Symbology::Code39;
    else if (symbology == QLatin1String("code128")) o.symbology = Symbology::Code128;
    else if (symbology == QLatin1String("qr")) o.symbology = Symbology::QrCode;
    else fail(r.where(), QStringLiteral("\"symbology\" is code39, code128 or qr, not \"%1\"").arg(symbology));
    o.showText = r.flag(QStringLiteral("showText"));
    o.quietZones = r.flag(QStringLiteral("quietZones"));
    if (o.quietZones && o.type != ObjectType::Barcode)
        fail(r.where(), QStringLiteral("\"quietZones\" belongs to barcode objects"));
    o.subreport = r.text(QStringLiteral("report"));
    readSubreportLinks(r, o);
    if (o.type == ObjectType::Subreport && o.subreport.isEmpty())
        fail(r.where(), QStringLiteral("a subreport object names its subreport in \"report\""));
    // These two types take their value from "source" alone, so one without it would have nothing
    // to show.
    if ((o.type == ObjectType::Field || o.type == ObjectType::Barcode) && o.source.isEmpty())
        fail(r.where(), QStringLiteral("a %1 object needs a \"source\"").arg(type));
    return o;
}

// Gives each kind its place from the top of the report to the bottom. `readBody` only compares the
// numbers, so a new kind needs a rank that falls between its neighbours.
int bandRank(SectionKind kind)
{
    switch (kind) {
    case SectionKind::ReportHeader: return 0;
    case SectionKind::PageHeader: return 1;
    case SectionKind::GroupHeader: return 2;
    case SectionKind::Detail: return 3;
    case SectionKind::GroupFooter: return 4;
    case SectionKind::ReportFooter: return 5;
    case SectionKind::PageFooter: return 6;
    }
    return 0;
}

// Reads both "groups" and "sort". An entry may be a bare text, which is short for an object with
// only "field"; descending order needs the object form. The order of the list is kept and is the
// order of precedence, the first group being the outermost.
QList<OrderDesign> readOrders(const QJsonArray &array, const QString &where)
{
    QList<OrderDesign> out;
    for (const QJsonValue &v : array) {
        OrderDesign o;
        QString text;
        if (v.isString()) {
            text = v.toString();
        } else if (v.isObject()) {
            const json::Object r(v.toObject(), format::order(), where);
            text = r.text(QStringLiteral("field"));
            o.descending = r.flag(QStringLiteral("descending"));
        } else {
            fail(where, QStringLiteral("each entry is a field text or {\"field\": ..., \"descending\": ...}"));
        }
        QString error;
        o.field = Formula::parse(text, &error);
        if (!o.field.isValid())
            fail(where, QStringLiteral("\"%1\": %2").arg(text, error));
        out << o;
    }
    return out;
}

// Fills one body, the report's own or a subreport's. `names` is shared by all bodies of a design,
// so a name used in the report cannot come again in a subreport. `prefix` is empty for the report
// and names the subreport otherwise.
void readBody(const json::Object &r, BodyDesign &body, const FontSpec &font, QSet<QString> &names, const QString &prefix)
{
    // Groups are read before the sections, because a group header or footer is checked against
    // their number.
    body.groups = readOrders(r.list(QStringLiteral("groups")), prefix + QStringLiteral("groups"));
    body.sort = readOrders(r.list(QStringLiteral("sort")), prefix + QStringLiteral("sort"));
    const QJsonObject formulas = r.object(QStringLiteral("formulas"));
    for (auto it = formulas.constBegin(); it != formulas.constEnd(); ++it) {
        if (!it.value().isString())
            fail(prefix + QStringLiteral("formula ") + it.key(), QStringLiteral("must be a text"));
        QString error;
        const Formula f = Formula::parse(it.value().toString(), &error);
        if (!f.isValid())
            fail(prefix + QStringLiteral("formula ") + it.key(), error);
        // Formula names are kept in lower case, like object keys, so that `checkReferences` can
        // look for both in one set.
        body.formulas.insert(it.key().toLower(), f);
    }
    static const QHash<QString, SectionKind> kinds = {
        {QStringLiteral("reportHeader"), SectionKind::ReportHeader},
        {QStringLiteral("pageHeader"), SectionKind::PageHeader},
        {QStringLiteral("groupHeader"), SectionKind::GroupHeader},
        {QStringLiteral("detail"), SectionKind::Detail},
        {QStringLiteral("groupFooter"), SectionKind::GroupFooter},
        {QStringLiteral("reportFooter"), SectionKind::ReportFooter},
        {QStringLiteral("pageFooter"), SectionKind::PageFooter},
    };
    const QJsonArray sections = r.list(QStringLiteral("sections"));
    int lastRank = -1, lastGroup = 0;
    for (const QJsonValue &v : sections) {
        if (!v.isObject())
            fail(prefix + QStringLiteral("sections"), QStringLiteral("every section must be a JSON object"));
        const QString name = v.toObject().value(QStringLiteral("name")).toString();
        if (name.isEmpty())
            fail(prefix + QStringLiteral("sections"), QStringLiteral("a section has no \"name\""));
        const QString where = QStringLiteral("section ") + name;
        if (names.contains(name.toLower()))
            fail(where, QStringLiteral("the name is used twice"));
        // Sections and objects draw on the same set of names: an object cannot be called what an
        // earlier section is called, not even in other letter case.
        names.insert(name.toLower());
        const json::Object s(v.toObject(), format::section(), where);
        SectionDesign section;
        section.name = name;
        section.key = name.toLower();
        const QString kind = s.text(QStringLiteral("kind"));
        if (!kinds.contains(kind))
            fail(where, QStringLiteral("\"kind\" must be reportHeader, pageHeader, groupHeader, detail, groupFooter, reportFooter or pageFooter, not \"%1\"").arg(kind));
        section.kind = kinds.value(kind);
        section.group = int(s.number(QStringLiteral("group"), 0));
        // With two groups, 1 and 2 are accepted and 0 and 3 are refused. A header or footer
        // without "group" reads as 0 and so fails here as well.
        if (section.kind == SectionKind::GroupHeader || section.kind == SectionKind::GroupFooter) {
            if (section.group < 1 || section.group > body.groups.size())
                fail(where, QStringLiteral("\"group\" must name one of the %1 groups (1 is the outermost)").arg(body.groups.size()));
        }
        section.height = s.number(QStringLiteral("height"), 0);
        section.suppress = s.flag(QStringLiteral("suppress"));
        section.suppressIf = formulaOf(s, QStringLiteral("suppressIf"));
        section.showIf = formulaOf(s, QStringLiteral("showIf"));
        section.newPageBefore = s.flag(QStringLiteral("newPageBefore"));
        section.newPageAfter = s.flag(QStringLiteral("newPageAfter"));
        section.keepTogether = s.flag(QStringLiteral("keepTogether"));
        const int rank = bandRank(section.kind);
        // A section may not rank below the one before it. Within the same kind, group headers go
        // upwards and group footers downwards: headers 1, 2 and footers 2, 1 pass, headers 2, 1 do
        // not. Equal places are allowed, so a body can have several detail sections or two headers
        // for one group.
        const bool outOfOrder = rank < lastRank
            || (rank == lastRank && section.kind == SectionKind::GroupHeader && section.group < lastGroup)
            || (rank == lastRank && section.kind == SectionKind::GroupFooter && section.group > lastGroup);
        if (outOfOrder)
            fail(where, QStringLiteral("sections must come in band order: report header, page header, group headers (outermost first), details, group footers (innermost first), report footer, page footer"));
        lastRank = rank;
        lastGroup = section.group;
        for (const QJsonValue &o : s.list(QStringLiteral("objects"))) {
            ObjectDesign object = readObject(o, font, where);
            if (names.contains(object.name.toLower()))
                fail(where, QStringLiteral("the object name \"%1\" is used twice").arg(object.name));
            names.insert(object.name.toLower());
            section.objects << object;
        }
        body.sections << section;
    }
}

// An absent or empty "page" leaves the defaults of `PageDesign` as they are. Otherwise the size is
// built up in steps: A4, then the named paper, then "width" and "height", then the orientation.
PageDesign readPage(const QJsonObject &json)
{
    PageDesign page;
    if (json.isEmpty())
        return page;
    const json::Object r(json, format::page(), QStringLiteral("page"));
    const QJsonValue paper = r.value(QStringLiteral("paper"));
    double w = 210, h = 297;
    if (paper.isString()) {
        if (!namedPaperSize(paper.toString(), &w, &h))
            fail(QStringLiteral("page"), QStringLiteral("unknown paper \"%1\"").arg(paper.toString()));
    } else if (!paper.isUndefined() && !paper.isNull()) {
        fail(QStringLiteral("page"), QStringLiteral("\"paper\" is a paper name; give \"width\" and \"height\" for other sizes"));
    }
    // A given side replaces that of the paper, one at a time: A4 with only "height" 100 becomes
    // 210 by 100.
    w = r.number(QStringLiteral("width"), w);
    h = r.number(QStringLiteral("height"), h);
    const QString orientation = r.text(QStringLiteral("orientation"), QStringLiteral("portrait"));
    if (orientation == QLatin1String("landscape")) {
        page.orientation = QPageLayout::Landscape;
        // The swap comes after the explicit sizes and applies to them too: width 100 and height
        // 200 with landscape give a page 200 wide and 100 high. Sizes are therefore written as for
        // the upright sheet.
        std::swap(w, h);
    } else if (orientation != QLatin1String("portrait")) {
        fail(QStringLiteral("page"), QStringLiteral("\"orientation\" is portrait or landscape"));
    }
    page.width = w;
    page.height = h;
    const QJsonObject margins = r.object(QStringLiteral("margins"));
    if (!margins.isEmpty()) {
        const json::Object m(margins, format::margins(), QStringLiteral("page, margins"));
        // Once "margins" holds anything, a side it leaves out is 10. Without it the margins of
        // `PageDesign` stay.
        page.margins = QMarginsF(m.number(QStringLiteral("left"), 10), m.number(QStringLiteral("top"), 10),
                                 m.number(QStringLiteral("right"), 10), m.number(QStringLiteral("bottom"), 10));
    }
    // Tested after the swap, against the sides as they will be used. On A5 landscape, 210 by 148,
    // top and bottom margins of 74 each add up to 148 and are refused.
    if (page.margins.left() + page.margins.right() >= page.width || page.margins.top() + page.margins.bottom() >= page.height)
        fail(QStringLiteral("page"), QStringLiteral("the margins leave no room on the paper"));
    const QJsonObject labels = r.object(QStringLiteral("labels"));
    if (!labels.isEmpty()) {
        const json::Object l(labels, format::labels(), QStringLiteral("page, labels"));
        page.labels.across = int(l.number(QStringLiteral("across"), 1));
        page.labels.down = int(l.number(QStringLiteral("down"), 1));
        page.labels.width = l.number(QStringLiteral("width"), 0);
        page.labels.height = l.number(QStringLiteral("height"), 0);
        page.labels.gapX = l.number(QStringLiteral("gapX"), 0);
        page.labels.gapY = l.number(QStringLiteral("gapY"), 0);
        // The size of a label has no usable default, so leaving it out reads as 0 and is refused,
        // while the counts fall back to 1 and the gaps to 0.
        if (page.labels.width <= 0 || page.labels.height <= 0)
            fail(QStringLiteral("page, labels"), QStringLiteral("\"width\" and \"height\" of one label are required"));
    }
    return page;
}

// `within` is empty for the report's own body and holds the subreport's name otherwise. Since no
// subreport may hold another, nesting stops at one level and a subreport can never come to include
// itself.
void checkSubreportRefs(const BodyDesign &body, const Design &design, const QString &within)
{
    for (const SectionDesign &s : body.sections)
        for (const ObjectDesign &o : s.objects)
            if (o.type == ObjectType::Subreport) {
                if (!design.subreports.contains(o.subreport))
                    fail(QStringLiteral("section %1, object %2").arg(s.name, o.name),
                         QStringLiteral("no subreport \"%1\" in \"subreports\"").arg(o.subreport));
                if (!within.isEmpty())
                    fail(QStringLiteral("section %1, object %2").arg(s.name, o.name),
                         QStringLiteral("a subreport cannot hold another subreport"));
            }
}

} // namespace

// Tells whether the page has the size of a listed paper, upright or lying. A page of 216 by 279
// counts as Letter, being 0.1 and 0.4 off; a page of 216 by 280 is 0.6 off in height and does not.
bool isSheet(const PageDesign &page)
{
    constexpr double kTolerance = 0.5; // millimetres: a size written to its tenth
    for (const Paper &p : kPapers)
        if ((qAbs(page.width - p.width) < kTolerance && qAbs(page.height - p.height) < kTolerance)
            || (qAbs(page.width - p.height) < kTolerance && qAbs(page.height - p.width) < kTolerance))
            return true;
    return false;
}

// Letter case does not matter. The sizes are written only when the name is found, and always
// upright, leaving the orientation to the caller.
bool namedPaperSize(const QString &name, double *width, double *height)
{
    for (const Paper &p : kPapers) {
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
            *width = p.width;
            *height = p.height;
            return true;
        }
    }
    return false;
}

namespace {

// Every "{@name}" of a design names one of its formulas or objects: a misspelt name is found when the
// design is loaded, not as a blank on paper.
void checkReferences(const Design &design)
{
    QSet<QString> known;
    // All bodies go into one set before anything is checked, so a subreport may refer to a formula
    // of the report and the other way round. Section names are not added, so a reference to a
    // section is refused.
    auto addBody = [&known](const BodyDesign &body) {
        for (auto it = body.formulas.constBegin(); it != body.formulas.constEnd(); ++it)
            known.insert(it.key());
        for (const SectionDesign &s : body.sections)
            for (const ObjectDesign &o : s.objects)
                known.insert(o.key);
    };
    addBody(design);
    for (const SubreportDesign &sub : design.subreports)
        addBody(sub);
    forEachFormula(design, [&known](const Formula &f, const QString &where) {
        for (const QString &name : f.references())
            if (!known.contains(name))
                fail(where, QStringLiteral("{@%1} names no formula or object of the design").arg(name));
    });
}

} // namespace

// The one place that knows where a design holds formulas. `checkReferences` and `parametersOf`
// both depend on it, so a new formula member has to be visited here or its misspelt names and its
// parameters go unnoticed. Optional formulas that were not given are visited too, so a visitor has
// to cope with an empty one.
void forEachFormula(const Design &design, const std::function<void(const Formula &, const QString &where)> &visit)
{
    auto body = [&visit](const BodyDesign &b, const QString &prefix) {
        for (auto it = b.formulas.constBegin(); it != b.formulas.constEnd(); ++it)
            visit(*it, prefix + QStringLiteral("formula ") + it.key());
        for (const OrderDesign &o : b.groups)
            visit(o.field, prefix + QStringLiteral("groups"));
        for (const OrderDesign &o : b.sort)
            visit(o.field, prefix + QStringLiteral("sort"));
        for (const SectionDesign &s : b.sections) {
            const QString where = prefix + QStringLiteral("section ") + s.name;
            visit(s.suppressIf, where);
            visit(s.showIf, where);
            for (const ObjectDesign &o : s.objects) {
                const QString at = where + QStringLiteral(", object ") + o.name;
                visit(o.formula, at);
                visit(o.suppressIf, at);
                // Only the parent side of a link is a formula; the other side was reduced to a
                // column name when it was read.
                for (const SubreportLink &l : o.links)
                    visit(l.parent, at);
                for (const Formula &p : o.parameters)
                    visit(p, at);
            }
        }
    };
    body(design, QString());
    for (const SubreportDesign &sub : design.subreports)
        body(sub, QStringLiteral("subreport ") + sub.name + QStringLiteral(", "));
}

// Each parameter name comes once, however many formulas use it, and the list is sorted so that it
// does not depend on the order of the visits.
QStringList parametersOf(const Design &design)
{
    QStringList out;
    forEachFormula(design, [&out](const Formula &f, const QString &) {
        for (const QString &p : f.parameters())
            if (!out.contains(p))
                out << p;
    });
    out.sort();
    return out;
}

namespace {

std::shared_ptr<const Design> readDesign(const QJsonObject &json, const QString &fileName)
{
    auto design = std::make_shared<Design>();
    design->fileName = fileName;
    // Faults raised while reading know the place in the design but not the file. They are caught
    // here, at the one point where the file name is known, and passed on as a `DesignError`.
    try {
        const json::Object r(json, format::design());
        // A design without a name takes that of its file less the last extension:
        // "stock.monthly.json" gives "stock.monthly".
        design->name = r.text(QStringLiteral("name"), QFileInfo(fileName).completeBaseName());
        design->page = readPage(r.object(QStringLiteral("page")));
        // Has to come before the bodies, because objects of the report and of the subreports alike
        // start from this font.
        design->font = readFont(r.object(QStringLiteral("font")), FontSpec(), QStringLiteral("design"));
        QSet<QString> names;
        readBody(r, *design, design->font, names, QString());
        const QJsonObject subs = r.object(QStringLiteral("subreports"));
        for (auto it = subs.constBegin(); it != subs.constEnd(); ++it) {
            if (!it.value().isObject())
                fail(QStringLiteral("subreport ") + it.key(), QStringLiteral("must be a JSON object"));
            const json::Object sr(it.value().toObject(), format::subreport(), QStringLiteral("subreport ") + it.key());
            SubreportDesign sub;
            sub.name = it.key();
            readBody(sr, sub, design->font, names, QStringLiteral("subreport ") + it.key() + QStringLiteral(", "));
            design->subreports.insert(it.key(), sub);
        }
        // The checks wait until all subreports are read, because the report's own body is read
        // first and may name any of them. `checkReferences` needs every body for the same reason.
        checkSubreportRefs(*design, *design, QString());
        for (const SubreportDesign &sub : std::as_const(design->subreports))
            checkSubreportRefs(sub, *design, sub.name);
        checkReferences(*design);
    } catch (const json::Fault &f) {
        throw DesignError(fileName, f.text());
    }
    return design;
}

// Reads from disk on every call. `files`, when asked for, receives the files the composed design
// was made from, which `findDesignIfAny` needs to notice later changes.
std::shared_ptr<const Design> loadDesign(const QString &fileName, QStringList *files)
{
    composition::Composed composed = composition::compose(composition::readObjectFile(fileName), fileName);
    if (files)
        *files = composed.files;
    return readDesign(composed.design, fileName);
}

} // namespace

// For a design held in memory. It passes through the same composing and checks as one read from a
// file, and `fileName` serves for messages and the fallback name. Nothing is put in the cache.
std::shared_ptr<const Design> parseDesign(const QByteArray &json, const QString &fileName)
{
    return readDesign(composition::compose(composition::readObjectText(json, fileName), fileName).design, fileName);
}

// Goes past the cache and the design folders: the file is read anew each time.
std::shared_ptr<const Design> loadDesignFile(const QString &fileName)
{
    return loadDesign(fileName, nullptr);
}

namespace {

// A design read once and kept while none of the files it was made from (its own, its base's, its
// blocks') has changed.
struct FileStamp {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &path)
{
    const QFileInfo info(path);
    // A file that does not exist gets size -1, which no real file has, so deleting a file, or
    // creating one that was absent, changes its stamp.
    return FileStamp{path, info.lastModified(), info.exists() ? info.size() : -1};
}

struct CachedDesign {
    QList<FileStamp> files;
    std::shared_ptr<const Design> design;
    bool current() const
    {
        for (const FileStamp &f : files)
            if (!(stampOf(f.path) == f))
                return false;
        // A new entry has no files, so the loop finds nothing changed; the null design is what
        // marks it as still to be loaded.
        return design != nullptr;
    }
};

QStringList &folderList()
{
    static QStringList folders;
    return folders;
}

QHash<QString, CachedDesign> &designCache()
{
    static QHash<QString, CachedDesign> cache;
    return cache;
}

} // namespace

void setDesignFolders(const QStringList &folders)
{
    folderList() = folders;
    // Entries are kept by path, and the new folders may lead to other files. Designs already
    // handed out stay valid, because their holders share ownership.
    designCache().clear();
}

QStringList designFolders()
{
    // Folders set by the program replace the defaults entirely; setting an empty list brings the
    // defaults back. Among these the environment variable's folder comes before the one beside the
    // program, so its designs win.
    if (!folderList().isEmpty())
        return folderList();
    QStringList out;
    const QString env = qEnvironmentVariable("TALLYHOST_REPORTS_DIR");
    if (!env.isEmpty())
        out << env;
    out << paths::programFile(QStringLiteral("reports"));
    return out;
}

std::shared_ptr<const Design> findDesignIfAny(const QString &name)
{
    // A design name is a plain file name: nothing from outside can point elsewhere.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    // A slash is outside the allowed characters, so "sub/list" is refused, as is a name starting
    // with a dot. Two dots in a row pass the pattern, as in "a..b", and are therefore tested
    // separately. A bad name throws, while a good name without a file gives null.
    if (!plain.match(name).hasMatch() || name.contains(QLatin1String("..")))
        throw DesignError(name, QStringLiteral("not a design name"));
    // The first folder holding the file decides. A faulty design there raises its error and the
    // later folders are not tried.
    for (const QString &folder : designFolders()) {
        const QString path = QDir(folder).filePath(name + QStringLiteral(".json"));
        const QFileInfo info(path);
        if (!info.isFile())
            continue;
        // The reference points into the hash, so nothing may be added to the cache until the entry
        // is filled and returned.
        CachedDesign &cached = designCache()[path];
        if (!cached.current()) {
            QStringList files;
            // Emptied before loading: if the load throws, the entry has no design, and the next
            // call reads the file again instead of returning the outdated one.
            cached = CachedDesign();
            cached.design = loadDesign(path, &files);
            // Every file the design was composed from is stamped, not just `path`, so an edit to a
            // shared base reloads the designs built on it.
            for (const QString &f : std::as_const(files))
                cached.files << stampOf(f);
        }
        return cached.design;
    }
    return nullptr;
}

// For callers that cannot go on without the design: a missing one becomes an error listing the
// folders searched. `findDesignIfAny` leaves that decision to its caller.
std::shared_ptr<const Design> findDesign(const QString &name)
{
    if (std::shared_ptr<const Design> design = findDesignIfAny(name))
        return design;
    throw DesignError(name + QStringLiteral(".json"),
                      QStringLiteral("no such design in %1").arg(designFolders().join(QStringLiteral(", "))));
}

} // namespace tallyhost::report
