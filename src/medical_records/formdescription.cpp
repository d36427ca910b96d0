#include "medical_records/formdescription.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <limits>

namespace tallyhost::medical_records {

namespace {

const QString kOther = QStringLiteral("*");

// The header joins a description may name, and whether they need the header's registration.
const QHash<QString, bool> &knownJoins()
{
    static const QHash<QString, bool> joins = {
        {QStringLiteral("lastRoom"), true},      {QStringLiteral("visitClass"), true},
        {QStringLiteral("doctor"), true},        {QStringLiteral("patientGroup"), true},
        {QStringLiteral("ageAtRegistration"), true}, {QStringLiteral("longAge"), true},
        {QStringLiteral("longAgeHari"), true},   {QStringLiteral("bracketedAge"), true},
        {QStringLiteral("birthWithAge"), true},  {QStringLiteral("registrationDay"), true},
        {QStringLiteral("tribe"), false},        {QStringLiteral("religion"), false},
        {QStringLiteral("education"), false},    {QStringLiteral("occupation"), false},
        {QStringLiteral("maritalStatus"), false}, {QStringLiteral("nationality"), false},
        {QStringLiteral("sex"), false},          {QStringLiteral("formDate"), false},
        {QStringLiteral("formTime"), false},     {QStringLiteral("recordNumber"), false},
        {QStringLiteral("insurance"), false},    {QStringLiteral("homeAddress"), false},
        {QStringLiteral("phone"), false},        {QStringLiteral("mobilePhone"), false},
        {QStringLiteral("referringDoctor"), false}, {QStringLiteral("mother"), false},
        {QStringLiteral("identity"), false},     {QStringLiteral("cityName"), false},
        {QStringLiteral("province"), false},     {QStringLiteral("hospitalIdentity"), false},
    };
    return joins;
}

class Reader {
public:
    explicit Reader(QString fileName) : m_file(std::move(fileName)) {}

    [[noreturn]] void fail(const QString &where, const QString &reason) const
    {
        throw DescriptionError(m_file, where.isEmpty() ? reason : where + QStringLiteral(": ") + reason);
    }

    // A file of a table by name (design pictures, header variants): one JSON object.
    QJsonObject table(const QByteArray &json, const QString &shape) const
    {
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        if (!doc.isObject())
            fail(QString(), shape);
        return doc.object();
    }

    void keys(const QJsonObject &o, const QString &where, const QStringList &allowed) const
    {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.contains(it.key()))
                fail(where, QStringLiteral("unknown key \"%1\"").arg(it.key()));
    }

