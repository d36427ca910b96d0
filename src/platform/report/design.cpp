#include "platform/report/design.h"

#include "platform/paths.h"
#include "platform/report/composition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace tallyhost::report {

namespace {

struct Failure {
    QString reason;
};

[[noreturn]] void fail(const QString &where, const QString &what)
{
    throw Failure{where.isEmpty() ? what : where + QStringLiteral(": ") + what};
}

// Reads one JSON object and refuses keys it does not know, so a misspelt key is found at once.
class ObjectReader {
public:
    ObjectReader(const QJsonObject &object, QString where) : m_object(object), m_where(std::move(where)) {}

    ~ObjectReader() noexcept(false)
    {
        if (std::uncaught_exceptions() > 0)
            return;
        for (auto it = m_object.constBegin(); it != m_object.constEnd(); ++it)
            if (!m_used.contains(it.key()))
                fail(m_where, QStringLiteral("unknown key \"%1\"").arg(it.key()));
    }

    bool has(const QString &key) const { return m_object.contains(key); }
    const QString &where() const { return m_where; }

    QJsonValue value(const QString &key)
    {
        m_used.insert(key);
        return m_object.value(key);
    }

    QString string(const QString &key, const QString &fallback = QString())
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isString())
            fail(m_where, QStringLiteral("\"%1\" must be a text").arg(key));
        return v.toString();
    }

    double number(const QString &key, double fallback, double min = -1e6, double max = 1e6)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isDouble())
            fail(m_where, QStringLiteral("\"%1\" must be a number").arg(key));
        const double d = v.toDouble();
        if (!(d >= min && d <= max))
            fail(m_where, QStringLiteral("\"%1\" must lie between %2 and %3").arg(key).arg(min).arg(max));
        return d;
    }

    bool boolean(const QString &key, bool fallback = false)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isBool())
            fail(m_where, QStringLiteral("\"%1\" must be true or false").arg(key));
        return v.toBool();
    }

    QJsonObject object(const QString &key)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            return QJsonObject();
        if (!v.isObject())
            fail(m_where, QStringLiteral("\"%1\" must be an object").arg(key));
        return v.toObject();
    }

    QJsonArray array(const QString &key)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            return QJsonArray();
        if (!v.isArray())
            fail(m_where, QStringLiteral("\"%1\" must be a list").arg(key));
        return v.toArray();
    }

    Formula formula(const QString &key)
    {
        const QString text = string(key);
        if (text.isEmpty())
            return Formula();
        QString error;
        Formula f = Formula::parse(text, &error);
        if (!f.isValid())
            fail(m_where, QStringLiteral("\"%1\": %2").arg(key, error));
        return f;
    }

    QColor color(const QString &key, const QColor &fallback)
    {
        const QString text = string(key);
        if (text.isEmpty())
            return fallback;
        const QColor c = QColor::fromString(text);
        if (!c.isValid())
            fail(m_where, QStringLiteral("\"%1\" is no colour: \"%2\"").arg(key, text));
        return c;
    }

private:
    QJsonObject m_object;
    QString m_where;
    QSet<QString> m_used;
};

struct Paper {
    const char *name;
    double width, height;
};

const Paper kPapers[] = {
    {"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"A6", 105, 148}, {"B5", 176, 250},
    {"F4", 215, 330}, {"Folio", 215, 330}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6},
};

FontSpec readFont(const QJsonObject &json, const FontSpec &base, const QString &where)
{
    FontSpec font = base;
    if (json.isEmpty())
        return font;
    ObjectReader r(json, where + QStringLiteral(", font"));
    font.family = r.string(QStringLiteral("family"), base.family);
    font.size = r.number(QStringLiteral("size"), base.size, 1, 200);
    font.bold = r.boolean(QStringLiteral("bold"), base.bold);
    font.italic = r.boolean(QStringLiteral("italic"), base.italic);
    font.underline = r.boolean(QStringLiteral("underline"), base.underline);
    return font;
}

