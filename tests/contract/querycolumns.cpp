#include "querycolumns.h"

#include "testdb.h"

#include "platform/dbpool.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace tallyhost::test {

QList<CatalogueColumn> readCatalogue()
{
    const RowSet rows = TestDatabase::instance().rows(QStringLiteral(R"sql(
        select c.table_name::text, c.column_name::text, c.udt_name::text, coalesce(c.character_maximum_length, 0),
               exists (select 1
                       from information_schema.key_column_usage k
                       join information_schema.table_constraints t
                         on t.constraint_schema = k.constraint_schema and t.constraint_name = k.constraint_name
                       where k.table_schema = c.table_schema and k.table_name = c.table_name
                         and k.column_name = c.column_name
                         and t.constraint_type in ('PRIMARY KEY', 'FOREIGN KEY', 'UNIQUE'))
        from information_schema.columns c
        join information_schema.tables t on t.table_schema = c.table_schema and t.table_name = c.table_name
        where c.table_schema = 'public' and t.table_type = 'BASE TABLE'
        order by c.table_name, c.ordinal_position)sql"));
    QList<CatalogueColumn> columns;
    for (const QVariantList &row : rows.rows())
        columns.append({row[0].toString(), row[1].toString(), row[2].toString(), row[3].toInt(),
                        row[4].toString() == QLatin1String("1") || row[4].toBool()});
    return columns;
}

QHash<QString, QStringList> primaryKeys()
{
    const RowSet rows = TestDatabase::instance().rows(QStringLiteral(R"sql(
        select k.table_name::text, k.column_name::text
        from information_schema.key_column_usage k
        join information_schema.table_constraints t
          on t.constraint_schema = k.constraint_schema and t.constraint_name = k.constraint_name
        where k.table_schema = 'public' and t.constraint_type = 'PRIMARY KEY'
        order by k.table_name, k.ordinal_position)sql"));
    QHash<QString, QStringList> keys;
    for (const QVariantList &row : rows.rows())
        keys[row[0].toString()] << row[1].toString();
    return keys;
}

namespace {

// Settings of the database that have the server log every statement's plan as it ran, with the rows
// each step gave (without timing each), in the form a program reads.
const char *const kPlanSettings[][2] = {
    {"session_preload_libraries", "'auto_explain'"},
    {"auto_explain.log_min_duration", "0"},
    {"auto_explain.log_format", "'json'"},
    {"auto_explain.log_nested_statements", "on"},
    {"auto_explain.log_analyze", "on"},
    {"auto_explain.log_timing", "off"},
};

void setPlanLogging(bool on, bool verbose = false)
{
    const TestDatabase &db = TestDatabase::instance();
    QStringList statements;
    for (const auto &setting : kPlanSettings)
        statements << (on ? QStringLiteral("alter database %1 set %2 = %3").arg(db.databaseName(), QLatin1String(setting[0]), QLatin1String(setting[1]))
                          : QStringLiteral("alter database %1 reset %2").arg(db.databaseName(), QLatin1String(setting[0])));
    statements << (on ? QStringLiteral("alter database %1 set auto_explain.log_verbose = %2").arg(db.databaseName(), verbose ? QStringLiteral("on") : QStringLiteral("off"))
                      : QStringLiteral("alter database %1 reset auto_explain.log_verbose").arg(db.databaseName()));
    db.execAsSuperuser(QStringLiteral("load 'auto_explain'; ") + statements.join(QStringLiteral("; ")));
    dbpool::closeIdle();
}

} // namespace

PlanLog::PlanLog(Detail detail)
{
    const QFileInfo log(TestDatabase::instance().serverLogPath());
    if (!log.isReadable()) {
        m_error = QStringLiteral("the test server's log %1 cannot be read").arg(log.filePath());
        return;
    }
    m_offset = log.size();
    try {
        setPlanLogging(true, detail == Detail::Verbose);
    } catch (const std::exception &e) {
        m_error = QString::fromLocal8Bit(e.what());
    }
}

PlanLog::~PlanLog()
{
    try {
        setPlanLogging(false);
    } catch (const std::exception &) {
        // The database goes with the program.
    }
}

bool PlanLog::ready(QString *reason) const
{
    if (reason)
        *reason = m_error;
    return m_error.isEmpty();
}

qint64 PlanLog::position() const
{
    return QFileInfo(TestDatabase::instance().serverLogPath()).size();
}

QList<QJsonObject> PlanLog::plans(qint64 from, qint64 to) const
{
    QList<QJsonObject> found;
    QFile log(TestDatabase::instance().serverLogPath());
    if (!log.open(QIODevice::ReadOnly) || !log.seek(from < 0 ? m_offset : from))
        throw std::runtime_error(("cannot read " + log.fileName()).toStdString());
    const QByteArray text = to < 0 ? log.readAll() : log.read(to - log.pos());
    // The server writes a message of several lines as its first line and then each further line
    // after a tab; a plan is one such message, each written whole.
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].endsWith("plan:"))
            continue;
        QByteArray json;
        while (i + 1 < lines.size() && lines[i + 1].startsWith('\t'))
            json += lines[++i] + '\n';
        QJsonParseError error;
        const QJsonDocument plan = QJsonDocument::fromJson(json, &error);
        if (!plan.isObject())
            throw std::runtime_error(("a plan in " + log.fileName() + " is no JSON object: " + error.errorString()).toStdString());
        found << plan.object();
    }
    return found;
}