    QString text(const QJsonObject &o, const QString &key, const QString &where, const QString &fallback = {}) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isString())
            fail(where, QStringLiteral("\"%1\" must be a text").arg(key));
        return v.toString();
    }

    QString required(const QJsonObject &o, const QString &key, const QString &where) const
    {
        const QString value = text(o, key, where);
        if (value.isEmpty())
            fail(where, QStringLiteral("\"%1\" is required").arg(key));
        return value;
    }

    bool flag(const QJsonObject &o, const QString &key, const QString &where, bool fallback = false) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            fail(where, QStringLiteral("\"%1\" must be true or false").arg(key));
        return v.toBool();
    }

    QString choice(const QJsonObject &o, const QString &key, const QString &where, const QStringList &choices) const
    {
        const QString value = text(o, key, where, choices.first());
        if (!choices.contains(value))
            fail(where, QStringLiteral("\"%1\" must be one of %2").arg(key, choices.join(QStringLiteral(", "))));
        return value;
    }

    QStringList texts(const QJsonValue &v, const QString &where) const
    {
        if (v.isUndefined())
            return {};
        if (v.isString())
            return {v.toString()};
        if (!v.isArray())
            fail(where, QStringLiteral("must be a text or a list of texts"));
        QStringList out;
        for (const QJsonValue &item : v.toArray()) {
            if (!item.isString())
                fail(where, QStringLiteral("must be a list of texts"));
            out << item.toString();
        }
        return out;
    }

    qint64 whole(const QJsonValue &v, const QString &where) const
    {
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d < 0 || d != std::floor(d) || d > 9007199254740991.0)
            fail(where, QStringLiteral("a field number must be a whole number"));
        return qint64(d);
    }

    NumberSet numbers(const QJsonValue &v, const QString &where) const
    {
        NumberSet set;
        if (!v.isArray())
            fail(where, QStringLiteral("must be a list of numbers and [first, last] ranges"));
        for (const QJsonValue &item : v.toArray()) {
            if (item.isArray()) {
                const QJsonArray range = item.toArray();
                if (range.size() != 2)
                    fail(where, QStringLiteral("a range is [first, last]"));
                const qint64 from = whole(range.at(0), where), to = whole(range.at(1), where);
                if (from > to)
                    fail(where, QStringLiteral("a range's first number is above its last"));
                set.add(from, to);
            } else {
                const qint64 n = whole(item, where);
                set.add(n, n);
            }
        }
        return set;
    }

    // An object name pattern may use {name}, {id}, {nourut} and {section} and nothing else.
    QString objectPattern(const QString &pattern, const QString &where) const
    {
        static const QRegularExpression shape(QStringLiteral("^([A-Za-z0-9_]|\\{(name|id|nourut|section)\\})+$"));
        if (!shape.match(pattern).hasMatch())
            fail(where, QStringLiteral("object name \"%1\" may hold letters, digits, \"_\" and {name}, {id}, {nourut}, {section}").arg(pattern));
        return pattern;
    }

    Write write(const QJsonValue &v, const QString &where) const
    {
        Write w;
        if (v.isString()) {
            const QString s = v.toString();
            if (s == QLatin1String("value")) {
                w.what = Write::What::Value;
            } else if (s == QLatin1String("label")) {
                w.what = Write::What::Label;
            } else if (s == QLatin1String("tick") || s == QLatin1String("tickIfOne")) {
                w.what = Write::What::Text;
                w.text = QStringLiteral("V");
                w.whenOne = s == QLatin1String("tickIfOne");
            } else if (s == QLatin1String("strikeIfOne")) {
                w.what = Write::What::Strike;
                w.whenOne = true;
            } else if (s == QLatin1String("overflow")) {
                w.what = Write::What::Overflow;
            } else {
                fail(where, QStringLiteral("unknown write \"%1\"").arg(s));
            }
            return w;
        }
        if (!v.isObject())
            fail(where, QStringLiteral("a write is a name or an object"));
        const QJsonObject o = v.toObject();
        keys(o, where, {QStringLiteral("object"), QStringLiteral("value"), QStringLiteral("text"), QStringLiteral("label"),
                        QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("dateTime"), QStringLiteral("chars"),
                        QStringLiteral("column"), QStringLiteral("mark"), QStringLiteral("strike"), QStringLiteral("when"),
                        QStringLiteral("staff"), QStringLiteral("nullText"), QStringLiteral("part"),
                        QStringLiteral("score"), QStringLiteral("points")});
        w.object = objectPattern(text(o, QStringLiteral("object"), where, QStringLiteral("{name}")), where);
        int kinds = 0;
        auto kind = [&](const char *key) { const bool has = o.contains(QLatin1String(key)); kinds += has; return has; };
        if (kind("value")) {
            w.what = Write::What::Value;
        }
        if (kind("text")) {
            w.what = Write::What::Text;
            w.text = text(o, QStringLiteral("text"), where);
        }
        if (kind("label"))
            w.what = Write::What::Label;
        if (kind("date")) {
            w.what = Write::What::Date;
            w.text = required(o, QStringLiteral("date"), where);
            w.chars = 10;
        }
        if (kind("time")) {
            w.what = Write::What::Time;
            w.text = required(o, QStringLiteral("time"), where);
        }
        if (kind("dateTime")) {
            w.what = Write::What::DateTime;
            w.text = required(o, QStringLiteral("dateTime"), where);
            w.chars = 19;
        }
        if (kind("column")) {
            w.what = Write::What::Column;
            w.text = required(o, QStringLiteral("column"), where);
        }
        if (kind("mark")) {
            w.what = Write::What::Mark;
            const QString mark = text(o, QStringLiteral("mark"), where);
            if (mark != QLatin1String("ifOne") && mark != QLatin1String("always"))
                fail(where, QStringLiteral("\"mark\" is \"ifOne\" or \"always\""));
            w.always = mark == QLatin1String("always");
        }
        if (kind("strike"))
            w.what = Write::What::Strike;
        if (kind("staff")) {
            w.what = Write::What::Staff;
            w.text = required(o, QStringLiteral("staff"), where);
            // The column is a name in the query's text, so it comes from this list only.
            static const QStringList columns{QStringLiteral("nip"), QStringLiteral("nippns"), QStringLiteral("nosip"),
                                             QStringLiteral("namalengkap")};
            if (!columns.contains(w.text))
                fail(where, QStringLiteral("\"staff\" is one of %1").arg(columns.join(QStringLiteral(", "))));
        }
        if (kind("score")) {
            w.what = Write::What::Points;
            w.text = required(o, QStringLiteral("score"), where);
            if (o.contains(QStringLiteral("object")))
                fail(where, QStringLiteral("a score write's object is its score"));
            w.object = w.text;
            w.points = int(whole(o.value(QStringLiteral("points")), where));
        } else if (o.contains(QStringLiteral("points"))) {
            fail(where, QStringLiteral("\"points\" belongs to a score write"));
        }
        if (kinds != 1)
            fail(where, QStringLiteral("a write names exactly one of value, text, label, date, time, dateTime, column, mark, strike, staff, score"));
        if (o.contains(QStringLiteral("nullText"))) {
            if (w.what != Write::What::Staff)
                fail(where, QStringLiteral("\"nullText\" belongs to a staff write"));
            w.nullText = text(o, QStringLiteral("nullText"), where);
        }
        if (o.contains(QStringLiteral("part"))) {
            if (w.what != Write::What::Date && w.what != Write::What::Time && w.what != Write::What::DateTime)
                fail(where, QStringLiteral("\"part\" belongs to a date, time or dateTime write"));
            w.part = flag(o, QStringLiteral("part"), where);
        }
        if (o.contains(QStringLiteral("chars"))) {
            if (w.what != Write::What::Date && w.what != Write::What::DateTime)
                fail(where, QStringLiteral("\"chars\" belongs to a date or dateTime write"));
            const int chars = int(whole(o.value(QStringLiteral("chars")), where));
            if (chars < 1 || chars > 40)
                fail(where, QStringLiteral("\"chars\" must lie between 1 and 40"));
            w.chars = chars;
        }
        if (o.contains(QStringLiteral("when"))) {
            const QString when = text(o, QStringLiteral("when"), where);
            if (when == QLatin1String("one"))
                w.whenOne = true;
            else if (when == QLatin1String("notEmpty"))
                w.whenNotEmpty = true;
            else
                fail(where, QStringLiteral("\"when\" can only be \"one\" or \"notEmpty\""));
        }
        return w;
    }

    Writes writes(const QJsonValue &v, const QString &where) const
    {
        if (!v.isArray())
            fail(where, QStringLiteral("writes are a list"));
        Writes out;
        int i = 0;
        for (const QJsonValue &item : v.toArray())
            out << write(item, QStringLiteral("%1[%2]").arg(where).arg(i++));
        return out;
    }

    TypeRules types(const QJsonValue &v) const
    {
        const QString where = QStringLiteral("types");
        if (v.isUndefined())
            return TypeRules::templateRules();
        if (!v.isObject())
            fail(where, QStringLiteral("must be an object of field types"));
        const QJsonObject o = v.toObject();
        const QString from = text(o, QStringLiteral("from"), where, QStringLiteral("template"));
        TypeRules rules;
        if (from == QLatin1String("template"))
            rules = TypeRules::templateRules();
        else if (from == QLatin1String("routed"))
            rules = TypeRules::routedRules();
        else
            fail(where, QStringLiteral("\"from\" is \"template\" or \"routed\""));
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key() == QLatin1String("from"))
                continue;
            if (it.key().isEmpty())
                fail(where, QStringLiteral("a field type cannot be empty"));
            rules.set(it.key(), writes(it.value(), where + QLatin1Char('.') + it.key()));
        }
        return rules;
    }

    // The hospital texts: a set's name ("none" for no texts), or a list of set names and of objects
    // with a text or today's date.
    QList<HeaderText> headerTexts(const QJsonValue &v, const QString &where) const
    {
        static const QStringList sets{QStringLiteral("template"), QStringLiteral("five"), QStringLiteral("letterhead"),
                                      QStringLiteral("three"), QStringLiteral("threeWithFullAddress")};
        auto set = [&](const QString &name) {
            if (!sets.contains(name))
                fail(where, QStringLiteral("a set of texts is one of none, %1").arg(sets.join(QStringLiteral(", "))));
            return HeaderText{HeaderText::Kind::Set, name, QString()};
        };
        if (v.isUndefined())
            return {HeaderText{}};
        if (v.isString())
            return v.toString() == QLatin1String("none") ? QList<HeaderText>() : QList<HeaderText>{set(v.toString())};
        if (!v.isArray())
            fail(where, QStringLiteral("must be a set's name or a list of sets and texts"));
        QList<HeaderText> list;
        for (const QJsonValue &item : v.toArray()) {
            if (item.isString()) {
                list << set(item.toString());
                continue;
            }
            if (!item.isObject())
                fail(where, QStringLiteral("each header text is a set's name or {\"object\": ..., \"text\"|\"today\": ...}"));
            const QJsonObject e = item.toObject();
            keys(e, where, {QStringLiteral("object"), QStringLiteral("text"), QStringLiteral("today")});
            const QString object = objectPattern(required(e, QStringLiteral("object"), where), where);
            if (e.contains(QStringLiteral("today")) == e.contains(QStringLiteral("text")))
                fail(where, QStringLiteral("a header text has a \"text\" or \"today\", not both"));
            if (e.contains(QStringLiteral("today")))
                list << HeaderText{HeaderText::Kind::Today, object, required(e, QStringLiteral("today"), where)};
            else
                list << HeaderText{HeaderText::Kind::Text, object, text(e, QStringLiteral("text"), where)};
        }
        return list;
    }

    HeaderSpec header(const QJsonValue &v) const
    {
        const QString where = QStringLiteral("header");
        HeaderSpec h;
        if (v.isUndefined())
            fail(where, QStringLiteral("is required"));
        if (!v.isObject())
            fail(where, QStringLiteral("must be an object"));
        QJsonObject o = v.toObject();
        if (o.contains(QStringLiteral("variant")) || o.contains(QStringLiteral("options")))
            o = HeaderVariants::builtIn().compose(o, m_file);
        keys(o, where, {QStringLiteral("kind"), QStringLiteral("registration"), QStringLiteral("joins"),
                        QStringLiteral("birthDate"), QStringLiteral("address"), QStringLiteral("diagnoses"),
                        QStringLiteral("fields"), QStringLiteral("texts"), QStringLiteral("variant"),
                        QStringLiteral("sex"), QStringLiteral("birthDateWithAge")});
        h.variant = text(o, QStringLiteral("variant"), where);
        const QString kind = choice(o, QStringLiteral("kind"), where,
                                    {QStringLiteral("patient"), QStringLiteral("visit"), QStringLiteral("registration")});
        h.kind = kind == QLatin1String("visit") ? HeaderSpec::Kind::Visit
            : kind == QLatin1String("registration") ? HeaderSpec::Kind::Registration : HeaderSpec::Kind::Patient;
        if (h.kind == HeaderSpec::Kind::Registration) {
            const QString source = choice(o, QStringLiteral("registration"), where,
                                          {QStringLiteral("form"), QStringLiteral("argument"), QStringLiteral("latest"),
                                           QStringLiteral("formOrLatest")});
            h.registration = source == QLatin1String("argument") ? HeaderSpec::RegistrationSource::Argument
                : source == QLatin1String("latest")              ? HeaderSpec::RegistrationSource::Latest
                : source == QLatin1String("formOrLatest")        ? HeaderSpec::RegistrationSource::FormOrLatest
                                                                 : HeaderSpec::RegistrationSource::Form;
        } else if (o.contains(QStringLiteral("registration"))) {
            fail(where, QStringLiteral("\"registration\" belongs to the registration kind"));
        }
        h.joins = texts(o.value(QStringLiteral("joins")), where + QStringLiteral(".joins"));
        for (const QString &join : std::as_const(h.joins)) {
            const auto it = knownJoins().find(join);
            if (it == knownJoins().end())
                fail(where, QStringLiteral("unknown join \"%1\"").arg(join));
            if (*it && h.kind == HeaderSpec::Kind::Patient)
                fail(where, QStringLiteral("join \"%1\" needs a registration: use the visit or registration kind").arg(join));
        }
        h.birthDate = text(o, QStringLiteral("birthDate"), where, h.kind == HeaderSpec::Kind::Visit
                           ? QStringLiteral("DD-MM-YYYY") : QStringLiteral("DD - MM - YYYY"));
        static const QRegularExpression datePattern(QStringLiteral("^[DMY \\-/.]+$"));
        if (!datePattern.match(h.birthDate).hasMatch())
            fail(where, QStringLiteral("\"birthDate\" is a date pattern of DD, MM, YYYY and separators"));
        h.birthDateWithAge = flag(o, QStringLiteral("birthDateWithAge"), where);
        if (o.contains(QStringLiteral("sex"))) {
            h.sex = texts(o.value(QStringLiteral("sex")), where + QStringLiteral(".sex"));
            if (h.sex.size() != 2)
                fail(where, QStringLiteral("\"sex\" is the text for sex 1 and the text for any other"));
        }
        h.addressLine = choice(o, QStringLiteral("address"), where, {QStringLiteral("columns"), QStringLiteral("line")})
            == QLatin1String("line");
        h.diagnoses = flag(o, QStringLiteral("diagnoses"), where);
        if (h.diagnoses && h.kind != HeaderSpec::Kind::Visit)
            fail(where, QStringLiteral("\"diagnoses\" belongs to the visit kind"));
        static const QRegularExpression column(QStringLiteral("^[a-z][a-z0-9_]*$"));
        h.fields = texts(o.value(QStringLiteral("fields")), where + QStringLiteral(".fields"));
        for (const QString &f : std::as_const(h.fields))
            if (!column.match(f).hasMatch())
                fail(where, QStringLiteral("field column \"%1\" must be a lower-case column name").arg(f));
        h.texts = headerTexts(o.value(QStringLiteral("texts")), where + QStringLiteral(".texts"));
        return h;
    }

    ValueSpec values(const QJsonValue &v) const
    {
        const QString where = QStringLiteral("values");
        ValueSpec s;
        if (v.isUndefined())
            return s;
        if (!v.isObject())
            fail(where, QStringLiteral("must be an object"));
        const QJsonObject o = v.toObject();
        keys(o, where, {QStringLiteral("extras"), QStringLiteral("order"), QStringLiteral("key"),
                        QStringLiteral("name"), QStringLiteral("rowWrites")});
        for (const QString &extra : texts(o.value(QStringLiteral("extras")), where + QStringLiteral(".extras"))) {
            if (extra == QLatin1String("author"))
                s.author = true;
            else if (extra == QLatin1String("registration"))
                s.registration = true;
            else if (extra == QLatin1String("room"))
                s.room = true;
            else if (extra == QLatin1String("rowDate"))
                s.rowDate = true;
            else
                fail(where, QStringLiteral("unknown extra \"%1\" (author, registration, room, rowDate)").arg(extra));
        }
        s.byNourut = choice(o, QStringLiteral("order"), where, {QStringLiteral("field"), QStringLiteral("nourut")})
            == QLatin1String("nourut");
        s.keyNourut = choice(o, QStringLiteral("key"), where, {QStringLiteral("field"), QStringLiteral("nourut")})
            == QLatin1String("nourut");
        s.name = objectPattern(text(o, QStringLiteral("name"), where, s.keyNourut ? QStringLiteral("tx{nourut}")
                                                                               : QStringLiteral("txt{id}")), where);
        if (s.name.contains(QLatin1String("{name}")))
            fail(where, QStringLiteral("a row's own name cannot be made of {name}"));
        const QJsonValue rw = o.value(QStringLiteral("rowWrites"));
        if (!rw.isUndefined()) {
            if (!rw.isArray())
                fail(where, QStringLiteral("\"rowWrites\" is a list of {\"object\", \"column\"}"));
            for (const QJsonValue &item : rw.toArray()) {
                const QJsonObject e = item.toObject();
                keys(e, where + QStringLiteral(".rowWrites"), {QStringLiteral("object"), QStringLiteral("column"), QStringLiteral("everyRow")});
                (flag(e, QStringLiteral("everyRow"), where) ? s.everyRowWrites : s.rowWrites)
                    .append({objectPattern(required(e, QStringLiteral("object"), where), where), required(e, QStringLiteral("column"), where)});
            }
        }
        return s;
    }

