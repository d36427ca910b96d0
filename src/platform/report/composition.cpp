#include "platform/report/composition.h"

#include "platform/report/designerror.h"
#include "platform/report/designformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

namespace tallyhost::report::composition {

namespace {

constexpr int kMaxDepth = 8;
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

const QString kExtends = QStringLiteral("extends");
const QString kInclude = QStringLiteral("include");
const QString kOverrides = QStringLiteral("overrides");
const QString kOmit = QStringLiteral("omit");
const QString kName = QStringLiteral("name");
const QString kSections = QStringLiteral("sections");
const QString kObjects = QStringLiteral("objects");
const QString kSubreports = QStringLiteral("subreports");

// A name that stays inside its folder: a plain file name without path parts.
bool plainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    return plain.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

// A key of what builds a design, checked by its rule (a null there is refused, as in an include); its
// refusal names the file.
QJsonValue checked(const QJsonObject &object, const json::Key &key, const QString &file, const QString &where)
{
    try {
        return json::checked(object, key, json::Nulls::Refused, where);
    } catch (const json::Fault &f) {
        throw DesignError(file, f.text());
    }
}

// What one override list and one omit list of a design or an include ask for, by lower-case name.
struct Changes {
    QHash<QString, QJsonObject> overrides;
    QSet<QString> omit;
    QSet<QString> used;
    bool isEmpty() const { return overrides.isEmpty() && omit.isEmpty(); }
};

class Composer {
public:
    explicit Composer(QStringList &files) : m_files(files) {}

    QJsonObject design(const QJsonObject &json, const QString &file, int depth);

private:
    [[noreturn]] static void fail(const QString &file, const QString &reason) { throw DesignError(file, reason); }

    QJsonObject base(const QJsonObject &json, const QString &file, int depth);
    QJsonArray sections(const QJsonArray &list, const QString &file, int depth);
    QJsonArray objects(const QJsonArray &list, const QString &file, int depth);
    QJsonObject section(const QJsonObject &entry, const QString &file, int depth);
    QJsonObject block(const QString &name, const QString &file, int depth);
    QJsonObject subreports(const QJsonObject &subs, const QString &file, int depth);

    static Changes changes(const QJsonObject &entry, const QString &file, const QString &where);
    static QJsonArray changed(const QJsonArray &items, Changes &changes);
    static QJsonObject merged(const QJsonObject &base, const QJsonObject &change);
    static void checkUsed(const Changes &changes, const QString &file, const QString &where);
    static QJsonArray shifted(const QJsonArray &objects, double dx, double dy);

