/*
 * Turns the JSON of form descriptions, design pictures and header variants into checked
 * structures, and answers from them where a filled field prints. parseDescription() hands the text
 * to readDescription(), which uses Reader for the nested parts; a header that names a variant is
 * first composed from the built-in variants. Reader reports a bad value as a json::Fault, and the
 * public functions turn it into a DescriptionError with the file's name. For a finished
 * description, place() picks a field's section and writes, and objectName() turns a write's
 * pattern into the name of an object in the design.
 */
#include "medical_records/formdescription.h"

#include "medical_records/descriptionformat.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <limits>

namespace tallyhost::medical_records {

namespace {

// The rule key for field types without a rule of their own; place() also looks it up for a field
// whose type is null.
const QString kOther = QStringLiteral("*");

// The header joins a description may name, and whether they need the header's registration.
const QHash<QString, bool> &knownJoins()
{
    // True marks a join that works on a registration; header() refuses it for the patient kind, so
    // "lastRoom" fails there while "religion" passes. A join absent from this map is refused by
    // name, so a new one has to be entered here as well as wherever it is carried out.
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

// Reads a description's values of several shapes (each object by its keys, format::*), and says in
// the format's words what a value must be. Its refusals are json::Faults; the file is named by the
// public functions that catch them.
class Reader {
public:
    // Marked noreturn so that value-returning methods may end a branch with it, without a return
    // after the call.
    [[noreturn]] static void fail(const QString &where, const QString &reason) { throw json::Fault(where, reason); }

    // One text and a list of one text read alike: "doctor" and ["doctor"] both give a single
    // entry. A missing key gives an empty list, so callers cannot tell it from []. Null is neither
    // text nor list and is refused.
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
        // Anything that is no number becomes -1 and fails the range test. The upper bound is 2^53
        // - 1, up to which a double holds whole numbers exactly; 12.0 passes as 12, while 12.5 and
        // -3 are refused.
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d < 0 || d != std::floor(d) || d > 9007199254740991.0)
            fail(where, QStringLiteral("a field number must be a whole number"));
        return qint64(d);
    }

    // Numbers and inclusive ranges mix freely: [5, [10, 12]] holds 5, 10, 11 and 12. An empty list
    // gives an empty set, while a missing value is refused, so callers with an optional list test
    // for the key first.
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
        // The anchors and the plus make the whole name match with at least one part, so "{name}1"
        // passes while "", "a-b" and "{caption}" are refused.
        static const QRegularExpression shape(QStringLiteral("^([A-Za-z0-9_]|\\{(name|id|nourut|section)\\})+$"));
        if (!shape.match(pattern).hasMatch())
            fail(where, QStringLiteral("object name \"%1\" may hold letters, digits, \"_\" and {name}, {id}, {nourut}, {section}").arg(pattern));
        return pattern;
    }

