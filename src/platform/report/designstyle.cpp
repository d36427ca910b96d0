/*
 * Writes a design's JSON object as text in one fixed layout, with keys in the order of
 * format::writtenOrder(). Writer walks the object from the top and appends to a single string, and
 * member() picks the layout by key: sections, objects, formulas, overrides and subreports are
 * spread over lines, and other values go through inlineValue() onto the line of their key. The
 * inline functions return strings and know nothing of indentation, while Writer's methods pass the
 * nesting level down.
 */
#include "platform/report/designstyle.h"

#include "platform/report/designformat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace tallyhost::report {

namespace {

// For the keys "zz", "height", "aa" and "name" the result is "name", "height", "aa", "zz".
QStringList orderedKeys(const QJsonObject &object)
{
    QStringList keys = object.keys();
    const QStringList &order = format::writtenOrder();
    std::stable_sort(keys.begin(), keys.end(), [&order](const QString &a, const QString &b) {
        const qsizetype x = order.indexOf(a), y = order.indexOf(b);
        // indexOf() gives -1 for an unlisted key, which would sort it first; counting it as
        // order.size() puts it behind every listed one. Two unlisted keys are both -1 and fall
        // through to the comparison by name.
        if (x != y)
            return (x < 0 ? order.size() : x) < (y < 0 ? order.size() : y);
        return a < b; // keys the loader does not know (and refuses) go last, by name
    });
    return keys;
}

// Leaves quoting and escaping to QJsonDocument by wrapping the string in a one-element array and
// then cutting off the brackets. Compact form matters: an indented array would have line breaks
// inside the brackets, and cutting one byte at each end would leave them in.
QString text(const QString &s)
{
    const QByteArray quoted = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
}

QString number(double d)
{
    // The finite and size tests come before the cast because converting a double outside qint64's
    // range is undefined. Whole numbers print without point or exponent, so 210.0 gives 210.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    // Fifteen significant digits drop the tail of binary rounding: 0.1 + 0.2 is written 0.3, not
    // 0.30000000000000004.
    return QString::number(d, 'g', 15);
}

// Declared ahead because inlineObject() and inlineValue() call each other for nested values.
QString inlineValue(const QJsonValue &v);

QString inlineObject(const QJsonObject &o)
{
    QStringList parts;
    for (const QString &key : orderedKeys(o))
        parts << text(key) + QStringLiteral(": ") + inlineValue(o.value(key));
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString inlineValue(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Object:
        return inlineObject(v.toObject());
    case QJsonValue::Array: {
        QStringList parts;
        for (const QJsonValue &item : v.toArray())
            parts << inlineValue(item);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case QJsonValue::String:
        return text(v.toString());
    case QJsonValue::Double:
        return number(v.toDouble());
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QStringLiteral("null");
    }
}

class Writer {
public:
    // Grows by appending only, so the order of calls is the order of the text; document() is meant
    // for a fresh Writer.
    QString out;

    void document(const QJsonObject &o)
    {
        out += QStringLiteral("{\n");
        members(o, 1);
        out += QStringLiteral("}\n");
    }

private:
    static QString pad(int level) { return QString(level * 2, QLatin1Char(' ')); }

    // The keys of an object that is written over several lines, one key per line.
    void members(const QJsonObject &o, int level)
    {
        const QStringList keys = orderedKeys(o);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QString &key = keys.at(i);
            out += pad(level) + text(key) + QStringLiteral(": ");
            member(key, o.value(key), level);
            // JSON allows no comma after the last entry, hence the test for a following one here
            // and in the other loops.
            out += (i + 1 < keys.size() ? QStringLiteral(",\n") : QStringLiteral("\n"));
        }
    }

    void member(const QString &key, const QJsonValue &v, int level)
    {
        // An empty container, or a value of another type under one of these keys, falls through to
        // the inline form, so "sections": [] stays on one line and no value is dropped.
        if ((key == QLatin1String("sections") || key == QLatin1String("objects")) && v.isArray() && !v.toArray().isEmpty()) {
            list(v.toArray(), level);
        } else if ((key == QLatin1String("formulas") || key == QLatin1String("overrides")) && v.isObject()
                   && !v.toObject().isEmpty()) {
            lines(v.toObject(), level);
        } else if (key == QLatin1String("subreports") && v.isObject() && !v.toObject().isEmpty()) {
            const QJsonObject subs = v.toObject();
            out += QStringLiteral("{\n");
            // Subreport names are the design's own words, not format keys, so they keep the sorted
            // order of QJsonObject::keys() and do not go through orderedKeys(); lines() does the
            // same.
            const QStringList names = subs.keys();
            for (qsizetype i = 0; i < names.size(); ++i) {
                out += pad(level + 1) + text(names.at(i)) + QStringLiteral(": ");
                if (subs.value(names.at(i)).isObject()) {
                    out += QStringLiteral("{\n");
                    // Going back through members() gives a subreport's sections the same layout as
                    // the design's. With "subreports" at level 1, names are indented by 4 spaces
                    // and their keys by 6.
                    members(subs.value(names.at(i)).toObject(), level + 2);
                    out += pad(level + 1) + QLatin1Char('}');
                } else {
                    out += inlineValue(subs.value(names.at(i)));
                }
                out += (i + 1 < names.size() ? QStringLiteral(",\n") : QStringLiteral("\n"));
            }
            out += pad(level) + QLatin1Char('}');
        } else {
            out += inlineValue(v);
        }
    }

    // Sections or objects, one to a line; a section's objects follow its own keys.
    void list(const QJsonArray &items, int level)
    {
        out += QStringLiteral("[\n");
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QJsonValue item = items.at(i);
            out += pad(level + 1);
            const QJsonObject o = item.toObject();
            if (item.isObject() && o.value(QStringLiteral("objects")).isArray() && !o.value(QStringLiteral("objects")).toArray().isEmpty()) {
                QJsonObject head = o;
                head.remove(QStringLiteral("objects"));
                const QString first = inlineObject(head);
                // Cuts the closing brace off the inline head so that "objects" can follow inside
                // it: {"name": "A"} becomes {"name": "A", "objects": and the brace is put back
                // after the nested list. An empty head gets no comma, which would otherwise follow
                // the opening brace.
                out += first.left(first.size() - 1) + (head.isEmpty() ? QString() : QStringLiteral(", "))
                       + QStringLiteral("\"objects\": ");
                list(o.value(QStringLiteral("objects")).toArray(), level + 1);
                out += QLatin1Char('}');
            } else {
                out += inlineValue(item);
            }
            out += (i + 1 < items.size() ? QStringLiteral(",\n") : QStringLiteral("\n"));
        }
        out += pad(level) + QLatin1Char(']');
    }

    // An object of named entries (formulas, overrides), one entry to a line.
    void lines(const QJsonObject &o, int level)
    {
        out += QStringLiteral("{\n");
        const QStringList keys = o.keys();
        for (qsizetype i = 0; i < keys.size(); ++i)
            out += pad(level + 1) + text(keys.at(i)) + QStringLiteral(": ") + inlineValue(o.value(keys.at(i)))
                   + (i + 1 < keys.size() ? QStringLiteral(",\n") : QStringLiteral("\n"));
        out += pad(level) + QLatin1Char('}');
    }
};

} // namespace

QByteArray styledDesign(const QJsonObject &design)
{
    Writer w;
    w.document(design);
    return w.out.toUtf8();
}

} // namespace tallyhost::report