    QStringList &m_files;
    QString m_folder;       // the design's folder: its bases and its blocks/ live there
    QStringList m_chain;    // the files being composed, to refuse a design that builds on itself
};

QJsonObject Composer::design(const QJsonObject &json, const QString &file, int depth)
{
    if (depth == 0) {
        m_folder = QFileInfo(file).absolutePath();
        m_chain = {QFileInfo(file).absoluteFilePath()};
    }
    if (json.contains(kExtends))
        return base(json, file, depth);
    if (json.contains(kOverrides) || json.contains(kOmit))
        fail(file, QStringLiteral("\"overrides\" and \"omit\" belong to a design that \"extends\" another, or to an include"));
    QJsonObject out = json;
    if (json.contains(kSections))
        out.insert(kSections, sections(json.value(kSections).toArray(), file, depth));
    if (json.contains(kSubreports))
        out.insert(kSubreports, subreports(json.value(kSubreports).toObject(), file, depth));
    return out;
}

// A design that extends another: the base as it is composed, this design's name, the keys it gives
// in place of the base's (its formulas added to the base's), then its overrides and omissions.
QJsonObject Composer::base(const QJsonObject &json, const QString &file, int depth)
{
    const QJsonValue extends = checked(json, format::extends(), file, QString());
    if (!plainName(extends.toString()))
        fail(file, format::extends().wrongKind);
    if (depth >= kMaxDepth)
        fail(file, QStringLiteral("designs extend each other more than %1 deep").arg(kMaxDepth));
    const QString baseFile = QDir(m_folder).filePath(extends.toString() + QStringLiteral(".json"));
    if (m_chain.contains(QFileInfo(baseFile).absoluteFilePath()))
        fail(file, QStringLiteral("\"extends\": %1 builds on this design itself").arg(extends.toString()));
    if (!QFileInfo(baseFile).isFile())
        fail(file, QStringLiteral("\"extends\": no design %1 in %2").arg(extends.toString(), m_folder));
    m_chain << QFileInfo(baseFile).absoluteFilePath();
    m_files << baseFile;
    QJsonObject out = design(readObjectFile(baseFile), baseFile, depth + 1);
    m_chain.removeLast();

    out.insert(kName, json.contains(kName) ? json.value(kName) : QJsonValue(QFileInfo(file).completeBaseName()));
    for (auto it = json.constBegin(); it != json.constEnd(); ++it) {
        const QString &key = it.key();
        if (key == kExtends || key == kOverrides || key == kOmit || key == kName)
            continue;
        if (key == QLatin1String("formulas") && it.value().isObject()) {
            QJsonObject formulas = out.value(key).toObject();
            const QJsonObject added = it.value().toObject();
            for (auto f = added.constBegin(); f != added.constEnd(); ++f)
                formulas.insert(f.key(), f.value());
            out.insert(key, formulas);
        } else if (key == kSections) {
            out.insert(key, sections(it.value().toArray(), file, depth));
        } else if (key == kSubreports) {
            out.insert(key, subreports(it.value().toObject(), file, depth));
        } else {
            out.insert(key, it.value());
        }
    }
    Changes c = changes(json, file, QString());
    if (!c.isEmpty()) {
        out.insert(kSections, changed(out.value(kSections).toArray(), c));
        QJsonObject subs = out.value(kSubreports).toObject();
        for (auto it = subs.begin(); it != subs.end(); ++it) {
            QJsonObject sub = it.value().toObject();
            sub.insert(kSections, changed(sub.value(kSections).toArray(), c));
            it.value() = sub;
        }
        if (!subs.isEmpty())
            out.insert(kSubreports, subs);
        checkUsed(c, file, QString());
    }
    return out;
}

QJsonObject Composer::subreports(const QJsonObject &subs, const QString &file, int depth)
{
    QJsonObject out = subs;
    for (auto it = out.begin(); it != out.end(); ++it) {
        QJsonObject sub = it.value().toObject();
        if (sub.contains(kSections)) {
            sub.insert(kSections, sections(sub.value(kSections).toArray(), file, depth));
            it.value() = sub;
        }
    }
    return out;
}

QJsonArray Composer::sections(const QJsonArray &list, const QString &file, int depth)
{
    QJsonArray out;
    for (const QJsonValue &v : list) {
        QJsonObject s = v.toObject();
        if (s.contains(kInclude))
            s = section(s, file, depth);
        else if (s.contains(kObjects))
            s.insert(kObjects, objects(s.value(kObjects).toArray(), file, depth));
        out << (v.isObject() ? QJsonValue(s) : v); // what is no object the loader refuses with its place
    }
    return out;
}

// A whole section from a block: the block's section keys and objects, then the include's own keys
// (its name first of all), overrides and omissions, then objects of the section's own.
QJsonObject Composer::section(const QJsonObject &entry, const QString &file, int depth)
{
    const QString name = entry.value(kName).toString();
    const QString where = QStringLiteral("section %1, include").arg(name);
    if (name.isEmpty())
        fail(file, QStringLiteral("a section that includes a block names itself (\"name\")"));
    QJsonObject out = block(entry.value(kInclude).toString(), file, depth);
    out.remove(QStringLiteral("block"));
    for (auto it = entry.constBegin(); it != entry.constEnd(); ++it)
        if (it.key() != kInclude && it.key() != kOverrides && it.key() != kOmit && it.key() != kObjects)
            out.insert(it.key(), it.value());
    Changes c = changes(entry, file, where);
    if (!c.isEmpty()) {
        out.insert(kObjects, changed(out.value(kObjects).toArray(), c));
        checkUsed(c, file, where);
    }
    // Objects of the section's own stand after the block's.
    if (entry.contains(kObjects)) {
        QJsonArray all = out.value(kObjects).toArray();
        for (const QJsonValue &v : objects(entry.value(kObjects).toArray(), file, depth))
            all << v;
        out.insert(kObjects, all);
    }
    return out;
}

QJsonArray Composer::objects(const QJsonArray &list, const QString &file, int depth)
{
    QJsonArray out;
    for (const QJsonValue &v : list) {
        const QJsonObject o = v.toObject();
        if (!o.contains(kInclude)) {
            out << v;
            continue;
        }
        const QString blockName = o.value(kInclude).toString();
        const QString where = QStringLiteral("include %1").arg(blockName);
        double x = 0, y = 0;
        try {
            const json::Object include(o, format::include(), where);
            x = include.number(QStringLiteral("x"), 0);
            y = include.number(QStringLiteral("y"), 0);
        } catch (const json::Fault &f) {
            fail(file, f.text());
        }
        QJsonArray placed = block(blockName, file, depth).value(kObjects).toArray();
        Changes c = changes(o, file, where);
        if (!c.isEmpty()) {
            placed = changed(placed, c);
            checkUsed(c, file, where);
        }
        for (const QJsonValue &p : shifted(placed, x, y))
            out << p;
    }
    return out;
}

QJsonObject Composer::block(const QString &name, const QString &file, int depth)
{
    if (!plainName(name))
        fail(file, QStringLiteral("\"include\" names a block of reports/blocks, as \"letterhead\", not \"%1\"").arg(name));
    if (depth >= kMaxDepth)
        fail(file, QStringLiteral("blocks include each other more than %1 deep").arg(kMaxDepth));
    const QString path = blockFile(m_folder, name);
    if (m_chain.contains(QFileInfo(path).absoluteFilePath()))
        fail(file, QStringLiteral("block %1 includes itself").arg(name));
    if (!QFileInfo(path).isFile())
        fail(file, QStringLiteral("no block \"%1\" (%2)").arg(name, path));
    if (!m_files.contains(path))
        m_files << path;
    QJsonObject out = readObjectFile(path);
    for (auto it = out.constBegin(); it != out.constEnd(); ++it)
        if (it.key() == kInclude || it.key() == kExtends || it.key() == kOverrides || it.key() == kOmit)
            fail(path, QStringLiteral("a block holds objects (and the keys of its section); it includes others among its objects"));
    m_chain << QFileInfo(path).absoluteFilePath();
    out.insert(kObjects, objects(out.value(kObjects).toArray(), path, depth + 1));
    m_chain.removeLast();
    return out;
}

Changes Composer::changes(const QJsonObject &entry, const QString &file, const QString &where)
{
    const QString prefix = where.isEmpty() ? QString() : where + QStringLiteral(": ");
    Changes c;
    const QJsonObject o = checked(entry, format::overrides(), file, where).toObject();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        if (!it.value().isObject())
            fail(file, prefix + QStringLiteral("the override of %1 is an object of keys").arg(it.key()));
        c.overrides.insert(it.key().toLower(), it.value().toObject());
    }
    for (const QJsonValue &v : checked(entry, format::omit(), file, where).toArray()) {
        if (!v.isString())
            fail(file, prefix + format::omit().wrongKind);
        c.omit.insert(v.toString().toLower());
    }
    return c;
}

QJsonArray Composer::changed(const QJsonArray &items, Changes &changes)
{
    QJsonArray out;
    for (const QJsonValue &v : items) {
        if (!v.isObject()) {
            out << v;
            continue;
        }
        QJsonObject item = v.toObject();
        const QString name = item.value(kName).toString().toLower();
        if (changes.omit.contains(name)) {
            changes.used.insert(name);
            continue;
        }
        if (item.contains(kObjects))
            item.insert(kObjects, changed(item.value(kObjects).toArray(), changes));
        if (auto it = changes.overrides.constFind(name); it != changes.overrides.constEnd()) {
            item = merged(item, *it);
            changes.used.insert(name);
        }
        out << item;
    }
    return out;
}

// The keys of the change in place of the base's; a font is changed key by key, null takes a key away.
QJsonObject Composer::merged(const QJsonObject &base, const QJsonObject &change)
{
    QJsonObject out = base;
    for (auto it = change.constBegin(); it != change.constEnd(); ++it) {
        if (it.value().isNull())
            out.remove(it.key());
        else if (it.key() == QLatin1String("font") && it.value().isObject() && out.value(it.key()).isObject())
            out.insert(it.key(), merged(out.value(it.key()).toObject(), it.value().toObject()));
        else
            out.insert(it.key(), it.value());
    }
    return out;
}

void Composer::checkUsed(const Changes &changes, const QString &file, const QString &where)
{
    const QString prefix = where.isEmpty() ? QString() : where + QStringLiteral(": ");
    for (auto it = changes.overrides.constBegin(); it != changes.overrides.constEnd(); ++it)
        if (!changes.used.contains(it.key()))
            fail(file, prefix + QStringLiteral("\"overrides\" names %1, which is no section or object there").arg(it.key()));
    for (const QString &name : changes.omit)
        if (!changes.used.contains(name))
            fail(file, prefix + QStringLiteral("\"omit\" names %1, which is no section or object there").arg(name));
}

QJsonArray Composer::shifted(const QJsonArray &objects, double dx, double dy)
{
    if (dx == 0 && dy == 0)
        return objects;
    QJsonArray out;
    for (const QJsonValue &v : objects) {
        QJsonObject o = v.toObject();
        // x and y default to 0; a line's far end moves only where the line has one.
        auto shift = [&o](const QString &key, double by, bool always) {
            if (always || o.contains(key))
                o.insert(key, o.value(key).toDouble(0) + by);
        };
        shift(QStringLiteral("x"), dx, true);
        shift(QStringLiteral("y"), dy, true);
        shift(QStringLiteral("x2"), dx, false);
        shift(QStringLiteral("y2"), dy, false);
        out << o;
    }
    return out;
}

} // namespace

QJsonObject readObjectText(const QByteArray &text, const QString &fileName)
{
    try {
        return json::parseObject(text, QStringLiteral("the file must hold one JSON object"));
    } catch (const json::Fault &f) {
        throw DesignError(fileName, f.text());
    }
}

QJsonObject readObjectFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw DesignError(fileName, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize)
        throw DesignError(fileName, QStringLiteral("larger than 16 MiB"));
    return readObjectText(bytes, fileName);
}

Composed compose(const QJsonObject &design, const QString &fileName)
{
    Composed out;
    out.files << fileName;
    Composer composer(out.files);
    out.design = composer.design(design, fileName, 0);
    return out;
}

QString blockFile(const QString &designFolder, const QString &blockName)
{
    return QDir(designFolder).filePath(QStringLiteral("blocks/") + blockName + QStringLiteral(".json"));
}

} // namespace tallyhost::report::composition