private:
    QString m_file;
};

} // namespace

bool NumberSet::contains(qint64 number) const
{
    for (const auto &[from, to] : m_ranges)
        if (number >= from && number <= to)
            return true;
    return false;
}

const Writes &TypeRules::forType(const QString &type) const
{
    static const Writes none;
    const auto it = m_rules.constFind(type);
    if (it != m_rules.constEnd())
        return *it;
    const auto other = m_rules.constFind(kOther);
    return other != m_rules.constEnd() ? *other : none;
}

TypeRules TypeRules::templateRules()
{
    auto one = [](Write::What what, QString object = QStringLiteral("{name}"), QString text = {}, int chars = 0) {
        Write w;
        w.what = what;
        w.object = std::move(object);
        w.text = std::move(text);
        w.chars = chars;
        return w;
    };
    Write tick = one(Write::What::Text, QStringLiteral("{name}"), QStringLiteral("V"));
    tick.whenOne = true;
    TypeRules rules;
    rules.set(QStringLiteral("checkbox"), {tick});
    rules.set(QStringLiteral("combobox"), {one(Write::What::Label)});
    rules.set(QStringLiteral("datetime"), {one(Write::What::Date, QStringLiteral("{name}"), QStringLiteral("dd-MM-yyyy"), 10),
                                           one(Write::What::Time, QStringLiteral("txtJam"), QStringLiteral("HH:mm:ss"))});
    rules.set(QStringLiteral("time"), {one(Write::What::Time, QStringLiteral("{name}"), QStringLiteral("HH:mm:ss"))});
    rules.set(QStringLiteral("textarea"), {one(Write::What::Value)});
    rules.set(QStringLiteral("checkboxtextbox"), {one(Write::What::Text, QStringLiteral("{name}1"), QStringLiteral("V")),
                                                  one(Write::What::Value)});
    rules.set(kOther, {one(Write::What::Value)});
    return rules;
}