namespace {

// Whether a plan node, or one under it, scans a table.
bool readsATable(const QJsonObject &node)
{
    if (node.contains(QLatin1String("Relation Name")))
        return true;
    const QJsonArray below = node.value(QLatin1String("Plans")).toArray();
    return std::any_of(below.begin(), below.end(), [](const QJsonValue &child) { return readsATable(child.toObject()); });
}

} // namespace

QStringList rowsOfStatements(const QList<QJsonObject> &plans)
{
    QStringList found;
    for (const QJsonObject &plan : plans) {
        // A statement of no table (the server's date, a connection's check) finds no rows of the
        // hospital's: whether a document asks it can follow from the values, as an age asks the date
        // only for a row that has a birth date.
        if (!readsATable(plan.value(QLatin1String("Plan")).toObject()))
            continue;
        const QString text = plan.value(QLatin1String("Query Text")).toString().simplified();
        const QJsonObject top = plan.value(QLatin1String("Plan")).toObject();
        found << QStringLiteral("%1 rows: %2").arg(top.value(QLatin1String("Actual Rows")).toInteger()).arg(text);
    }
    found.sort();
    return found;
}

namespace {

// The conditions a plan node matches rows by.
const char *const kConditions[] = {"Filter", "Join Filter", "Hash Cond", "Merge Cond", "Index Cond",
                                   "Recheck Cond", "One-Time Filter", "TID Cond", "Run Condition"};

struct Condition {
    QString text;
    QString scanTable; // the table of the scan it belongs to; empty above the scans
    QString scanAlias;
};

struct Statement {
    QHash<QString, QString> tableOfAlias;
    QSet<QString> tables;
    QList<Condition> conditions;
    // The output columns of the parts of a union, part by part.
    QList<QList<QStringList>> unions;
};

void walk(const QJsonObject &node, Statement &statement)
{
    const QString table = node.value(QLatin1String("Relation Name")).toString();
    const QString alias = node.value(QLatin1String("Alias")).toString();
    if (!table.isEmpty()) {
        statement.tables << table;
        statement.tableOfAlias.insert(alias, table);
    }
    for (const char *key : kConditions) {
        const QJsonValue condition = node.value(QLatin1String(key));
        if (condition.isString())
            statement.conditions.append({condition.toString(), table, table.isEmpty() ? QString() : alias});
    }
    const QString type = node.value(QLatin1String("Node Type")).toString();
    const QJsonArray children = node.value(QLatin1String("Plans")).toArray();
    if (type == QLatin1String("Append") || type == QLatin1String("Merge Append") || type == QLatin1String("SetOp")) {
        QList<QStringList> parts;
        for (const QJsonValue child : children) {
            QStringList outputs;
            for (const QJsonValue output : child.toObject().value(QLatin1String("Output")).toArray())
                outputs << output.toString();
            parts << outputs;
        }
        statement.unions << parts;
    }
    for (const QJsonValue child : children)
        walk(child.toObject(), statement);
}

// The column an output is, where it is one column (cast, or with a default for null): "pp.hargajual",
// "COALESCE(pp.jasa, '0'::numeric)"; empty for anything else.
std::pair<QString, QString> outputColumn(QString output)
{
    static const QRegularExpression withDefault(QStringLiteral(R"re(^\(*COALESCE\((.+), ('[^']*'(::[\w ]+)?|\d+)\)\)*$)re"));
    static const QRegularExpression column(QStringLiteral(R"re(^\(*"?(\w+)"?\."?(\w+)"?\)*(?:::[\w ]+?\)*)*$)re"));
    if (const QRegularExpressionMatch m = withDefault.match(output); m.hasMatch())
        output = m.captured(1);
    if (const QRegularExpressionMatch m = column.match(output.trimmed()); m.hasMatch())
        return {m.captured(1), m.captured(2)};
    return {};
}

// The parts of a condition that all must hold: the server writes "((a) AND (b))".
QStringList conjuncts(const QString &condition)
{
    QString text = condition.trimmed();
    const auto enclosed = [](const QString &t) {
        if (!t.startsWith(u'(') || !t.endsWith(u')'))
            return false;
        int depth = 0;
        bool quoted = false;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i] == u'\'')
                quoted = !quoted;
            else if (!quoted && t[i] == u'(')
                ++depth;
            else if (!quoted && t[i] == u')' && --depth == 0 && i + 1 < t.size())
                return false;
        }
        return true;
    };
    while (enclosed(text))
        text = text.mid(1, text.size() - 2).trimmed();
    QStringList parts;
    int depth = 0;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\'')
            quoted = !quoted;
        else if (!quoted && text[i] == u'(')
            ++depth;
        else if (!quoted && text[i] == u')')
            --depth;
        else if (!quoted && depth == 0 && QStringView(text).mid(i).startsWith(QLatin1String(" AND "))) {
            parts << text.mid(start, i - start).trimmed();
            start = i + 5;
        }
    }
    parts << text.mid(start).trimmed();
    return parts;
}

