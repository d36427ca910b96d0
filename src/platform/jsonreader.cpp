#include "platform/jsonreader.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace tallyhost::json {

namespace {

bool isKind(const QJsonValue &value, Kind kind)
{
    switch (kind) {
    case Kind::Text: return value.isString();
    case Kind::Number: return value.isDouble();
    case Kind::Flag: return value.isBool();
    case Kind::Object: return value.isObject();
    case Kind::List: return value.isArray();
    case Kind::Any: return true;
    }
    return false;
}

QString wrongKind(const Key &key)
{
    if (!key.wrongKind.isEmpty())
        return key.wrongKind;
    static const char *const what[] = {"a text", "a number", "true or false", "an object", "a list", ""};
    return QStringLiteral("\"%1\" must be %2").arg(key.name, QLatin1String(what[int(key.kind)]));
}

} // namespace

Fault::Fault(QString where, QString reason)
    : std::runtime_error((where.isEmpty() ? reason : where + QStringLiteral(": ") + reason).toStdString()),
      m_where(std::move(where)), m_reason(std::move(reason))
{
}

QString Fault::text() const
{
    return m_where.isEmpty() ? m_reason : m_where + QStringLiteral(": ") + m_reason;
}

const Key *Keys::find(const QString &name) const
{
    for (const Key &key : keys)
        if (key.name == name)
            return &key;
    return nullptr;
}

Keys Keys::with(const QList<Key> &more) const
{
    Keys out = *this;
    out.keys << more;
    return out;
}

QStringList keyNames(const QList<const Keys *> &kinds, const QList<Key> &apart)
{
    QStringList names;
    const auto add = [&names](const QList<Key> &keys) {
        for (const Key &key : keys)
            if (!names.contains(key.name))
                names << key.name;
    };
    for (const Keys *kind : kinds)
        add(kind->keys);
    add(apart);
    return names;
}

QJsonObject parseObject(const QByteArray &text, const QString &notAnObject)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        // The line of the fault helps more than a byte offset.
        const int line = int(text.left(error.offset).count('\n')) + 1;
        throw Fault(QString(), QStringLiteral("not valid JSON (line %1): %2").arg(line).arg(error.errorString()));
    }
    if (!doc.isObject())
        throw Fault(QString(), notAnObject);
    return doc.object();
}

QJsonValue checked(const QJsonObject &object, const Key &key, Nulls nulls, const QString &where)
{
    const QJsonValue value = object.value(key.name);
    if (value.isUndefined() || (value.isNull() && nulls == Nulls::Absent))
        return value;
    if (!isKind(value, key.kind))
        throw Fault(where, wrongKind(key));
    if (key.kind == Kind::Number) {
        const double d = value.toDouble();
        if (!(d >= key.min && d <= key.max))
            throw Fault(where, QStringLiteral("\"%1\" must lie between %2 and %3").arg(key.name).arg(key.min).arg(key.max));
    }
    return value;
}

Object::Object(const QJsonObject &object, const Keys &keys, QString where)
    : m_object(object), m_keys(keys), m_where(std::move(where))
{
    for (auto it = m_object.constBegin(); it != m_object.constEnd(); ++it) {
        const Key *key = m_keys.find(it.key());
        if (!key)
            fail(m_keys.unknown.arg(it.key()));
        checked(m_object, *key, m_keys.nulls, m_where);
    }
}

const Key &Object::rule(const QString &name) const
{
    if (const Key *key = m_keys.find(name))
        return *key;
    throw std::logic_error(("a reader asked for a key its table lacks: " + name).toStdString());
}

bool Object::has(const QString &key) const
{
    rule(key);
    const QJsonValue v = m_object.value(key);
    return !v.isUndefined() && !(v.isNull() && m_keys.nulls == Nulls::Absent);
}

QJsonValue Object::value(const QString &key) const
{
    rule(key);
    return m_object.value(key);
}

QString Object::text(const QString &key, const QString &fallback) const
{
    return has(key) ? m_object.value(key).toString() : fallback;
}

QString Object::required(const QString &key) const
{
    const QString value = text(key);
    if (value.isEmpty())
        fail(QStringLiteral("\"%1\" is required").arg(key));
    return value;
}

QString Object::choice(const QString &key, const QStringList &choices) const
{
    const QString value = text(key, choices.first());
    if (!choices.contains(value))
        fail(QStringLiteral("\"%1\" must be one of %2").arg(key, choices.join(QStringLiteral(", "))));
    return value;
}

double Object::number(const QString &key, double fallback) const
{
    return has(key) ? m_object.value(key).toDouble() : fallback;
}

bool Object::flag(const QString &key, bool fallback) const
{
    return has(key) ? m_object.value(key).toBool() : fallback;
}

QJsonObject Object::object(const QString &key) const
{
    return has(key) ? m_object.value(key).toObject() : QJsonObject();
}

QJsonArray Object::list(const QString &key) const
{
    return has(key) ? m_object.value(key).toArray() : QJsonArray();
}

void Object::refuse(const QList<Key> &keys) const
{
    for (const Key &key : keys)
        if (m_object.contains(key.name))
            fail(m_keys.unknown.arg(key.name));
}

void Object::fail(const QString &reason) const
{
    throw Fault(m_where, reason);
}

} // namespace tallyhost::json