TypeRules TypeRules::routedRules()
{
    Write label;
    label.what = Write::What::Label;
    Write minute;
    minute.what = Write::What::DateTime;
    minute.text = QStringLiteral("dd-MM-yyyy HH:mm");
    minute.chars = 16;
    TypeRules rules;
    rules.set(QStringLiteral("combobox"), {label});
    rules.set(QStringLiteral("datetime"), {minute});
    rules.set(kOther, {Write{}});
    return rules;
}

bool FieldRule::matches(qint64 number, const QString &type, bool typeIsNull) const
{
    if (!numbers.contains(number))
        return false;
    if (!types.isEmpty() && (typeIsNull || !types.contains(type)))
        return false;
    return typeIsNull || !exceptTypes.contains(type);
}

const RouteEntry *FormDescription::route(qint64 number) const
{
    for (const RouteEntry &entry : routing)
        if (entry.holds(number))
            return &entry;
    return nullptr;
}

const Signer *FormDescription::signerFor(qint64 number, bool routedRow) const
{
    for (const Signer &signer : signers)
        if ((signer.routed && routedRow) || signer.numbers.contains(number))
            return &signer;
    return nullptr;
}

FormDescription::Placement FormDescription::place(qint64 number, const QString &type, bool typeIsNull, bool valueIsNull,
                                                  const QString &formSection) const
{
    using Stage = Placement::Stage;
    Placement p;
    p.section = formSection;
    if (skip.contains(number))
        return p;
    for (const FieldRule &rule : fieldRules) {
        if (rule.matches(number, type, typeIsNull)) {
            p.stage = Stage::FieldRule;
            p.writes = &rule.writes;
            if (!rule.section.isEmpty()) {
                p.section = rule.section;
                p.inSection = true;
            }
            return p;
        }
    }
    if (valueIsNull) {
        p.stage = Stage::NullValue;
        return p;
    }
    if (routed()) {
        p.entry = route(number);
        if (!p.entry) {
            p.stage = Stage::RouteMiss;
            return p;
        }
        p.section = p.entry->section;
        p.routed = p.inSection = true;
    }
    if (only && !only->contains(number)) {
        p.stage = Stage::OutsideOnly;
        return p;
    }
    p.stage = Stage::TypeRule;
    const QString key = typeIsNull ? kOther : type;
    const auto own = p.entry ? p.entry->types.constFind(key) : QHash<QString, Writes>::const_iterator();
    p.writes = p.entry && own != p.entry->types.constEnd() ? &*own : &types.forType(key);
    return p;
}