// A condition without its tests for null or empty and without its literal texts, whose words could
// otherwise read as column names.
QString matchingPart(QString condition)
{
    static const QRegularExpression nullOrEmpty(QStringLiteral(
        R"re(\(*[\w.]+\)*(?:::[\w ]+?\)*)*\s+(?:IS\s+(?:NOT\s+)?NULL|(?:<>|=)\s+''::\w+))re"));
    static const QRegularExpression literal(QStringLiteral(R"re('(?:[^']|'')*')re"));
    condition.replace(nullOrEmpty, QStringLiteral("true"));
    condition.replace(literal, QStringLiteral("''"));
    return condition;
}

// A column a condition names: its qualifier (an alias) and its name.
struct Reference {
    QString alias;
    QString column;
};

QList<Reference> references(const QString &matchingText)
{
    static const QRegularExpression word(QStringLiteral(R"re((?<![\w.$":])(?:"?(\w+)"?\.)?"?([a-z_]\w*)"?(?!\s*\())re"));
    QList<Reference> found;
    auto words = word.globalMatch(matchingText);
    while (words.hasNext()) {
        const QRegularExpressionMatch m = words.next();
        found.append({m.captured(1), m.captured(2)});
    }
    return found;
}

// Two columns set equal, each perhaps cast: "(a.x = b.y)", "((a.x)::text = (b.y)::text)".
bool isEquality(const QString &matchingText)
{
    static const QRegularExpression equality(QStringLiteral(
        R"re(^\(*"?\w+"?\."?\w+"?\)*(?:::[\w ]+?\)*)*\s*=\s*\(*"?\w+"?\."?\w+"?\)*(?:::[\w ]+?\)*)*$)re"));
    return equality.match(matchingText.trimmed()).hasMatch();
}

} // namespace

