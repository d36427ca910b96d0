#include "management/querytext.h"

#include "management/financecodes.h"

#include <QRegularExpression>

namespace tallyhost::management {

namespace {

[[noreturn]] void refuse(const QString &what, const QString &sql)
{
    qFatal("finance query: %s in:\n%s", qPrintable(what), qPrintable(sql));
}

struct Rule {
    const char *name;
    int values;            // how many request values the rule takes
    const char *sql;       // %1 the column; each "?" binds the value named in `binds`, by index
    QList<int> binds;
};

// Each rule is one SQL text whatever the request holds, so no request value ever chooses the SQL.
// Empty values are tested with nullif so that a cast never sees an empty text. (Made on first use:
// the finance queries are built while the program starts.)
const QList<Rule> &rules()
{
    static const QList<Rule> all = {
    {"window", 2,
     "(%1 >= cast(? as timestamp) and %1 < cast(? as timestamp) + "
     "case when strpos(cast(? as text), ':') = 0 then interval '1 day' else interval '1 microsecond' end)",
     {0, 1, 1}},
    {"days", 2, "(%1 >= cast(? as date) and %1 < cast(? as date) + 1)", {0, 1}},
    {"id", 1, "(nullif(cast(? as text), '') is null or %1 = cast(nullif(cast(? as text), '') as integer))", {0, 0}},
    {"text", 1, "(cast(? as text) = '' or %1 = cast(? as text))", {0, 0}},
    {"department", 1,
     "(nullif(cast(? as text), '') is null or case when cast(nullif(cast(? as text), '') as numeric) = {outsideInpatient} "
     "then %1 <> {inpatientDepartment} else %1 = cast(nullif(cast(? as text), '') as numeric) end)",
     {0, 0, 0}},
    {"executive", 1, "(cast(? as text) = '' or %1 = (cast(? as text) = 'true'))", {0, 0}},
    };
    return all;
}

} // namespace

doc::Query queryText(const char *sql)
{
    return queryText(QString::fromUtf8(sql));
}

doc::Query queryText(const QString &text)
{
    static const QRegularExpression mark(QStringLiteral(R"(\{(\w+) ([^{}]*)\}|\{\w+(?::[^{}]+)?\}|\?(\w*))"));
    static const QRegularExpression value(QStringLiteral(R"(^\?(\w+)$)"));
    doc::Query query;
    qsizetype at = 0;
    for (auto it = mark.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        query.sql += text.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        if (m.capturedStart(3) >= 0) { // ?name
            if (m.captured(3).isEmpty())
                refuse(QStringLiteral("a \"?\" that names no request value"), text);
            query.sql += QLatin1Char('?');
            query.binds << doc::Bind(m.captured(3));
            continue;
        }
        if (m.capturedStart(1) < 0) { // {code}
            query.sql += codes::expand(m.captured(0).toUtf8().constData());
            continue;
        }
        const QString name = m.captured(1);
        const QStringList words = m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const Rule *rule = nullptr;
        for (const Rule &r : rules())
            if (name == QLatin1String(r.name))
                rule = &r;
        if (!rule || words.size() != rule->values + 1)
            refuse(QStringLiteral("the condition \"%1\" is none this module knows").arg(m.captured(0)), text);
        QStringList values;
        for (qsizetype i = 1; i < words.size(); ++i) {
            const QRegularExpressionMatch v = value.match(words.at(i));
            if (!v.hasMatch())
                refuse(QStringLiteral("\"%1\" is no request value").arg(words.at(i)), text);
            values << v.captured(1);
        }
        query.sql += codes::expand(rule->sql).arg(words.first());
        for (int index : rule->binds)
            query.binds << doc::Bind(values.at(index));
    }
    query.sql += text.mid(at);
    return query;
}

} // namespace tallyhost::management