Qt::Alignment readAlignment(ObjectReader &r)
{
    Qt::Alignment a;
    const QString h = r.string(QStringLiteral("align"), QStringLiteral("left"));
    if (h == QLatin1String("left")) a = Qt::AlignLeft;
    else if (h == QLatin1String("center")) a = Qt::AlignHCenter;
    else if (h == QLatin1String("right")) a = Qt::AlignRight;
    else if (h == QLatin1String("justify")) a = Qt::AlignJustify;
    else fail(r.where(), QStringLiteral("\"align\" is left, center, right or justify, not \"%1\"").arg(h));
    const QString v = r.string(QStringLiteral("valign"), QStringLiteral("top"));
    if (v == QLatin1String("top")) a |= Qt::AlignTop;
    else if (v == QLatin1String("middle")) a |= Qt::AlignVCenter;
    else if (v == QLatin1String("bottom")) a |= Qt::AlignBottom;
    else fail(r.where(), QStringLiteral("\"valign\" is top, middle or bottom, not \"%1\"").arg(v));
    return a;
}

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
void readSubreportLinks(ObjectReader &r, ObjectDesign &o)
{
    const QJsonArray links = r.array(QStringLiteral("links"));
    const QJsonArray parameters = r.array(QStringLiteral("parameters"));
    if ((!links.isEmpty() || !parameters.isEmpty()) && o.type != ObjectType::Subreport)
        fail(r.where(), QStringLiteral("\"links\" and \"parameters\" belong to subreport objects"));
    for (const QJsonValue &v : links) {
        if (!v.isObject())
            fail(r.where(), QStringLiteral("each link is {\"parent\": \"{ado.column}\", \"sub\": \"{ado.column}\"}"));
        ObjectReader l(v.toObject(), r.where() + QStringLiteral(", links"));
        SubreportLink link;
        link.parent = parsedText(l.value(QStringLiteral("parent")), l.where(), QStringLiteral("\"parent\""));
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
    const QString name = json.value(QStringLiteral("name")).toString();
    if (name.isEmpty())
        fail(sectionWhere, QStringLiteral("an object has no \"name\""));
    ObjectReader r(json, sectionWhere + QStringLiteral(", object ") + name);
    r.value(QStringLiteral("name"));
    ObjectDesign o;
    o.name = name;
    o.key = name.toLower();
    const QString type = r.string(QStringLiteral("type"));
    static const QHash<QString, ObjectType> types = {
        {QStringLiteral("field"), ObjectType::Field},     {QStringLiteral("text"), ObjectType::Text},
        {QStringLiteral("picture"), ObjectType::Picture}, {QStringLiteral("line"), ObjectType::Line},
        {QStringLiteral("box"), ObjectType::Box},         {QStringLiteral("barcode"), ObjectType::Barcode},
        {QStringLiteral("subreport"), ObjectType::Subreport},
    };
    if (!types.contains(type))
        fail(r.where(), QStringLiteral("\"type\" must be field, text, picture, line, box, barcode or subreport, not \"%1\"").arg(type));
    o.type = types.value(type);
    const double x = r.number(QStringLiteral("x"), 0, -1000, 2000);
    const double y = r.number(QStringLiteral("y"), 0, -1000, 2000);
    if (o.type == ObjectType::Line) {
        o.line = QLineF(x, y, r.number(QStringLiteral("x2"), x, -1000, 2000), r.number(QStringLiteral("y2"), y, -1000, 2000));
        o.rect = QRectF(o.line.p1(), o.line.p2()).normalized();
    } else {
        const double w = r.number(QStringLiteral("width"), -1, 0, 2000);
        const double h = r.number(QStringLiteral("height"), -1, 0, 2000);
        if (w < 0 || h < 0)
            fail(r.where(), QStringLiteral("\"width\" and \"height\" are required"));
        o.rect = QRectF(x, y, w, h);
    }
    o.font = readFont(r.object(QStringLiteral("font")), baseFont, r.where());
    o.align = readAlignment(r);
    o.wordWrap = r.boolean(QStringLiteral("wordWrap"), false);
    o.canGrow = r.boolean(QStringLiteral("canGrow"), false);
    if (o.canGrow)
        o.wordWrap = true; // a text that grows grows by lines
    o.text = r.string(QStringLiteral("text"));
    o.source = r.string(QStringLiteral("source"));
    if (!o.source.isEmpty()) {
        QString error;
        o.formula = Formula::parse(o.source, &error);
        if (!o.formula.isValid())
            fail(r.where(), QStringLiteral("\"source\": %1").arg(error));
    }
    o.nullText = r.string(QStringLiteral("nullText"));
    o.numberFormat = r.string(QStringLiteral("numberFormat"));
    o.dateFormat = r.string(QStringLiteral("dateFormat"));
    o.suppress = r.boolean(QStringLiteral("suppress"), false);
    o.suppressIf = r.formula(QStringLiteral("suppressIf"));
    o.strikeOut = r.boolean(QStringLiteral("strikeOut"), false);
    o.color = r.color(QStringLiteral("color"), Qt::black);
    o.fill = r.color(QStringLiteral("fill"), QColor());
    o.lineWidth = r.number(QStringLiteral("lineWidth"), 0.2, 0, 50);
    o.pictureFile = r.string(QStringLiteral("file"));
    o.keepAspect = r.boolean(QStringLiteral("keepAspect"), true);
    o.sectionSignature = r.boolean(QStringLiteral("sectionSignature"), false);
    if (o.sectionSignature && o.type != ObjectType::Picture)
        fail(r.where(), QStringLiteral("\"sectionSignature\" belongs to picture objects"));
    const QString symbology = r.string(QStringLiteral("symbology"), QStringLiteral("code128"));
    if (symbology == QLatin1String("code39")) o.symbology = Symbology::Code39;
    else if (symbology == QLatin1String("code128")) o.symbology = Symbology::Code128;
    else if (symbology == QLatin1String("qr")) o.symbology = Symbology::QrCode;
    else fail(r.where(), QStringLiteral("\"symbology\" is code39, code128 or qr, not \"%1\"").arg(symbology));
    o.showText = r.boolean(QStringLiteral("showText"), false);
    o.quietZones = r.boolean(QStringLiteral("quietZones"), false);
    if (o.quietZones && o.type != ObjectType::Barcode)
        fail(r.where(), QStringLiteral("\"quietZones\" belongs to barcode objects"));
    o.subreport = r.string(QStringLiteral("report"));
    readSubreportLinks(r, o);
    if (o.type == ObjectType::Subreport && o.subreport.isEmpty())
        fail(r.where(), QStringLiteral("a subreport object names its subreport in \"report\""));
    if ((o.type == ObjectType::Field || o.type == ObjectType::Barcode) && o.source.isEmpty())
        fail(r.where(), QStringLiteral("a %1 object needs a \"source\"").arg(type));
    return o;
}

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

QList<OrderDesign> readOrders(const QJsonArray &array, const QString &where)
{
    QList<OrderDesign> out;
    for (const QJsonValue &v : array) {
        OrderDesign o;
        QString text;
        if (v.isString()) {
            text = v.toString();
        } else if (v.isObject()) {
            ObjectReader r(v.toObject(), where);
            text = r.string(QStringLiteral("field"));
            o.descending = r.boolean(QStringLiteral("descending"), false);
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

void readBody(ObjectReader &r, BodyDesign &body, const FontSpec &font, QSet<QString> &names, const QString &prefix)
{
    body.groups = readOrders(r.array(QStringLiteral("groups")), prefix + QStringLiteral("groups"));
    body.sort = readOrders(r.array(QStringLiteral("sort")), prefix + QStringLiteral("sort"));
    const QJsonObject formulas = r.object(QStringLiteral("formulas"));
    for (auto it = formulas.constBegin(); it != formulas.constEnd(); ++it) {
        if (!it.value().isString())
            fail(prefix + QStringLiteral("formula ") + it.key(), QStringLiteral("must be a text"));
        QString error;
        const Formula f = Formula::parse(it.value().toString(), &error);
        if (!f.isValid())
            fail(prefix + QStringLiteral("formula ") + it.key(), error);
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
    const QJsonArray sections = r.array(QStringLiteral("sections"));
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
        names.insert(name.toLower());
        ObjectReader s(v.toObject(), where);
        s.value(QStringLiteral("name"));
        SectionDesign section;
        section.name = name;
        section.key = name.toLower();
        const QString kind = s.string(QStringLiteral("kind"));
        if (!kinds.contains(kind))
            fail(where, QStringLiteral("\"kind\" must be reportHeader, pageHeader, groupHeader, detail, groupFooter, reportFooter or pageFooter, not \"%1\"").arg(kind));
        section.kind = kinds.value(kind);
        section.group = int(s.number(QStringLiteral("group"), 0, 0, 50));
        if (section.kind == SectionKind::GroupHeader || section.kind == SectionKind::GroupFooter) {
            if (section.group < 1 || section.group > body.groups.size())
                fail(where, QStringLiteral("\"group\" must name one of the %1 groups (1 is the outermost)").arg(body.groups.size()));
        }
        section.height = s.number(QStringLiteral("height"), 0, 0, 2000);
        section.suppress = s.boolean(QStringLiteral("suppress"), false);
        section.suppressIf = s.formula(QStringLiteral("suppressIf"));
        section.showIf = s.formula(QStringLiteral("showIf"));
        section.newPageBefore = s.boolean(QStringLiteral("newPageBefore"), false);
        section.newPageAfter = s.boolean(QStringLiteral("newPageAfter"), false);
        section.keepTogether = s.boolean(QStringLiteral("keepTogether"), false);
        const int rank = bandRank(section.kind);
        const bool outOfOrder = rank < lastRank
            || (rank == lastRank && section.kind == SectionKind::GroupHeader && section.group < lastGroup)
            || (rank == lastRank && section.kind == SectionKind::GroupFooter && section.group > lastGroup);
        if (outOfOrder)
            fail(where, QStringLiteral("sections must come in band order: report header, page header, group headers (outermost first), details, group footers (innermost first), report footer, page footer"));
        lastRank = rank;
        lastGroup = section.group;
        for (const QJsonValue &o : s.array(QStringLiteral("objects"))) {
            ObjectDesign object = readObject(o, font, where);
            if (names.contains(object.name.toLower()))
                fail(where, QStringLiteral("the object name \"%1\" is used twice").arg(object.name));
            names.insert(object.name.toLower());
            section.objects << object;
        }
        body.sections << section;
    }
}

PageDesign readPage(const QJsonObject &json)
{
    PageDesign page;
    if (json.isEmpty())
        return page;
    ObjectReader r(json, QStringLiteral("page"));
    const QJsonValue paper = r.value(QStringLiteral("paper"));
    double w = 210, h = 297;
    if (paper.isString()) {
        if (!namedPaperSize(paper.toString(), &w, &h))
            fail(QStringLiteral("page"), QStringLiteral("unknown paper \"%1\"").arg(paper.toString()));
    } else if (!paper.isUndefined() && !paper.isNull()) {
        fail(QStringLiteral("page"), QStringLiteral("\"paper\" is a paper name; give \"width\" and \"height\" for other sizes"));
    }
    w = r.number(QStringLiteral("width"), w, 5, 2000);
    h = r.number(QStringLiteral("height"), h, 5, 5000);
    const QString orientation = r.string(QStringLiteral("orientation"), QStringLiteral("portrait"));
    if (orientation == QLatin1String("landscape")) {
        page.orientation = QPageLayout::Landscape;
        std::swap(w, h);
    } else if (orientation != QLatin1String("portrait")) {
        fail(QStringLiteral("page"), QStringLiteral("\"orientation\" is portrait or landscape"));
    }
    page.width = w;
    page.height = h;
    const QJsonObject margins = r.object(QStringLiteral("margins"));
    if (!margins.isEmpty()) {
        ObjectReader m(margins, QStringLiteral("page, margins"));
        page.margins = QMarginsF(m.number(QStringLiteral("left"), 10, 0, 500), m.number(QStringLiteral("top"), 10, 0, 500),
                                 m.number(QStringLiteral("right"), 10, 0, 500), m.number(QStringLiteral("bottom"), 10, 0, 500));
    }
    if (page.margins.left() + page.margins.right() >= page.width || page.margins.top() + page.margins.bottom() >= page.height)
        fail(QStringLiteral("page"), QStringLiteral("the margins leave no room on the paper"));
    const QJsonObject labels = r.object(QStringLiteral("labels"));
    if (!labels.isEmpty()) {
        ObjectReader l(labels, QStringLiteral("page, labels"));
        page.labels.across = int(l.number(QStringLiteral("across"), 1, 1, 100));
        page.labels.down = int(l.number(QStringLiteral("down"), 1, 1, 200));
        page.labels.width = l.number(QStringLiteral("width"), 0, 1, 2000);
        page.labels.height = l.number(QStringLiteral("height"), 0, 1, 5000);
        page.labels.gapX = l.number(QStringLiteral("gapX"), 0, 0, 500);
        page.labels.gapY = l.number(QStringLiteral("gapY"), 0, 0, 500);
        if (page.labels.width <= 0 || page.labels.height <= 0)
            fail(QStringLiteral("page, labels"), QStringLiteral("\"width\" and \"height\" of one label are required"));
    }
    return page;
}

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
    try {
        ObjectReader r(json, QString());
        design->name = r.string(QStringLiteral("name"), QFileInfo(fileName).completeBaseName());
        design->page = readPage(r.object(QStringLiteral("page")));
        design->font = readFont(r.object(QStringLiteral("font")), FontSpec(), QStringLiteral("design"));
        QSet<QString> names;
        readBody(r, *design, design->font, names, QString());
        const QJsonObject subs = r.object(QStringLiteral("subreports"));
        for (auto it = subs.constBegin(); it != subs.constEnd(); ++it) {
            if (!it.value().isObject())
                fail(QStringLiteral("subreport ") + it.key(), QStringLiteral("must be a JSON object"));
            ObjectReader sr(it.value().toObject(), QStringLiteral("subreport ") + it.key());
            SubreportDesign sub;
            sub.name = it.key();
            readBody(sr, sub, design->font, names, QStringLiteral("subreport ") + it.key() + QStringLiteral(", "));
            design->subreports.insert(it.key(), sub);
        }
        checkSubreportRefs(*design, *design, QString());
        for (const SubreportDesign &sub : std::as_const(design->subreports))
            checkSubreportRefs(sub, *design, sub.name);
        checkReferences(*design);
    } catch (const Failure &f) {
        throw DesignError(fileName, f.reason);
    }
    return design;
}

std::shared_ptr<const Design> loadDesign(const QString &fileName, QStringList *files)
{
    composition::Composed composed = composition::compose(composition::readObjectFile(fileName), fileName);
    if (files)
        *files = composed.files;
    return readDesign(composed.design, fileName);
}

} // namespace

std::shared_ptr<const Design> parseDesign(const QByteArray &json, const QString &fileName)
{
    return readDesign(composition::compose(composition::readObjectText(json, fileName), fileName).design, fileName);
}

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
    designCache().clear();
}

QStringList designFolders()
{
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
    if (!plain.match(name).hasMatch() || name.contains(QLatin1String("..")))
        throw DesignError(name, QStringLiteral("not a design name"));
    for (const QString &folder : designFolders()) {
        const QString path = QDir(folder).filePath(name + QStringLiteral(".json"));
        const QFileInfo info(path);
        if (!info.isFile())
            continue;
        CachedDesign &cached = designCache()[path];
        if (!cached.current()) {
            QStringList files;
            cached = CachedDesign();
            cached.design = loadDesign(path, &files);
            for (const QString &f : std::as_const(files))
                cached.files << stampOf(f);
        }
        return cached.design;
    }
    return nullptr;
}

std::shared_ptr<const Design> findDesign(const QString &name)
{
    if (std::shared_ptr<const Design> design = findDesignIfAny(name))
        return design;
    throw DesignError(name + QStringLiteral(".json"),
                      QStringLiteral("no such design in %1").arg(designFolders().join(QStringLiteral(", "))));
}

} // namespace tallyhost::report