    // Two spellings: a bare name for the common writes, or an object for those with settings. The
    // object form first settles the one kind of write, then checks the modifiers against it, so a
    // modifier on the wrong kind is refused rather than ignored.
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
                // Both ticks print "V"; "tickIfOne" adds the whenOne condition, "tick" leaves it
                // off.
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
        const json::Object o(v.toObject(), format::write(), where);
        // Without "object" the write goes to {name}, which objectName() later expands by the
        // description's own naming pattern.
        w.object = objectPattern(o.text(QStringLiteral("object"), QStringLiteral("{name}")), where);
        int kinds = 0;
        // Counts each kind present, adding 1 per key. The blocks below may overwrite one another's
        // choice; that does no harm, because any count but 1 is refused after the last of them.
        auto kind = [&](const char *key) { const bool has = o.contains(QLatin1String(key)); kinds += has; return has; };
        if (kind("value")) {
            w.what = Write::What::Value;
        }
        if (kind("text")) {
            w.what = Write::What::Text;
            w.text = o.text(QStringLiteral("text"));
        }
        if (kind("label"))
            w.what = Write::What::Label;
        if (kind("date")) {
            w.what = Write::What::Date;
            w.text = o.required(QStringLiteral("date"));
            w.chars = 10;
        }
        if (kind("time")) {
            w.what = Write::What::Time;
            w.text = o.required(QStringLiteral("time"));
        }
        if (kind("dateTime")) {
            w.what = Write::What::DateTime;
            w.text = o.required(QStringLiteral("dateTime"));
            w.chars = 19;
        }
        if (kind("column")) {
            w.what = Write::What::Column;
            w.text = o.required(QStringLiteral("column"));
        }
        if (kind("mark")) {
            w.what = Write::What::Mark;
            const QString mark = o.text(QStringLiteral("mark"));
            if (mark != QLatin1String("ifOne") && mark != QLatin1String("always"))
                fail(where, QStringLiteral("\"mark\" is \"ifOne\" or \"always\""));
            w.always = mark == QLatin1String("always");
        }
        if (kind("strike"))
            w.what = Write::What::Strike;
        if (kind("staff")) {
            w.what = Write::What::Staff;
            w.text = o.required(QStringLiteral("staff"));
            // The column is a name in the query's text, so it comes from this list only.
            static const QStringList columns{QStringLiteral("nip"), QStringLiteral("nippns"), QStringLiteral("nosip"),
                                             QStringLiteral("namalengkap")};
            if (!columns.contains(w.text))
                fail(where, QStringLiteral("\"staff\" is one of %1").arg(columns.join(QStringLiteral(", "))));
        }
        // The score's name serves as both text and object: {"score": "total", "points": 2} gives
        // text "total", object "total" and 2 points. Points are required here, since whole()
        // refuses a missing value.
        if (kind("score")) {
            w.what = Write::What::Points;
            w.text = o.required(QStringLiteral("score"));
            // Tested on the key itself, because w.object already holds a default and cannot show
            // whether one was written.
            if (o.contains(QStringLiteral("object")))
                fail(where, QStringLiteral("a score write's object is its score"));
            w.object = w.text;
            w.points = int(whole(o.value(QStringLiteral("points")), where));
        } else if (o.contains(QStringLiteral("points"))) {
            fail(where, QStringLiteral("\"points\" belongs to a score write"));
        }
        // Catches both ends: {"object": "txtA"} counts 0, {"value": true, "label": true} counts 2.
        if (kinds != 1)
            fail(where, QStringLiteral("a write names exactly one of value, text, label, date, time, dateTime, column, mark, strike, staff, score"));
        if (o.contains(QStringLiteral("nullText"))) {
            if (w.what != Write::What::Staff)
                fail(where, QStringLiteral("\"nullText\" belongs to a staff write"));
            w.nullText = o.text(QStringLiteral("nullText"));
        }
        if (o.contains(QStringLiteral("part"))) {
            if (w.what != Write::What::Date && w.what != Write::What::Time && w.what != Write::What::DateTime)
                fail(where, QStringLiteral("\"part\" belongs to a date, time or dateTime write"));
            w.part = o.flag(QStringLiteral("part"));
        }
        if (o.contains(QStringLiteral("chars"))) {
            if (w.what != Write::What::Date && w.what != Write::What::DateTime)
                fail(where, QStringLiteral("\"chars\" belongs to a date or dateTime write"));
            // Replaces the default set above, 10 for a date or 19 for a dateTime, so this block
            // has to come after those.
            const int chars = int(whole(o.value(QStringLiteral("chars")), where));
            if (chars < 1 || chars > 40)
                fail(where, QStringLiteral("\"chars\" must lie between 1 and 40"));
            w.chars = chars;
        }
        if (o.contains(QStringLiteral("when"))) {
            const QString when = o.text(QStringLiteral("when"));
            if (when == QLatin1String("one"))
                w.whenOne = true;
            else if (when == QLatin1String("notEmpty"))
                w.whenNotEmpty = true;
            else
                fail(where, QStringLiteral("\"when\" can only be \"one\" or \"notEmpty\""));
        }
        return w;
    }

    // Each write is named by its place, so a fault in the second write for checkbox is reported at
    // types.checkbox[1]. An empty list is accepted and means that nothing is written.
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

    // Starts from a full set of rules and lays the description's own types over it, so a
    // description states just its differences. Without a types object the template rules hold
    // unchanged.
    TypeRules types(const QJsonValue &v) const
    {
        const QString where = QStringLiteral("types");
        if (v.isUndefined())
            return TypeRules::templateRules();
        if (!v.isObject())
            fail(where, QStringLiteral("must be an object of field types"));
        const QJsonObject o = v.toObject();
        // Checked on its own, since the remaining keys are free type names and cannot be held to a
        // closed table. Absent, it reads "template".
        const QString from = json::checked(o, format::typesFrom(), json::Nulls::Refused, where).toString(QStringLiteral("template"));
        TypeRules rules;
        if (from == QLatin1String("template"))
            rules = TypeRules::templateRules();
        else if (from == QLatin1String("routed"))
            rules = TypeRules::routedRules();
        else
            fail(where, QStringLiteral("\"from\" is \"template\" or \"routed\""));
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key() == format::typesFrom().name || it.key() == format::typesCaptions().name)
                continue;
            if (it.key().isEmpty())
                fail(where, QStringLiteral("a field type cannot be empty"));
            rules.set(it.key(), writes(it.value(), where + QLatin1Char('.') + it.key()));
        }
        // A value labelled by its own field's caption wherever the design places the field: a form
        // that orders its fields otherwise still prints each value under its own name.
        const QJsonValue captions = json::checked(o, format::typesCaptions(), json::Nulls::Refused, where);
        // After the loop, so that the caption write also reaches the types the description has
        // just set.
        if (!captions.isUndefined()) {
            Write caption;
            caption.what = Write::What::Column;
            caption.object = objectPattern(captions.toString(), where + QStringLiteral(".captions"));
            caption.text = QStringLiteral("caption");
            caption.whenNotEmpty = true;
            rules.alsoWrite(caption);
        }
        return rules;
    }

    // The hospital texts: a set's name ("none" for no texts), or a list of set names and of objects
    // with a text or today's date.
    QList<HeaderText> headerTexts(const QJsonValue &v, const QString &where) const
    {
        static const QStringList sets{QStringLiteral("template"), QStringLiteral("five"), QStringLiteral("letterhead"),
                                      QStringLiteral("three"), QStringLiteral("threeWithFullAddress")};
        // Knows the five set names but not "none", which stands for no texts at all and is
        // accepted just in place of the list; inside a list it is refused.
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
            const json::Object e(item.toObject(), format::headerText(), where);
            const QString object = objectPattern(e.required(QStringLiteral("object")), where);
            // Equal answers mean both keys or neither: true == true and false == false are
            // refused, one of each passes.
            if (e.contains(QStringLiteral("today")) == e.contains(QStringLiteral("text")))
                fail(where, QStringLiteral("a header text has a \"text\" or \"today\", not both"));
            if (e.contains(QStringLiteral("today")))
                list << HeaderText{HeaderText::Kind::Today, object, e.required(QStringLiteral("today"))};
            else
                list << HeaderText{HeaderText::Kind::Text, object, e.text(QStringLiteral("text"))};
        }
        return list;
    }

    // Composes the variant first, then checks the finished object as though it had been written
    // out in full. Later checks lean on h.kind, which decides whether a registration source,
    // registration joins and diagnoses are allowed, so it is read before them.
    HeaderSpec header(const QJsonValue &v, const QString &fileName) const
    {
        const QString where = QStringLiteral("header");
        HeaderSpec h;
        if (v.isUndefined())
            fail(where, QStringLiteral("is required"));
        if (!v.isObject())
            fail(where, QStringLiteral("must be an object"));
        QJsonObject written = v.toObject();
        // "options" alone also goes to compose(), whose lookup then refuses the missing variant.
        if (written.contains(QStringLiteral("variant")) || written.contains(QStringLiteral("options")))
            written = HeaderVariants::builtIn().compose(written, fileName);
        const json::Object o(written, format::header(), where);
        h.variant = o.text(QStringLiteral("variant"));
        const QString kind = o.choice(QStringLiteral("kind"), {QStringLiteral("patient"), QStringLiteral("visit"), QStringLiteral("registration")});
        h.kind = kind == QLatin1String("visit") ? HeaderSpec::Kind::Visit
            : kind == QLatin1String("registration") ? HeaderSpec::Kind::Registration : HeaderSpec::Kind::Patient;
        if (h.kind == HeaderSpec::Kind::Registration) {
            const QString source = o.choice(QStringLiteral("registration"), {QStringLiteral("form"), QStringLiteral("argument"),
                                                                             QStringLiteral("latest"), QStringLiteral("formOrLatest")});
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
        // The default follows the kind: 5 March 1980 reads 05-03-1980 for a visit and 05 - 03 -
        // 1980 for the others.
        h.birthDate = o.text(QStringLiteral("birthDate"), h.kind == HeaderSpec::Kind::Visit ? QStringLiteral("DD-MM-YYYY")
                                                                                              : QStringLiteral("DD - MM - YYYY"));
        // Tests the characters, not their order: "MM/YYYY" passes, while quotes and other letters
        // are refused.
        static const QRegularExpression datePattern(QStringLiteral("^[DMY \\-/.]+$"));
        if (!datePattern.match(h.birthDate).hasMatch())
            fail(where, QStringLiteral("\"birthDate\" is a date pattern of DD, MM, YYYY and separators"));
        h.birthDateWithAge = o.flag(QStringLiteral("birthDateWithAge"));
        if (o.contains(QStringLiteral("sex"))) {
            h.sex = texts(o.value(QStringLiteral("sex")), where + QStringLiteral(".sex"));
            if (h.sex.size() != 2)
                fail(where, QStringLiteral("\"sex\" is the text for sex 1 and the text for any other"));
        }
        h.addressLine = o.choice(QStringLiteral("address"), {QStringLiteral("columns"), QStringLiteral("line")}) == QLatin1String("line");
        h.diagnoses = o.flag(QStringLiteral("diagnoses"));
        if (h.diagnoses && h.kind != HeaderSpec::Kind::Visit)
            fail(where, QStringLiteral("\"diagnoses\" belongs to the visit kind"));
        // Holds columns to lower case, beginning with a letter: "namapasien" passes, "Nama" and
        // "1a" do not.
        static const QRegularExpression column(QStringLiteral("^[a-z][a-z0-9_]*$"));
        h.fields = texts(o.value(QStringLiteral("fields")), where + QStringLiteral(".fields"));
        for (const QString &f : std::as_const(h.fields))
            if (!column.match(f).hasMatch())
                fail(where, QStringLiteral("field column \"%1\" must be a lower-case column name").arg(f));
        h.texts = headerTexts(o.value(QStringLiteral("texts")), where + QStringLiteral(".texts"));
        return h;
    }

    // A description without values keeps ValueSpec's defaults. Otherwise keyNourut has to be read
    // before the name, whose default depends on it.
    ValueSpec values(const QJsonValue &v) const
    {
        const QString where = QStringLiteral("values");
        ValueSpec s;
        if (v.isUndefined())
            return s;
        if (!v.isObject())
            fail(where, QStringLiteral("must be an object"));
        const json::Object o(v.toObject(), format::values(), where);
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
        s.byNourut = o.choice(QStringLiteral("order"), {QStringLiteral("field"), QStringLiteral("nourut")}) == QLatin1String("nourut");
        s.keyNourut = o.choice(QStringLiteral("key"), {QStringLiteral("field"), QStringLiteral("nourut")}) == QLatin1String("nourut");
        // Field 421 with nourut 7 is named txt421 by default, or tx7 when the key is nourut.
        s.name = objectPattern(o.text(QStringLiteral("name"), s.keyNourut ? QStringLiteral("tx{nourut}") : QStringLiteral("txt{id}")),
                               where);
        // {name} stands for this very pattern, and objectName() expands it once, so it would be
        // left unresolved in the result.
        if (s.name.contains(QLatin1String("{name}")))
            fail(where, QStringLiteral("a row's own name cannot be made of {name}"));
        const QJsonValue rw = o.value(QStringLiteral("rowWrites"));
        if (!rw.isUndefined()) {
            if (!rw.isArray())
                fail(where, QStringLiteral("\"rowWrites\" is a list of {\"object\", \"column\"}"));
            for (const QJsonValue &item : rw.toArray()) {
                // An item that is no object turns into an empty one and then fails for want of
                // "object". everyRow chooses which of the two lists takes the pair.
                const json::Object e(item.toObject(), format::rowWrite(), where + QStringLiteral(".rowWrites"));
                (e.flag(QStringLiteral("everyRow")) ? s.everyRowWrites : s.rowWrites)
                    .append({objectPattern(e.required(QStringLiteral("object")), e.where()), e.required(QStringLiteral("column"))});
            }
        }
        return s;
    }
};

} // namespace

