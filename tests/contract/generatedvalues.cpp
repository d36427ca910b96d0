#include "generatedvalues.h"

#include "testdb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <stdexcept>

namespace tallyhost::test {

namespace {

// A medical record's answers: one table of values, each of a form's field, whose kind is the field's.
const char *const kFormValues = "emrpasiend_t";
const char *const kFormValueColumn = "value";
const char *const kFormFieldColumn = "emrdfk";

// Rows sent to the server in one statement.
constexpr int kRowsPerStatement = 200;

QString quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool isTextType(const QString &type)
{
    return type == QLatin1String("text") || type == QLatin1String("varchar") || type == QLatin1String("bpchar");
}

// The columns joined to each other, class by class (a class of one is no class).
QList<QStringList> joinedClasses(const QList<std::pair<QString, QString>> &joined)
{
    QHash<QString, QString> parent;
    const auto find = [&](QString c) {
        while (parent.value(c, c) != c)
            c = parent.value(c);
        return c;
    };
    for (const auto &[a, b] : joined) {
        const QString ra = find(a), rb = find(b);
        if (ra != rb)
            parent.insert(qMax(ra, rb), qMin(ra, rb));
    }
    QMap<QString, QStringList> classes;
    for (const auto &[a, b] : joined)
        for (const QString &c : {a, b})
            if (!classes[find(c)].contains(c))
                classes[find(c)] << c;
    QList<QStringList> found;
    for (QStringList members : std::as_const(classes)) {
        members.sort();
        found << members;
    }
    return found;
}

} // namespace

GeneratedValues::GeneratedValues(const QueryMatches &matches)
{
    const QList<CatalogueColumn> catalogue = readCatalogue();
    const QHash<QString, QStringList> keys = primaryKeys();

    // Every table with a column that may be filled, with its demo rows and its conditions' outcomes
    // over them. A condition the server cannot evaluate over the rows keeps the columns it reads.
    QMap<QString, Table> tables;
    for (const CatalogueColumn &c : catalogue) {
        Table &table = tables[c.table];
        table.name = c.table;
        table.columns << c.name;
        table.types << c.type;
    }
    QSet<QString> kept = matches.kept;
    for (auto it = tables.begin(); it != tables.end();) {
        Table &table = *it;
        bool fillable = false;
        for (const QString &type : std::as_const(table.types))
            fillable = fillable || isTextType(type) || type == QLatin1String("numeric");
        if (!fillable) {
            it = tables.erase(it);
            continue;
        }
        for (const QString &key : keys.value(table.name))
            table.key << int(table.columns.indexOf(key));
        for (const QueryMatches::RowCondition &rc : matches.rowConditions) {
            if (rc.table != table.name)
                continue;
            Condition condition{rc.alias, rc.text, {}, {}};
            for (const QString &column : rc.columns)
                condition.columns << int(table.columns.indexOf(column));
            table.conditions << condition;
        }
        readRows(table);
        QStringList why;
        const QList<std::optional<QList<bool>>> outcomes = evaluate(table, table.rows, &why);
        QList<Condition> evaluable;
        for (qsizetype i = 0; i < table.conditions.size(); ++i) {
            if (outcomes[i]) {
                table.conditions[i].demoOutcome = *outcomes[i];
                evaluable << table.conditions[i];
            } else {
                for (const int column : std::as_const(table.conditions[i].columns))
                    kept << table.name + u'.' + table.columns[column];
            }
        }
        table.conditions = evaluable;
        for (const QString &w : std::as_const(why))
            m_unevaluated << table.name + QStringLiteral(": ") + w;
        ++it;
    }

    // Each column's kind from its name; keys and matched columns keep their values.
    QMap<QString, ValueKind> filled;
    for (const CatalogueColumn &c : catalogue) {
        const bool number = c.type == QLatin1String("numeric");
        if (!tables.contains(c.table) || (!isTextType(c.type) && !number))
            continue;
        const QString name = c.table + u'.' + c.name;
        if (c.key || kept.contains(name))
            continue;
        const std::optional<ColumnKind> kind = kindOfColumn(c.table, c.name, number);
        if (!kind)
            m_unnamed << name;
        else if (kind->kind)
            filled.insert(name, *kind->kind);
    }
    // Columns a join pairs are filled together, with one kind, so equal values stay equal; or kept
    // together, where one of them keeps its values.
    const QList<QStringList> classes = joinedClasses(matches.joined);
    for (const QStringList &members : classes) {
        bool allFilled = true;
        for (const QString &m : members)
            allFilled = allFilled && filled.contains(m);
        const std::optional<ValueKind> kind = allFilled ? std::optional(filled.value(members.first())) : std::nullopt;
        for (const QString &m : members) {
            if (kind)
                filled.insert(m, *kind);
            else
                filled.remove(m);
        }
    }
    // What a row's quantity and price come to stays an amount of 13 digits: the amounts of a table
    // that holds quantities have the digits a quantity leaves them. A column's limit is its own.
    // Both hold for every column a join pairs with it, so equal values stay equal.
    QSet<QString> withQuantities;
    for (auto it = filled.cbegin(); it != filled.cend(); ++it)
        if (*it == ValueKind::Quantity)
            withQuantities << it.key().section(u'.', 0, 0);
    QHash<QString, int> digits, limit;
    for (const CatalogueColumn &c : catalogue) {
        const QString name = c.table + u'.' + c.name;
        if (filled.value(name) == ValueKind::Amount && withQuantities.contains(c.table))
            digits.insert(name, ValueMaker::wholeDigitsOf(ValueKind::Amount) - ValueMaker::wholeDigitsOf(ValueKind::Quantity));
        if (c.maxLength > 0)
            limit.insert(name, c.maxLength);
    }
    for (const QStringList &members : classes) {
        int least = 0, shortest = 0;
        for (const QString &m : members) {
            if (digits.contains(m))
                least = least == 0 ? digits.value(m) : qMin(least, digits.value(m));
            if (limit.contains(m))
                shortest = shortest == 0 ? limit.value(m) : qMin(shortest, limit.value(m));
        }
        for (const QString &m : members) {
            if (least > 0)
                digits.insert(m, least);
            if (shortest > 0)
                limit.insert(m, shortest);
        }
    }

    for (Table &table : tables) {
        for (qsizetype i = 0; i < table.columns.size(); ++i) {
            const QString name = table.name + u'.' + table.columns[i];
            if (!filled.contains(name))
                continue;
            const bool formField = table.name == QLatin1String(kFormValues) && table.columns[i] == QLatin1String(kFormValueColumn);
            const ValueKind kind = filled.value(name);
            table.fills.append({int(i), kind, limit.value(name), digits.value(name), isNumberKind(kind), formField});
        }
        if (table.fills.isEmpty())
            continue;
        // Only the conditions that read a filled column can change.
        QList<Condition> conditions;
        for (const Condition &condition : std::as_const(table.conditions)) {
            bool reads = false;
            for (const Fill &fill : std::as_const(table.fills))
                reads = reads || condition.columns.contains(fill.column);
            if (reads)
                conditions << condition;
        }
        table.conditions = conditions;
        m_tables << table;
    }
    readFormFields();
}

void GeneratedValues::readRows(Table &table)
{
    QStringList values, order;
    for (const QString &column : std::as_const(table.columns))
        values << quoted(column) + QStringLiteral("::text");
    for (const int key : std::as_const(table.key))
        order << quoted(table.columns[key]);
    const RowSet rows = TestDatabase::instance().rows(QStringLiteral("select json_build_array(%1)::text from %2%3")
                                                          .arg(values.join(QStringLiteral(", ")), quoted(table.name),
                                                               order.isEmpty() ? QString() : QStringLiteral(" order by ") + order.join(QStringLiteral(", "))));
    for (const QVariantList &r : rows.rows()) {
        const QJsonArray array = QJsonDocument::fromJson(r.value(0).toString().toUtf8()).array();
        Row row;
        for (const QJsonValue v : array)
            row.append(v.isNull() ? Value{} : Value{false, v.toString()});
        if (row.size() != table.columns.size())
            throw std::runtime_error(("the rows of " + table.name + " did not read whole").toStdString());
        table.rows << row;
    }
}

void GeneratedValues::readFormFields()
{
    const RowSet fields = TestDatabase::instance().rows(QStringLiteral("select id::text, caption, type from emrd_t"));
    for (const QVariantList &f : fields.rows())
        m_formFields.insert(f.value(0).toString(), {f.value(1).toString(), f.value(2).toString()});
}

namespace {

QByteArray rowsJson(const QStringList &columns, const QList<QList<std::pair<bool, QString>>> &rows)
{
    QJsonArray array;
    for (const auto &row : rows) {
        QJsonObject object;
        for (qsizetype i = 0; i < columns.size(); ++i)
            object.insert(columns[i], row[i].first ? QJsonValue() : QJsonValue(row[i].second));
        array << object;
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace

QList<std::optional<QList<bool>>> GeneratedValues::evaluate(const Table &table, const QList<Row> &rows, QStringList *why) const
{
    QList<std::optional<QList<bool>>> outcomes(table.conditions.size());
    if (table.conditions.isEmpty())
        return outcomes;
    QList<QList<std::pair<bool, QString>>> plain;
    for (const Row &row : rows) {
        QList<std::pair<bool, QString>> r;
        for (const Value &v : row)
            r.append({v.null, v.text});
        plain << r;
    }
    const QString json = QString::fromUtf8(rowsJson(table.columns, plain));
    // Each condition over the rows as the server reads them into the table's own row type, under
    // the name the statement gave the table.
    const auto run = [&](const QString &alias, const QList<qsizetype> &which) {
        QStringList tests;
        for (const qsizetype i : which)
            tests << QStringLiteral("case when (%1) then 1 else 0 end").arg(table.conditions[i].text);
        const RowSet result = TestDatabase::instance().rows(
            QStringLiteral("select ordinality, %1 from json_populate_recordset(null::%2, ?::json) with ordinality as %3 order by ordinality")
                .arg(tests.join(QStringLiteral(", ")), quoted(table.name), quoted(alias)),
            {json});
        QList<QList<bool>> found(which.size(), QList<bool>(rows.size(), false));
        for (const QVariantList &r : result.rows())
            for (qsizetype i = 0; i < which.size(); ++i)
                found[i][r.value(0).toInt() - 1] = r.value(1 + i).toInt() == 1;
        return found;
    };
    QMap<QString, QList<qsizetype>> byAlias;
    for (qsizetype i = 0; i < table.conditions.size(); ++i)
        byAlias[table.conditions[i].alias] << i;
    for (auto it = byAlias.cbegin(); it != byAlias.cend(); ++it) {
        try {
            const QList<QList<bool>> found = run(it.key(), it.value());
            for (qsizetype i = 0; i < it.value().size(); ++i)
                outcomes[it.value()[i]] = found[i];
        } catch (const std::runtime_error &) {
            // One at a time, to tell the one the server cannot evaluate.
            for (const qsizetype i : it.value()) {
                try {
                    outcomes[i] = run(it.key(), {i}).first();
                } catch (const std::runtime_error &e) {
                    if (why)
                        *why << table.conditions[i].text + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()).section(u'\n', 0, 0);
                }
            }
        }
    }
    return outcomes;
}

QList<GeneratedValues::Row> GeneratedValues::made(const Table &table, ValueMaker &maker)
{
    QList<Row> rows = table.rows;
    const int formField = int(table.columns.indexOf(QLatin1String(kFormFieldColumn)));
    for (Row &row : rows) {
        for (const Fill &fill : std::as_const(table.fills)) {
            Value &value = row[fill.column];
            if (value.null)
                continue;
            if (fill.number) {
                value.text = maker.number(fill.kind, value.text, fill.wholeDigits);
                continue;
            }
            ValueKind kind = fill.kind;
            if (fill.formField && formField >= 0) {
                const auto field = m_formFields.value(row[formField].text);
                kind = kindOfFormField(field.first, field.second);
            }
            value.text = maker.text(kind, value.text, fill.maxLength);
        }
    }
    // A row a condition let in over the demo values is let in still, and one it kept out kept out:
    // where it would not be, the columns the condition reads take their demo values back.
    for (int round = 0;; ++round) {
        const QList<std::optional<QList<bool>>> outcomes = evaluate(table, rows, nullptr);
        bool changed = false;
        for (qsizetype i = 0; i < table.conditions.size(); ++i) {
            const Condition &condition = table.conditions[i];
            for (qsizetype r = 0; r < rows.size(); ++r) {
                if (outcomes[i] && (*outcomes[i])[r] == condition.demoOutcome[r])
                    continue;
                for (const int column : condition.columns) {
                    if (rows[r][column].null != table.rows[r][column].null || rows[r][column].text != table.rows[r][column].text) {
                        rows[r][column] = table.rows[r][column];
                        changed = true;
                    }
                }
            }
        }
        if (!changed)
            break;
        if (round == 20)
            throw std::runtime_error(("the conditions on " + table.name + " do not settle").toStdString());
    }
    return rows;
}

void GeneratedValues::writeRows(const Table &table, const QList<Row> &rows) const
{
    QStringList columns, sets, match;
    QList<int> indexes;
    for (const int key : table.key) {
        columns << table.columns[key];
        indexes << key;
        match << QStringLiteral("t.%1 = x.%1").arg(quoted(table.columns[key]));
    }
    for (const Fill &fill : table.fills) {
        columns << table.columns[fill.column];
        indexes << fill.column;
        sets << QStringLiteral("%1 = x.%1").arg(quoted(table.columns[fill.column]));
    }
    const QString sql = QStringLiteral("update %1 as t set %2 from json_populate_recordset(null::%1, ?::json) as x where %3")
                            .arg(quoted(table.name), sets.join(QStringLiteral(", ")), match.join(QStringLiteral(" and ")));
    for (qsizetype start = 0; start < rows.size(); start += kRowsPerStatement) {
        QList<QList<std::pair<bool, QString>>> part;
        for (qsizetype r = start; r < qMin(rows.size(), start + kRowsPerStatement); ++r) {
            QList<std::pair<bool, QString>> values;
            for (const int i : std::as_const(indexes))
                values.append({rows[r][i].null, rows[r][i].text});
            part << values;
        }
        TestDatabase::instance().exec(sql, {QString::fromUtf8(rowsJson(columns, part))});
    }
}

void GeneratedValues::write(ValueMaker &maker)
{
    for (const Table &table : std::as_const(m_tables))
        writeRows(table, made(table, maker));
}

QStringList GeneratedValues::summary() const
{
    QMap<QString, QStringList> columnsOfKind;
    for (const Table &table : m_tables)
        for (const Fill &fill : table.fills)
            columnsOfKind[fill.formField ? QStringLiteral("a form's answer, by its field") : kindName(fill.kind)]
                << table.name + u'.' + table.columns[fill.column];
    QStringList lines;
    for (auto it = columnsOfKind.cbegin(); it != columnsOfKind.cend(); ++it)
        lines << QStringLiteral("%1 (%2 columns): %3").arg(it.key()).arg(it.value().size()).arg(it.value().join(QStringLiteral(", ")));
    return lines;
}

} // namespace tallyhost::test