QueryMatches readMatches(const QList<QJsonObject> &plans, const QList<CatalogueColumn> &catalogue)
{
    QHash<QString, QSet<QString>> columnsOf;
    for (const CatalogueColumn &c : catalogue)
        columnsOf[c.table] << c.name;
    QueryMatches matches;
    QSet<QString> rowConditionsSeen;
    for (const QJsonObject &plan : plans) {
        Statement statement;
        walk(plan.value(QLatin1String("Plan")).toObject(), statement);
        // A union's parts give one column of its rows the values of a column of each part.
        for (const QList<QStringList> &parts : std::as_const(statement.unions)) {
            for (qsizetype i = 0; !parts.isEmpty() && i < parts.first().size(); ++i) {
                QStringList same;
                for (const QStringList &outputs : parts) {
                    const auto [alias, name] = outputColumn(outputs.value(i));
                    const QString table = statement.tableOfAlias.value(alias);
                    if (!table.isEmpty() && columnsOf.value(table).contains(name))
                        same << table + u'.' + name;
                }
                for (qsizetype j = 1; j < same.size(); ++j)
                    if (same[j] != same.first())
                        matches.joined.append({same.first(), same[j]});
            }
        }
        for (const Condition &condition : std::as_const(statement.conditions)) {
            for (const QString &conjunct : conjuncts(condition.text)) {
                const QString matching = matchingPart(conjunct);
                // The columns each name may be, and the rows' names they are qualified with.
                QList<QStringList> resolved;
                QSet<QString> aliases;
                QMap<QString, QStringList> columnsOfAlias; // where every name is of a table known by its alias
                bool alone = true; // every name is of one table known by its alias
                bool outside = false; // a name qualified by a subquery's or function's row no table has
                for (const Reference &ref : references(matching)) {
                    QStringList candidates;
                    QString alias = ref.alias;
                    if (alias.isEmpty() && !condition.scanTable.isEmpty()) {
                        alias = condition.scanAlias;
                        if (columnsOf.value(condition.scanTable).contains(ref.column))
                            candidates << condition.scanTable + u'.' + ref.column;
                    } else if (statement.tableOfAlias.contains(alias)) {
                        const QString table = statement.tableOfAlias.value(alias);
                        if (columnsOf.value(table).contains(ref.column))
                            candidates << table + u'.' + ref.column;
                    } else {
                        for (const QString &table : std::as_const(statement.tables))
                            if (columnsOf.value(table).contains(ref.column))
                                candidates << table + u'.' + ref.column;
                        if (!candidates.isEmpty())
                            alone = false;
                    }
                    if (candidates.isEmpty() && !ref.alias.isEmpty())
                        outside = true;
                    if (!candidates.isEmpty()) {
                        resolved << candidates;
                        aliases << alias;
                        if (!columnsOfAlias[alias].contains(candidates.first()))
                            columnsOfAlias[alias] << candidates.first();
                    }
                }
                if (resolved.isEmpty())
                    continue;
                static const QRegularExpression given(QStringLiteral(R"re(\$\d|SubPlan|InitPlan)re"));
                const bool fromElsewhere = outside || matching.contains(given);
                if (!fromElsewhere && resolved.size() == 2 && aliases.size() == 2 && isEquality(matching)) {
                    for (const QString &a : std::as_const(resolved[0]))
                        for (const QString &b : std::as_const(resolved[1]))
                            matches.joined.append({a, b});
                } else if (!fromElsewhere && alone && (aliases.size() == 1 || aliases.size() == 2)) {
                    QList<QueryMatches::RowCondition> sides;
                    for (auto it = columnsOfAlias.cbegin(); it != columnsOfAlias.cend(); ++it) {
                        QStringList columns;
                        for (const QString &column : it.value())
                            columns << column.section(u'.', 1);
                        sides.append({it.value().first().section(u'.', 0, 0), it.key(), conjunct, columns});
                    }
                    QString seen = conjunct;
                    for (const QueryMatches::RowCondition &side : std::as_const(sides))
                        seen += u'\n' + side.table + u'\n' + side.alias;
                    if (rowConditionsSeen.contains(seen))
                        continue;
                    rowConditionsSeen << seen;
                    if (sides.size() == 1)
                        matches.rowConditions << sides.first();
                    else
                        matches.pairConditions.append({sides[0], sides[1]});
                } else {
                    for (const QStringList &candidates : std::as_const(resolved))
                        for (const QString &column : candidates)
                            matches.kept << column;
                }
            }
        }
    }
    return matches;
}

} // namespace tallyhost::test