bool NumberSet::contains(qint64 number) const
{
    // Both ends count, so 10 to 12 holds 12. Ranges may overlap, as the first hit settles it; a
    // set without ranges holds nothing.
    for (const auto &[from, to] : m_ranges)
        if (number >= from && number <= to)
            return true;
    return false;
}

// A type with its own rule gets that rule even when its list is empty, which prints nothing; the
// "*" rule serves types without an entry. The reference points into this object or to a shared
// empty list, so it lasts as long as the rules stay unchanged.
const Writes &TypeRules::forType(const QString &type) const
{
    static const Writes none;
    const auto it = m_rules.constFind(type);
    if (it != m_rules.constEnd())
        return *it;
    const auto other = m_rules.constFind(kOther);
    return other != m_rules.constEnd() ? *other : none;
}

// An empty list marks a type that prints nothing and stays empty; otherwise its fields would start
// to print the added text.
void TypeRules::alsoWrite(const Write &write)
{
    for (Writes &writes : m_rules)
        if (!writes.isEmpty())
            writes << write;
}

// The rules a description gets when it names no other start: a checkbox ticks when one, a combobox
// prints its label, types not listed here print the value.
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
    // One stored moment fills two objects: the date goes to the field's own name, the time to the
    // fixed object txtJam, whichever field it comes from.
    rules.set(QStringLiteral("datetime"), {one(Write::What::Date, QStringLiteral("{name}"), QStringLiteral("dd-MM-yyyy"), 10),
                                           one(Write::What::Time, QStringLiteral("txtJam"), QStringLiteral("HH:mm:ss"))});
    rules.set(QStringLiteral("time"), {one(Write::What::Time, QStringLiteral("{name}"), QStringLiteral("HH:mm:ss"))});
    rules.set(QStringLiteral("textarea"), {one(Write::What::Value)});
    // For field 12 named txt12 the "V" goes to txt121 and the value to txt12. The tick has no
    // whenOne, unlike the plain checkbox.
    rules.set(QStringLiteral("checkboxtextbox"), {one(Write::What::Text, QStringLiteral("{name}1"), QStringLiteral("V")),
                                                  one(Write::What::Value)});
    rules.set(kOther, {one(Write::What::Value)});
    return rules;
}

