#pragma once

// The one strict reader of the service's JSON files: report designs and their blocks, medical-record
// form descriptions and their tables. A text must hold one object, and every object is read against
// the keys its kind takes (a table each format writes once: src/platform/report/designformat.cpp,
// src/medical_records/descriptionformat.cpp), so a misspelt key or a value of the wrong kind is
// refused at once, with its place, instead of passing as a default.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <stdexcept>

namespace tallyhost::json {

// A refusal: where in the text (a path of names such as "section Section4, object Field6"; empty for
// the whole) and why. The format's reader names the file.
class Fault : public std::runtime_error {
public:
    Fault(QString where, QString reason);
    const QString &where() const { return m_where; }
    const QString &reason() const { return m_reason; }
    // "where: reason", or the reason alone.
    QString text() const;

private:
    QString m_where;
    QString m_reason;
};

// What a key holds. Any: the format's own code reads the value (a value of several shapes).
enum class Kind { Text, Number, Flag, Object, List, Any };

// One key an object may hold: what it holds, a number's bounds, and the refusal of a value of another
// kind when the format words it its own way (empty: "\"key\" must be a text", ... ).
struct Key {
    QString name = {};
    Kind kind = Kind::Any;
    double min = -1e6;
    double max = 1e6;
    QString wrongKind = {};
};

// A number without bounds of its own.
inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// The keys as a format's tables write them: `{text("family"), number("size", 1, 200), flag("bold")}`.
namespace keys {
inline Key text(const char *name) { return {.name = QString::fromLatin1(name), .kind = Kind::Text}; }
inline Key flag(const char *name) { return {.name = QString::fromLatin1(name), .kind = Kind::Flag}; }
inline Key object(const char *name) { return {.name = QString::fromLatin1(name), .kind = Kind::Object}; }
inline Key list(const char *name) { return {.name = QString::fromLatin1(name), .kind = Kind::List}; }
// A value of several shapes, or one whose presence alone tells: the format's reader says in its own
// words what it takes.
inline Key any(const char *name) { return {.name = QString::fromLatin1(name), .kind = Kind::Any}; }
inline Key number(const char *name, double min, double max)
{
    return {.name = QString::fromLatin1(name), .kind = Kind::Number, .min = min, .max = max};
}
} // namespace keys

// How a kind of object reads null.
enum class Nulls {
    Absent,  // as a key not given (designs: an override takes a key away with null)
    Refused, // as a value of the wrong kind
};

// The keys one kind of object takes, how it reads null, and how it refuses a key it does not take
// ("%1" is the key).
struct Keys {
    QList<Key> keys = {};
    Nulls nulls = Nulls::Absent;
    QString unknown = QStringLiteral("unknown key \"%1\"");
    const Key *find(const QString &name) const;
    // These keys and more: a kind of object that takes what another takes.
    Keys with(const QList<Key> &more) const;
};

// The names of every key the kinds take, and of the keys given apart, each once: what a format's
// documentation must describe.
QStringList keyNames(const QList<const Keys *> &kinds, const QList<Key> &apart = {});

// The object a JSON text holds. Throws a Fault without a place: "not valid JSON (line N): ..." for a
// text that is no JSON, notAnObject for one that holds something else.
QJsonObject parseObject(const QByteArray &text, const QString &notAnObject);

// One key's value checked against its rule alone, for an object another reader reads whole: the
// value as written, or undefined when it is not given. Throws a Fault at `where`.
QJsonValue checked(const QJsonObject &object, const Key &key, Nulls nulls, const QString &where);

// One object read against the keys of its kind. Made, it has refused any key its kind does not take
// and any value of the wrong kind or out of its bounds (the first by its key's name); what it then
// gives is of the kind its key says, or the fallback for a key not given. Asking it for a key the
// table lacks is a fault of the reader's code (std::logic_error).
class Object {
public:
    Object(const QJsonObject &object, const Keys &keys, QString where = {});

    const QString &where() const { return m_where; }
    // Given: written, and not a null where nulls stand for absence.
    bool has(const QString &key) const;
    // Written at all, null or not.
    bool contains(const QString &key) const { return m_object.contains(key); }
    // As written (undefined when not).
    QJsonValue value(const QString &key) const;

    QString text(const QString &key, const QString &fallback = {}) const;
    // A text that is given and not empty: else "\"key\" is required".
    QString required(const QString &key) const;
    // A text among choices, the first when not given: else "\"key\" must be one of a, b".
    QString choice(const QString &key, const QStringList &choices) const;
    double number(const QString &key, double fallback) const;
    bool flag(const QString &key, bool fallback = false) const;
    QJsonObject object(const QString &key) const; // empty when not given
    QJsonArray list(const QString &key) const;    // empty when not given

    // Keys the table takes for other objects of its kind (a line's far end on a box): any of them
    // written here is refused as unknown.
    void refuse(const QList<Key> &keys) const;

    // Throws a Fault at this object's place.
    [[noreturn]] void fail(const QString &reason) const;

private:
    const Key &rule(const QString &name) const;

    QJsonObject m_object;
    Keys m_keys;
    QString m_where;
};

} // namespace tallyhost::json