QString FormDescription::objectName(const QString &pattern, qint64 field, qint64 nourut, const QString &section) const
{
    auto fill = [&](QString name) {
        name.replace(QLatin1String("{id}"), QString::number(field));
        name.replace(QLatin1String("{nourut}"), nourut < 0 ? QString() : QString::number(nourut));
        name.replace(QLatin1String("{section}"), section);
        return name;
    };
    QString name = pattern;
    if (name.contains(QLatin1String("{name}")))
        name.replace(QLatin1String("{name}"), fill(values.name));
    return fill(name);
}

FormDescription parseDescription(const QByteArray &json, const QString &fileName)
{
    Reader in(fileName);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (doc.isNull())
        in.fail(QString(), QStringLiteral("not JSON: %1 at %2").arg(error.errorString()).arg(error.offset));
    if (!doc.isObject())
        in.fail(QString(), QStringLiteral("a description is a JSON object"));
    const QJsonObject o = doc.object();
    in.keys(o, QString(), {QStringLiteral("window"), QStringLiteral("caption"), QStringLiteral("design"), QStringLiteral("forms"),
                           QStringLiteral("printerKey"), QStringLiteral("preselectionKey"), QStringLiteral("arguments"),
                           QStringLiteral("formSection"),
                           QStringLiteral("signatureFolder"), QStringLiteral("header"), QStringLiteral("values"),
                           QStringLiteral("skip"), QStringLiteral("fieldRules"), QStringLiteral("only"), QStringLiteral("types"),
                           QStringLiteral("routing"), QStringLiteral("signers"), QStringLiteral("pictures"),
                           QStringLiteral("preselectedPrinter"), QStringLiteral("emptySections"), QStringLiteral("maximised"),
                           QStringLiteral("scores"), QStringLiteral("comment")});
    FormDescription d;
    d.fileName = fileName;
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    d.window = in.required(o, QStringLiteral("window"), QString());
    d.design = in.required(o, QStringLiteral("design"), QString());
    if (!identifier.match(d.window).hasMatch() || !identifier.match(d.design).hasMatch())
        in.fail(QString(), QStringLiteral("\"window\" and \"design\" are names of letters, digits and \"_\""));
    d.caption = in.text(o, QStringLiteral("caption"), QString(), d.caption);
    d.printerKey = in.text(o, QStringLiteral("printerKey"), QString(), d.printerKey);
    d.preselectionKey = in.text(o, QStringLiteral("preselectionKey"), QString());
    d.perUserPrinter = in.choice(o, QStringLiteral("preselectedPrinter"), QString(), {QStringLiteral("key"), QStringLiteral("perUser")})
        == QLatin1String("perUser");
    d.maximised = in.flag(o, QStringLiteral("maximised"), QString());
    const QJsonValue forms = o.value(QStringLiteral("forms"));
    if (!forms.isArray() || forms.toArray().isEmpty())
        in.fail(QStringLiteral("forms"), QStringLiteral("a list of one or more form ids is required"));
    for (const QJsonValue &f : forms.toArray()) {
        const qint64 id = in.whole(f, QStringLiteral("forms"));
        if (id > std::numeric_limits<int>::max())
            in.fail(QStringLiteral("forms"), QStringLiteral("a form id fits a 32-bit integer"));
        d.forms << int(id);
    }
    const QStringList args = in.texts(o.value(QStringLiteral("arguments")), QStringLiteral("arguments"));
    if (args.isEmpty() || args == QStringList{QStringLiteral("nocm"), QStringLiteral("emr"), QStringLiteral("view")})
        d.arguments = FormDescription::Arguments::NocmEmr;
    else if (args == QStringList{QStringLiteral("nocm"), QStringLiteral("visit"), QStringLiteral("emr"), QStringLiteral("view")})
        d.arguments = FormDescription::Arguments::NocmVisitEmr;
    else if (args == QStringList{QStringLiteral("nocm"), QStringLiteral("emr"), QStringLiteral("registration"), QStringLiteral("view")})
        d.arguments = FormDescription::Arguments::NocmEmrRegistration;
    else
        in.fail(QStringLiteral("arguments"), QStringLiteral("one of [nocm, emr, view], [nocm, visit, emr, view], [nocm, emr, registration, view]"));
    d.formSection = in.text(o, QStringLiteral("formSection"), QString());
    d.header = in.header(o.value(QStringLiteral("header")));
    if (d.header.kind == HeaderSpec::Kind::Visit && d.arguments != FormDescription::Arguments::NocmVisitEmr)
        in.fail(QStringLiteral("header"), QStringLiteral("the visit kind needs the arguments [nocm, visit, emr, view]"));
    if (d.header.registration == HeaderSpec::RegistrationSource::Argument
        && d.arguments != FormDescription::Arguments::NocmEmrRegistration)
        in.fail(QStringLiteral("header"), QStringLiteral("a registration by argument needs [nocm, emr, registration, view]"));
    d.values = in.values(o.value(QStringLiteral("values")));
    if (d.header.registration == HeaderSpec::RegistrationSource::Form
        || d.header.registration == HeaderSpec::RegistrationSource::FormOrLatest)
        d.values.registration = true;
    if (d.header.birthDateWithAge)
        d.values.formTime = true; // the age is taken at the filled form's registration date
    d.skip = o.contains(QStringLiteral("skip")) ? in.numbers(o.value(QStringLiteral("skip")), QStringLiteral("skip")) : [] {
        NumberSet template15247;
        template15247.add(15247, 15247); // the field every template form passes over
        return template15247;
    }();
    const QJsonValue rules = o.value(QStringLiteral("fieldRules"));
    if (!rules.isUndefined()) {
        if (!rules.isArray())
            in.fail(QStringLiteral("fieldRules"), QStringLiteral("a list of rules"));
        int i = 0;
        for (const QJsonValue &item : rules.toArray()) {
            const QString where = QStringLiteral("fieldRules[%1]").arg(i++);
            const QJsonObject r = item.toObject();
            in.keys(r, where, {QStringLiteral("ids"), QStringLiteral("type"), QStringLiteral("exceptTypes"),
                               QStringLiteral("section"), QStringLiteral("writes")});
            FieldRule rule;
            rule.section = in.text(r, QStringLiteral("section"), where);
            rule.numbers = in.numbers(r.value(QStringLiteral("ids")), where);
            rule.types = in.texts(r.value(QStringLiteral("type")), where);
            rule.exceptTypes = in.texts(r.value(QStringLiteral("exceptTypes")), where);
            if (!r.contains(QStringLiteral("writes")))
                in.fail(where, QStringLiteral("\"writes\" is required ([] passes the rows over)"));
            rule.writes = in.writes(r.value(QStringLiteral("writes")), where);
            d.fieldRules << rule;
        }
    }
    if (o.contains(QStringLiteral("only")))
        d.only = in.numbers(o.value(QStringLiteral("only")), QStringLiteral("only"));
    d.types = in.types(o.value(QStringLiteral("types")));
    const QJsonValue routing = o.value(QStringLiteral("routing"));
    if (!routing.isUndefined()) {
        if (!routing.isArray() || routing.toArray().isEmpty())
            in.fail(QStringLiteral("routing"), QStringLiteral("a list of {\"ids\", \"section\"} entries"));
        int i = 0;
        for (const QJsonValue &item : routing.toArray()) {
            const QString where = QStringLiteral("routing[%1]").arg(i++);
            const QJsonObject e = item.toObject();
            in.keys(e, where, {QStringLiteral("ids"), QStringLiteral("others"), QStringLiteral("section"), QStringLiteral("types")});
            RouteEntry entry;
            entry.others = in.flag(e, QStringLiteral("others"), where);
            if (entry.others == e.contains(QStringLiteral("ids")))
                in.fail(where, QStringLiteral("an entry names its \"ids\" or takes the \"others\""));
            if (!entry.others)
                entry.numbers = in.numbers(e.value(QStringLiteral("ids")), where);
            entry.section = in.required(e, QStringLiteral("section"), where);
            const QJsonValue types = e.value(QStringLiteral("types"));
            if (!types.isUndefined()) {
                if (!types.isObject())
                    in.fail(where, QStringLiteral("\"types\" is an object of field types"));
                const QJsonObject t = types.toObject();
                for (auto it = t.begin(); it != t.end(); ++it)
                    entry.types.insert(it.key(), in.writes(it.value(), where + QStringLiteral(".types.") + it.key()));
            }
            if (!d.routing.isEmpty() && d.routing.last().others)
                in.fail(where, QStringLiteral("the entry of the others comes last"));
            d.routing << entry;
        }
    }
    const QJsonValue signers = o.value(QStringLiteral("signers"));
    if (!signers.isUndefined()) {
        if (!signers.isArray())
            in.fail(QStringLiteral("signers"), QStringLiteral("a list of signers"));
        int i = 0;
        for (const QJsonValue &item : signers.toArray()) {
            const QString where = QStringLiteral("signers[%1]").arg(i++);
            const QJsonObject s = item.toObject();
            in.keys(s, where, {QStringLiteral("ids"), QStringLiteral("routed"), QStringLiteral("licence"),
                               QStringLiteral("licenceObject"), QStringLiteral("picture")});
            Signer signer;
            signer.routed = in.flag(s, QStringLiteral("routed"), where);
            if (s.contains(QStringLiteral("ids")))
                signer.numbers = in.numbers(s.value(QStringLiteral("ids")), where);
            if (signer.routed == !signer.numbers.isEmpty())
                in.fail(where, QStringLiteral("a signer names its \"ids\" or is \"routed\""));
            if (signer.routed && !d.routed())
                in.fail(where, QStringLiteral("a routed signer needs a routing"));
            const QString licence = in.choice(s, QStringLiteral("licence"), where,
                                              {QStringLiteral("nosip"), QStringLiteral("nosipOrDash"),
                                               QStringLiteral("nameAndNosip"), QStringLiteral("none")});
            signer.licence = licence == QLatin1String("none") ? Signer::Licence::None
                : licence == QLatin1String("nosipOrDash") ? Signer::Licence::NosipOrDash
                : licence == QLatin1String("nameAndNosip") ? Signer::Licence::NameAndNosip : Signer::Licence::Nosip;
            signer.licenceObject = in.objectPattern(in.text(s, QStringLiteral("licenceObject"), where, signer.licenceObject), where);
            signer.picture = in.objectPattern(in.text(s, QStringLiteral("picture"), where, signer.picture), where);
            d.signers << signer;
        }
    }
    d.hideEmptySections = in.choice(o, QStringLiteral("emptySections"), QString(), {QStringLiteral("shown"), QStringLiteral("hidden")})
        == QLatin1String("hidden");
    if (d.hideEmptySections && !d.routed())
        in.fail(QStringLiteral("emptySections"), QStringLiteral("hiding empty sections needs a routing"));
    const QString folder = in.choice(o, QStringLiteral("signatureFolder"), QString(),
                                     {d.signers.isEmpty() ? QStringLiteral("untouched") : QStringLiteral("clear"),
                                      d.signers.isEmpty() ? QStringLiteral("clear") : QStringLiteral("untouched")});
    d.clearSignatures = folder == QLatin1String("clear");
    d.scores = in.texts(o.value(QStringLiteral("scores")), QStringLiteral("scores"));
    // A score write adds to a score the form writes; anything else would be lost without a word.
    QList<const Writes *> all;
    for (const FieldRule &rule : d.fieldRules)
        all << &rule.writes;
    for (const QString &type : {QStringLiteral("checkbox"), QStringLiteral("combobox"), QStringLiteral("datetime"), QStringLiteral("time"),
                                QStringLiteral("textarea"), QStringLiteral("checkboxtextbox"), QStringLiteral("*")})
        all << &d.types.forType(type);
    for (const Writes *writes : std::as_const(all))
        for (const Write &w : *writes)
            if (w.what == Write::What::Points && !d.scores.contains(w.text))
                in.fail(QStringLiteral("scores"), QStringLiteral("\"%1\" is no score of the form").arg(w.text));
    const QJsonValue pictures = o.value(QStringLiteral("pictures"));
    if (!pictures.isUndefined()) {
        QJsonObject one;
        one.insert(d.design, pictures);
        d.pictures = parseDesignPictures(QJsonDocument(one).toJson(), fileName).value(d.design);
    }
    return d;
}