// Has no checkbox or time rule: those types fall to "*" and its default Write. A datetime prints
// as one text, date and minute together, instead of the template's two objects.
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

// All three tests must hold. A null type fails a rule that lists types, but passes one that lists
// none, and exceptTypes cannot exclude it, since there is no type to compare.
bool FieldRule::matches(qint64 number, const QString &type, bool typeIsNull) const
{
    if (!numbers.contains(number))
        return false;
    if (!types.isEmpty() && (typeIsNull || !types.contains(type)))
        return false;
    return typeIsNull || !exceptTypes.contains(type);
}

// The first entry that holds the number wins, so with overlapping entries their order in the
// description decides. An entry for the others holds the last place, checked on reading, and so
// takes what is left.
const RouteEntry *FormDescription::route(qint64 number) const
{
    for (const RouteEntry &entry : routing)
        if (entry.holds(number))
            return &entry;
    return nullptr;
}

// A routed signer takes any routed row, whatever its number; other signers go by their numbers.
// The first that fits wins, so a routed signer listed early hides later ones for routed rows.
const Signer *FormDescription::signerFor(qint64 number, bool routedRow) const
{
    for (const Signer &signer : signers)
        if ((signer.routed && routedRow) || signer.numbers.contains(number))
            return &signer;
    return nullptr;
}

// Decides where a field goes and by which writes, in a fixed order of precedence: skipped numbers,
// field rules, null values, routing, the only-list, type rules. The stage tells the caller where
// the decision fell. The pointers in the result lead into this description, so the result must not
// outlive it.
FormDescription::Placement FormDescription::place(qint64 number, const QString &type, bool typeIsNull, bool valueIsNull,
                                                  const QString &formSection) const
{
    using Stage = Placement::Stage;
    Placement p;
    p.section = formSection;
    // A skipped number leaves before anything else, so not even a field rule can bring it back.
    if (skip.contains(number))
        return p;
    // Before the null test, so a field rule also applies to a field without a value. The first
    // matching rule ends the search, and one with no writes passes the field over.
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
    // In a routed form the entry's section replaces formSection; a number that no entry holds goes
    // no further.
    if (routed()) {
        p.entry = route(number);
        if (!p.entry) {
            p.stage = Stage::RouteMiss;
            return p;
        }
        p.section = p.entry->section;
        p.routed = p.inSection = true;
    }
    // An absent list sets no limit; an empty one shuts out everything that gets this far.
    if (only && !only->contains(number)) {
        p.stage = Stage::OutsideOnly;
        return p;
    }
    p.stage = Stage::TypeRule;
    const QString key = typeIsNull ? kOther : type;
    // The default iterator is a placeholder for an unrouted form; the next line tests p.entry
    // first and so never compares it.
    const auto own = p.entry ? p.entry->types.constFind(key) : QHash<QString, Writes>::const_iterator();
    // The entry's own writes for this exact type win; failing those, the form's type rules answer,
    // with their own "*" fallback. An entry's "*" is thus found for null types.
    p.writes = p.entry && own != p.entry->types.constEnd() ? &*own : &types.forType(key);
    return p;
}

// {name} is opened first, and its pattern may hold the other marks. With values.name "txt{id}" and
// field 421, "{name}1" becomes "txt4211"; "{section}_{id}" with section "A" becomes "A_421".
QString FormDescription::objectName(const QString &pattern, qint64 field, qint64 nourut, const QString &section) const
{
    auto fill = [&](QString name) {
        name.replace(QLatin1String("{id}"), QString::number(field));
        // A negative nourut leaves nothing in its place: "tx{nourut}" becomes "tx".
        name.replace(QLatin1String("{nourut}"), nourut < 0 ? QString() : QString::number(nourut));
        name.replace(QLatin1String("{section}"), section);
        return name;
    };
    QString name = pattern;
    if (name.contains(QLatin1String("{name}")))
        name.replace(QLatin1String("{name}"), fill(values.name));
    return fill(name);
}

namespace {

// The design pictures by design: {"crEmr...": [{"section", "object", "file"}, ...], "comment": ...}.
QHash<QString, QList<DesignPicture>> readDesignPictures(const QJsonObject &o)
{
    const Reader in;
    QHash<QString, QList<DesignPicture>> table;
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() == QLatin1String("comment"))
            continue;
        const QString where = QStringLiteral("pictures of %1").arg(it.key());
        if (!it.value().isArray())
            in.fail(where, QStringLiteral("a list of {\"section\", \"object\", \"file\"}"));
        QList<DesignPicture> list;
        for (const QJsonValue &item : it.value().toArray()) {
            const json::Object p(item.toObject(), format::picture(), where);
            // Braces fill the fields by position, so these three must keep the order in which
            // DesignPicture declares them.
            DesignPicture picture{p.required(QStringLiteral("section")), p.required(QStringLiteral("object")),
                                  p.required(QStringLiteral("file"))};
            // With neither dot nor slash allowed, the name can carry no folder and no file ending;
            // it holds 1 to 100 characters.
            static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]{1,100}$"));
            if (!safe.match(picture.file).hasMatch())
                in.fail(where, QStringLiteral("a picture file is a signature picture name (letters, digits, \"_\", \"-\")"));
            list << picture;
        }
        table.insert(it.key(), list);
    }
    return table;
}