QHash<QString, QList<DesignPicture>> parseDesignPictures(const QByteArray &json, const QString &fileName)
{
    Reader in(fileName);
    QHash<QString, QList<DesignPicture>> table;
    const QJsonObject o = in.table(json, QStringLiteral("the design pictures are an object of designs"));
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() == QLatin1String("comment"))
            continue;
        const QString where = QStringLiteral("pictures of %1").arg(it.key());
        if (!it.value().isArray())
            in.fail(where, QStringLiteral("a list of {\"section\", \"object\", \"file\"}"));
        QList<DesignPicture> list;
        for (const QJsonValue &item : it.value().toArray()) {
            const QJsonObject p = item.toObject();
            in.keys(p, where, {QStringLiteral("section"), QStringLiteral("object"), QStringLiteral("file")});
            DesignPicture picture{in.required(p, QStringLiteral("section"), where), in.required(p, QStringLiteral("object"), where),
                                  in.required(p, QStringLiteral("file"), where)};
            static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]{1,100}$"));
            if (!safe.match(picture.file).hasMatch())
                in.fail(where, QStringLiteral("a picture file is a signature picture name (letters, digits, \"_\", \"-\")"));
            list << picture;
        }
        table.insert(it.key(), list);
    }
    return table;
}

namespace {

// b's keys over a's: the joins of both, every other key b's.
QJsonObject merged(QJsonObject a, const QJsonObject &b)
{
    for (auto it = b.begin(); it != b.end(); ++it) {
        if (it.key() != QLatin1String("joins")) {
            a.insert(it.key(), it.value());
            continue;
        }
        QJsonArray joins = a.value(it.key()).isString() ? QJsonArray{a.value(it.key())} : a.value(it.key()).toArray();
        for (const QJsonValue &join : it.value().isString() ? QJsonArray{it.value()} : it.value().toArray())
            if (!joins.contains(join))
                joins.append(join);
        a.insert(it.key(), joins);
    }
    return a;
}

} // namespace