// Reads the keys in an order the checks depend on: arguments before the header, the header before
// the values it alters, routing before signers and empty sections, signers before the signature
// folder, types and field rules before the check of the scores. Move a block with its dependants
// in mind.
FormDescription readDescription(const QByteArray &json, const QString &fileName)
{
    const Reader in;
    const json::Object o(json::parseObject(json, QStringLiteral("a description is a JSON object")), format::description());
    FormDescription d;
    d.fileName = fileName;
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    d.window = o.required(QStringLiteral("window"));
    d.design = o.required(QStringLiteral("design"));
    if (!identifier.match(d.window).hasMatch() || !identifier.match(d.design).hasMatch())
        in.fail(QString(), QStringLiteral("\"window\" and \"design\" are names of letters, digits and \"_\""));
    d.caption = o.text(QStringLiteral("caption"), d.caption);
    d.printerKey = o.text(QStringLiteral("printerKey"), d.printerKey);
    d.preselectionKey = o.text(QStringLiteral("preselectionKey"));
    d.perUserPrinter = o.choice(QStringLiteral("preselectedPrinter"), {QStringLiteral("key"), QStringLiteral("perUser")})
        == QLatin1String("perUser");
    d.maximised = o.flag(QStringLiteral("maximised"));
    const QJsonValue forms = o.value(QStringLiteral("forms"));
    if (!forms.isArray() || forms.toArray().isEmpty())
        in.fail(QStringLiteral("forms"), QStringLiteral("a list of one or more form ids is required"));
    for (const QJsonValue &f : forms.toArray()) {
        const qint64 id = in.whole(f, QStringLiteral("forms"));
        // whole() allows far more than an int holds, so the bound is tested before the narrowing
        // below.
        if (id > std::numeric_limits<int>::max())
            in.fail(QStringLiteral("forms"), QStringLiteral("a form id fits a 32-bit integer"));
        d.forms << int(id);
    }
    // The lists compare in order and in full, so [emr, nocm, view] is refused. A missing or empty
    // list means [nocm, emr, view].
    const QStringList args = in.texts(o.value(QStringLiteral("arguments")), QStringLiteral("arguments"));
    if (args.isEmpty() || args == QStringList{QStringLiteral("nocm"), QStringLiteral("emr"), QStringLiteral("view")})
        d.arguments = FormDescription::Arguments::NocmEmr;
    else if (args == QStringList{QStringLiteral("nocm"), QStringLiteral("visit"), QStringLiteral("emr"), QStringLiteral("view")})
        d.arguments = FormDescription::Arguments::NocmVisitEmr;
    else if (args == QStringList{QStringLiteral("nocm"), QStringLiteral("emr"), QStringLiteral("registration"), QStringLiteral("view")})
        d.arguments = FormDescription::Arguments::NocmEmrRegistration;
    else
        in.fail(QStringLiteral("arguments"), QStringLiteral("one of [nocm, emr, view], [nocm, visit, emr, view], [nocm, emr, registration, view]"));
    d.formSection = o.text(QStringLiteral("formSection"));
    d.header = in.header(o.value(QStringLiteral("header")), fileName);
    // Checked here, where both parts are known: header() sees the kind but not the arguments.
    if (d.header.kind == HeaderSpec::Kind::Visit && d.arguments != FormDescription::Arguments::NocmVisitEmr)
        in.fail(QStringLiteral("header"), QStringLiteral("the visit kind needs the arguments [nocm, visit, emr, view]"));
    if (d.header.registration == HeaderSpec::RegistrationSource::Argument
        && d.arguments != FormDescription::Arguments::NocmEmrRegistration)
        in.fail(QStringLiteral("header"), QStringLiteral("a registration by argument needs [nocm, emr, registration, view]"));
    d.values = in.values(o.value(QStringLiteral("values")));
    // Has to follow in.values(), which returns a whole new ValueSpec and would undo it. A
    // registration taken from the form turns the extra on even when the description does not list
    // it.
    if (d.header.registration == HeaderSpec::RegistrationSource::Form
        || d.header.registration == HeaderSpec::RegistrationSource::FormOrLatest)
        d.values.registration = true;
    if (d.header.birthDateWithAge)
        d.values.formTime = true; // the age is taken at the filled form's registration date
    // Absent and empty differ: without the key, field 15247 is skipped, while "skip": [] skips
    // nothing and lets that field through.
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
            const json::Object r(item.toObject(), format::fieldRule(), where);
            FieldRule rule;
            rule.section = r.text(QStringLiteral("section"));
            // "ids" is required, because numbers() refuses a missing value; "type" and
            // "exceptTypes" may be left out and then set no limit.
            rule.numbers = in.numbers(r.value(QStringLiteral("ids")), where);
            rule.types = in.texts(r.value(QStringLiteral("type")), where);
            rule.exceptTypes = in.texts(r.value(QStringLiteral("exceptTypes")), where);
            // writes() would refuse a missing key as well; this says what to put there instead.
            if (!r.contains(QStringLiteral("writes")))
                in.fail(where, QStringLiteral("\"writes\" is required ([] passes the rows over)"));
            rule.writes = in.writes(r.value(QStringLiteral("writes")), where);
            d.fieldRules << rule;
        }
    }
    // Left unset when the key is absent, which place() reads as no limit.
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
            const json::Object e(item.toObject(), format::route(), where);
            RouteEntry entry;
            entry.others = e.flag(QStringLiteral("others"));
            // Equal answers are the two refused cases: "others" together with "ids", or neither of
            // them.
            if (entry.others == e.contains(QStringLiteral("ids")))
                in.fail(where, QStringLiteral("an entry names its \"ids\" or takes the \"others\""));
            if (!entry.others)
                entry.numbers = in.numbers(e.value(QStringLiteral("ids")), where);
            entry.section = e.required(QStringLiteral("section"));
            const QJsonValue types = e.value(QStringLiteral("types"));
            if (!types.isUndefined()) {
                if (!types.isObject())
                    in.fail(where, QStringLiteral("\"types\" is an object of field types"));
                const QJsonObject t = types.toObject();
                for (auto it = t.begin(); it != t.end(); ++it)
                    entry.types.insert(it.key(), in.writes(it.value(), where + QStringLiteral(".types.") + it.key()));
            }
            // Looks back from the new entry: an entry after the others would not be reached, as
            // route() takes the first that holds.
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
            const json::Object s(item.toObject(), format::signer(), where);
            Signer signer;
            signer.routed = s.flag(QStringLiteral("routed"));
            if (s.contains(QStringLiteral("ids")))
                signer.numbers = in.numbers(s.value(QStringLiteral("ids")), where);
            // Fails when both sides agree: routed with numbers, or not routed without. An empty
            // "ids" list counts as no numbers.
            if (signer.routed == !signer.numbers.isEmpty())
                in.fail(where, QStringLiteral("a signer names its \"ids\" or is \"routed\""));
            if (signer.routed && !d.routed())
                in.fail(where, QStringLiteral("a routed signer needs a routing"));
            const QString licence = s.choice(QStringLiteral("licence"), {QStringLiteral("nosip"), QStringLiteral("nosipOrDash"),
                                                                         QStringLiteral("nameAndNosip"), QStringLiteral("none")});
            signer.licence = licence == QLatin1String("none") ? Signer::Licence::None
                : licence == QLatin1String("nosipOrDash") ? Signer::Licence::NosipOrDash
                : licence == QLatin1String("nameAndNosip") ? Signer::Licence::NameAndNosip : Signer::Licence::Nosip;
            signer.licenceObject = in.objectPattern(s.text(QStringLiteral("licenceObject"), signer.licenceObject), where);
            signer.picture = in.objectPattern(s.text(QStringLiteral("picture"), signer.picture), where);
            d.signers << signer;
        }
    }
    d.hideEmptySections = o.choice(QStringLiteral("emptySections"), {QStringLiteral("shown"), QStringLiteral("hidden")})
        == QLatin1String("hidden");
    if (d.hideEmptySections && !d.routed())
        in.fail(QStringLiteral("emptySections"), QStringLiteral("hiding empty sections needs a routing"));
    // Both lists allow the same two names and differ in order, which depends on there being
    // signers; this is why the signers are read first.
    const QString folder = o.choice(QStringLiteral("signatureFolder"),
                                    {d.signers.isEmpty() ? QStringLiteral("untouched") : QStringLiteral("clear"),
                                     d.signers.isEmpty() ? QStringLiteral("clear") : QStringLiteral("untouched")});
    d.clearSignatures = folder == QLatin1String("clear");
    d.scores = in.texts(o.value(QStringLiteral("scores")), QStringLiteral("scores"));
    // A score write adds to a score the form writes; anything else would be lost without a word.
    QList<const Writes *> all;
    for (const FieldRule &rule : d.fieldRules)
        all << &rule.writes;
    // forType() answers with the "*" rule for a type without its own, so that list may be checked
    // several times, without effect on the outcome.
    for (const QString &type : {QStringLiteral("checkbox"), QStringLiteral("combobox"), QStringLiteral("datetime"), QStringLiteral("time"),
                                QStringLiteral("textarea"), QStringLiteral("checkboxtextbox"), QStringLiteral("*")})
        all << &d.types.forType(type);
    for (const Writes *writes : std::as_const(all))
        for (const Write &w : *writes)
            if (w.what == Write::What::Points && !d.scores.contains(w.text))
                in.fail(QStringLiteral("scores"), QStringLiteral("\"%1\" is no score of the form").arg(w.text));
    const QJsonValue pictures = o.value(QStringLiteral("pictures"));
    // Wraps the list under the design's name, so that the table's reader, with its checks and
    // messages, serves here too.
    if (!pictures.isUndefined())
        d.pictures = readDesignPictures(QJsonObject{{d.design, pictures}}).value(d.design);
    return d;
}

} // namespace

FormDescription parseDescription(const QByteArray &json, const QString &fileName)
{
    // A json::Fault knows the place in the description but not the file, which is added here.
    try {
        return readDescription(json, fileName);
    } catch (const json::Fault &f) {
        throw DescriptionError(fileName, f.text());
    }
}

QHash<QString, QList<DesignPicture>> parseDesignPictures(const QByteArray &json, const QString &fileName)
{
    try {
        return readDesignPictures(json::parseObject(json, QStringLiteral("the design pictures are an object of designs")));
    } catch (const json::Fault &f) {
        throw DescriptionError(fileName, f.text());
    }
}

namespace {

// b's keys over a's: the joins of both, every other key b's.
QJsonObject merged(QJsonObject a, const QJsonObject &b)
{
    // Works on its own copy of a, so neither the stored variant nor the header changes. Joins add
    // up without repeats: "doctor" and ["doctor", "sex"] give ["doctor", "sex"], those of a first.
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
    // Read on first use and kept. If reading throws, the static stays unset and the next call
    // tries again.
    static const HeaderVariants variants = [] {
        const QString path = QStringLiteral(":/medical-records/forms/header-variants.json");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw DescriptionError(path, QStringLiteral("cannot be read: %1").arg(file.errorString()));
        return parse(file.readAll(), path);
    }();
    return variants;
}

// The try covers the whole body, and fileName is still in scope in the handler, so a json::Fault
// raised here gets its file.
HeaderVariants HeaderVariants::parse(const QByteArray &json, const QString &fileName)
try {
    const Reader in;
    HeaderVariants table;
    const QJsonObject o = json::parseObject(json, QStringLiteral("the header variants are an object of variants"));
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() == QLatin1String("comment"))
            continue;
        const QString where = QStringLiteral("variant %1").arg(it.key());
        if (!it.value().isObject())
            in.fail(where, QStringLiteral("a header object with its options"));
        QJsonObject variant = it.value().toObject();
        // Taken out because "comment" is no header key: left in, it would travel through compose()
        // and be refused in each header that uses the variant.
        variant.remove(QStringLiteral("comment"));
        // A variant inside a variant would not be expanded, as compose() looks up one level.
        if (variant.contains(QStringLiteral("variant")) || variant.contains(QStringLiteral("fields"))
            || variant.contains(QStringLiteral("texts")))
            in.fail(where, QStringLiteral("a variant names no variant, fields or texts: its descriptions do"));
        // Called for its refusal; the value itself is read later by options() and compose().
        json::checked(variant, format::variantOptions(), json::Nulls::Refused, where);
        table.m_variants.insert(it.key(), variant);
    }
    return table;
} catch (const json::Fault &f) {
    throw DescriptionError(fileName, f.text());
}