const HeaderVariants &HeaderVariants::builtIn()
{
    static const HeaderVariants variants = [] {
        const QString path = QStringLiteral(":/medical-records/forms/header-variants.json");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw DescriptionError(path, QStringLiteral("cannot be read: %1").arg(file.errorString()));
        return parse(file.readAll(), path);
    }();
    return variants;
}

HeaderVariants HeaderVariants::parse(const QByteArray &json, const QString &fileName)
{
    Reader in(fileName);
    HeaderVariants table;
    const QJsonObject o = in.table(json, QStringLiteral("the header variants are an object of variants"));
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() == QLatin1String("comment"))
            continue;
        const QString where = QStringLiteral("variant %1").arg(it.key());
        if (!it.value().isObject())
            in.fail(where, QStringLiteral("a header object with its options"));
        QJsonObject variant = it.value().toObject();
        variant.remove(QStringLiteral("comment"));
        if (variant.contains(QStringLiteral("variant")) || variant.contains(QStringLiteral("fields"))
            || variant.contains(QStringLiteral("texts")))
            in.fail(where, QStringLiteral("a variant names no variant, fields or texts: its descriptions do"));
        const QJsonValue options = variant.value(QStringLiteral("options"));
        if (!options.isUndefined() && !options.isObject())
            in.fail(where, QStringLiteral("\"options\" is an object of options"));
        table.m_variants.insert(it.key(), variant);
    }
    return table;
}

QStringList HeaderVariants::options(const QString &variant) const
{
    return m_variants.value(variant).value(QStringLiteral("options")).toObject().keys();
}

QJsonObject HeaderVariants::compose(const QJsonObject &header, const QString &fileName) const
{
    Reader in(fileName);
    const QString name = header.value(QStringLiteral("variant")).toString();
    const auto it = m_variants.constFind(name);
    if (it == m_variants.constEnd())
        in.fail(QStringLiteral("header"), QStringLiteral("unknown variant \"%1\" (%2)").arg(name, QStringList(m_variants.keys()).join(QStringLiteral(", "))));
    QJsonObject composed = *it;
    const QJsonObject options = composed.take(QStringLiteral("options")).toObject();
    for (const QString &option : in.texts(header.value(QStringLiteral("options")), QStringLiteral("header.options"))) {
        if (!options.contains(option))
            in.fail(QStringLiteral("header"), QStringLiteral("variant %1 has no option \"%2\"").arg(name, option));
        composed = merged(composed, options.value(option).toObject());
    }
    QJsonObject own = header;
    own.remove(QStringLiteral("options"));
    composed = merged(composed, own);
    return composed;
}

} // namespace tallyhost::medical_records