QStringList HeaderVariants::names() const
{
    QStringList out = m_variants.keys();
    out.sort();
    return out;
}

QStringList HeaderVariants::options(const QString &variant) const
{
    // An unknown variant gives an empty list, as each lookup falls back to an empty object.
    return m_variants.value(variant).value(QStringLiteral("options")).toObject().keys();
}

// Layers three sources, each over the one before: the variant, its chosen options in the order
// given, the header's own keys. A variant {"kind": "visit", "joins": "doctor"}, an option
// {"joins": ["sex"]} and a header {"birthDate": "DD/MM/YYYY"} give kind visit, both joins and that
// date pattern.
QJsonObject HeaderVariants::compose(const QJsonObject &header, const QString &fileName) const
try {
    const Reader in;
    const QString name = header.value(QStringLiteral("variant")).toString();
    const auto it = m_variants.constFind(name);
    if (it == m_variants.constEnd())
        in.fail(QStringLiteral("header"), QStringLiteral("unknown variant \"%1\" (%2)").arg(name, names().join(QStringLiteral(", "))));
    QJsonObject composed = *it;
    // take() removes the options from this copy, which keeps them out of the result and leaves the
    // stored variant whole.
    const QJsonObject options = composed.take(QStringLiteral("options")).toObject();
    for (const QString &option : in.texts(header.value(QStringLiteral("options")), QStringLiteral("header.options"))) {
        if (!options.contains(option))
            in.fail(QStringLiteral("header"), QStringLiteral("variant %1 has no option \"%2\"").arg(name, option));
        composed = merged(composed, options.value(option).toObject());
    }
    // "variant" stays in, so the parsed header can still name it; "options" has been used up and
    // is no header key.
    QJsonObject own = header;
    own.remove(QStringLiteral("options"));
    composed = merged(composed, own);
    return composed;
} catch (const json::Fault &f) {
    throw DescriptionError(fileName, f.text());
}

} // namespace tallyhost::medical_records
