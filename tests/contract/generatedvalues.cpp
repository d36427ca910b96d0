/*
 * Puts made values into the demo hospital's tables while the conditions taken from the statements'
 * plans go on admitting the same rows. The constructor reads the catalogue and the rows, records
 * what the conditions admit over the demo values, and only then chooses the columns to fill,
 * because a condition that cannot be evaluated takes its columns out of the choice. write() makes
 * new rows from the stored demo rows, lets settle() give demo values back where an outcome
 * changed, and updates the database last. The server itself evaluates the conditions, over rows
 * sent as JSON, so no table has to be written to test them.
 */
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
// Holds the id of the form field a value answers; made() looks it up in m_formFields to choose the
// kind for that row.
const char *const kFormFieldColumn = "emrdfk";

// Rows sent to the server in one statement.
constexpr int kRowsPerStatement = 200;
// The most pairs of rows a condition between two tables is evaluated over.
constexpr qint64 kMostPairs = 250000;

// Quoting keeps a name's case and lets it hold characters a bare name cannot. A quote inside the
// name is doubled, so a"b becomes "a""b".
QString quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Takes the server's internal type names: bpchar is what PostgreSQL calls char(n). Apart from
// these three, only numeric columns are ever filled.
bool isTextType(const QString &type)
{
    return type == QLatin1String("text") || type == QLatin1String("varchar") || type == QLatin1String("bpchar");
}

// The columns joined to each other, class by class (a class of one is no class).
QList<QStringList> joinedClasses(const QList<std::pair<QString, QString>> &joined)
{
    // A union-find over column names: a column with no entry is the root of its class, and an
    // entry leads towards the root. With the pairs (b, a) and (c, b), b is put under a, then c
    // under b's root a, which leaves the one class a, b, c.
    QHash<QString, QString> parent;
    const auto find = [&](QString c) {
        // Ends because an entry points to a smaller name than its own, so the chain cannot turn
        // back on itself.
        while (parent.value(c, c) != c)
            c = parent.value(c);
        return c;
    };
    for (const auto &[a, b] : joined) {
        const QString ra = find(a), rb = find(b);
        // The larger root goes under the smaller, so a class's root is its smallest name whatever
        // order the pairs come in.
        if (ra != rb)
            parent.insert(qMax(ra, rb), qMin(ra, rb));
    }
    // Runs after all pairs are merged: a root found earlier could still have moved under another
    // one.
    QMap<QString, QStringList> classes;
    for (const auto &[a, b] : joined)
        for (const QString &c : {a, b})
            if (!classes[find(c)].contains(c))
                classes[find(c)] << c;
    QList<QStringList> found;
    for (QStringList members : std::as_const(classes)) {
        // The constructor gives a whole class the kind of its first member, so sorting makes that
        // choice independent of the order of the pairs.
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
    // Starts with the columns the plans already tie down and grows below with those of conditions
    // that cannot be evaluated. It has to be complete before the columns to fill are chosen.
    QSet<QString> kept = matches.kept;
    QSet<QString> paired;
    for (const QueryMatches::PairCondition &pc : matches.pairConditions)
        paired << pc.first.table << pc.second.table;
    for (auto it = tables.begin(); it != tables.end();) {
        Table &table = *it;
        // A table in a pair condition stays even without a text or number column, since its rows
        // are needed to evaluate the other side.
        bool fillable = paired.contains(table.name);
        for (const QString &type : std::as_const(table.types))
            fillable = fillable || isTextType(type) || type == QLatin1String("numeric");
        if (!fillable) {
            it = tables.erase(it);
            continue;
        }
        // Keys, conditions and fills refer to columns by position, which is also the position of
        // the value in a Row.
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
        // The rows have to be read before the conditions are evaluated: their outcomes are stored
        // by row index and compared with the same rows in settle().
        readRows(table);
        QStringList why;
        const QList<std::optional<QList<bool>>> outcomes = evaluate(table, table.rows, &why);
        QList<Condition> evaluable;
        for (qsizetype i = 0; i < table.conditions.size(); ++i) {
            // An outcome over the demo values is what settle() measures the made values against,
            // so only conditions that have one are carried on.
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

    // The pairs of rows each condition between two tables admits over the demo values; one the server
    // cannot evaluate, or over too many pairs, keeps the columns it reads.
    struct Pair {
        // Keeps the table names of the plan's condition for now; they turn into indexes of
        // m_tables once it is known which tables stay.
        QueryMatches::PairCondition condition;
        QSet<quint64> demoPairs;
    };
    QList<Pair> pairs;
    for (const QueryMatches::PairCondition &pc : matches.pairConditions) {
        // Gives up on a condition: the columns of both sides keep their demo values, so its
        // outcome cannot change, and the reason is noted for unevaluatedConditions().
        const auto keep = [&](const QString &why) {
            for (const QueryMatches::RowCondition *side : {&pc.first, &pc.second})
                for (const QString &column : side->columns)
                    kept << side->table + u'.' + column;
            m_unevaluated << pc.first.table + QStringLiteral(" and ") + pc.second.table + QStringLiteral(": ") + pc.first.text
                                 + QStringLiteral(": ") + why;
        };
        // Tables named in pair conditions were spared above, so one that is absent here has no
        // column in the catalogue.
        if (!tables.contains(pc.first.table) || !tables.contains(pc.second.table)) {
            keep(QStringLiteral("not a table of the hospital's"));
            continue;
        }
        const Table &first = tables[pc.first.table], &second = tables[pc.second.table];
        // The product is taken in 64 bits so that it cannot overflow. Two tables of 500 rows make
        // 250000 pairs and are still evaluated; 501 by 500 rows make 250500 and are not.
        if (qint64(first.rows.size()) * second.rows.size() > kMostPairs) {
            keep(QStringLiteral("too many pairs of rows"));
            continue;
        }
        try {
            pairs.append({pc, admittedPairs(first, pc.first.alias, second, pc.second.alias, pc.first.text, first.rows, second.rows)});
        } catch (const std::runtime_error &e) {
            // Only the first line of the server's message is kept, so that a reason stays on one
            // line.
            keep(QString::fromLocal8Bit(e.what()).section(u'\n', 0, 0));
        }
    }

    // Each column's kind from its name; keys and matched columns keep their values.
    QMap<QString, ValueKind> filled;
    for (const CatalogueColumn &c : catalogue) {
        const bool number = c.type == QLatin1String("numeric");
        if (!tables.contains(c.table) || (!isTextType(c.type) && !number))
            continue;
        const QString name = c.table + u'.' + c.name;
        // Key columns are left out here, and writeRows() depends on it: it finds a row again by
        // its key.
        if (c.key || kept.contains(name))
            continue;
        // There are three results: no answer means that no pattern knows the name, which is
        // reported; an answer without a kind means the column keeps its values on purpose; an
        // answer with a kind means it is filled.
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
        // One member that is not filled takes the whole class out. If a is joined to b and b to c,
        // and c is a key, then a and b keep their values too.
        bool allFilled = true;
        for (const QString &m : members)
            allFilled = allFilled && filled.contains(m);
        // The kind is read before the loop below changes the map. Members whose names suggested
        // different kinds all get the first one's.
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
    // Runs after the classes are settled, since a join may have given a column the kind Quantity
    // or taken it away.
    for (auto it = filled.cbegin(); it != filled.cend(); ++it)
        if (*it == ValueKind::Quantity)
            withQuantities << it.key().section(u'.', 0, 0);
    QHash<QString, int> digits, limit;
    for (const CatalogueColumn &c : catalogue) {
        const QString name = c.table + u'.' + c.name;
        // An amount has 13 digits before its point and a quantity 4, which leaves 9 for a price: a
        // number below 10^9 times one below 10^4 stays below 10^13.
        if (filled.value(name) == ValueKind::Amount && withQuantities.contains(c.table))
            digits.insert(name, ValueMaker::wholeDigitsOf(ValueKind::Amount) - ValueMaker::wholeDigitsOf(ValueKind::Quantity));
        if (c.maxLength > 0)
            limit.insert(name, c.maxLength);
    }
    for (const QStringList &members : classes) {
        // Zero stands for no limit and must not enter the minimum. Limits of 50, none and 20 in
        // one class give 20 to all three columns.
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
        // The index is stored in the Fill, so made() and writeRows() reach the value without
        // looking up its name again.
        for (qsizetype i = 0; i < table.columns.size(); ++i) {
            const QString name = table.name + u'.' + table.columns[i];
            if (!filled.contains(name))
                continue;
            const bool formField = table.name == QLatin1String(kFormValues) && table.columns[i] == QLatin1String(kFormValueColumn);
            const ValueKind kind = filled.value(name);
            // A column with no entry in limit or digits gets 0, which made() passes on as no limit
            // of its own.
            table.fills.append({int(i), kind, limit.value(name), digits.value(name), isNumberKind(kind), formField});
        }
        // Only the conditions that read a filled column can change.
        QList<Condition> conditions;
        // Dropping the other conditions saves settle() a query for outcomes that cannot differ
        // from the demo's.
        for (const Condition &condition : std::as_const(table.conditions)) {
            bool reads = false;
            for (const Fill &fill : std::as_const(table.fills))
                reads = reads || condition.columns.contains(fill.column);
            if (reads)
                conditions << condition;
        }
        table.conditions = conditions;
    }
    const auto readsFilled = [&](const QueryMatches::RowCondition &side) {
        for (const QString &column : side.columns)
            if (filled.contains(side.table + u'.' + column))
                return true;
        return false;
    };
    // Tables that have to stay for a pair condition although nothing in them is filled: the filled
    // side can only be tested against their rows.
    QSet<QString> needed;
    for (const Pair &pair : std::as_const(pairs))
        if (readsFilled(pair.condition.first) || readsFilled(pair.condition.second))
            needed << pair.condition.first.table << pair.condition.second.table;
    QHash<QString, int> index;
    for (const Table &table : std::as_const(tables)) {
        if (table.fills.isEmpty() && !needed.contains(table.name))
            continue;
        // Tables are only appended to m_tables, so an index taken here stays right for the pair
        // conditions.
        index.insert(table.name, int(m_tables.size()));
        m_tables << table;
    }
    for (const Pair &pair : std::as_const(pairs)) {
        const QueryMatches::PairCondition &pc = pair.condition;
        // The same test that filled needed, so both tables of a condition that passes it are in
        // index.
        if (!readsFilled(pc.first) && !readsFilled(pc.second))
            continue;
        PairCondition condition;
        condition.first = index.value(pc.first.table);
        condition.second = index.value(pc.second.table);
        condition.firstAlias = pc.first.alias;
        condition.secondAlias = pc.second.alias;
        condition.text = pc.first.text;
        for (const QString &column : pc.first.columns)
            condition.firstColumns << int(m_tables[condition.first].columns.indexOf(column));
        for (const QString &column : pc.second.columns)
            condition.secondColumns << int(m_tables[condition.second].columns.indexOf(column));
        condition.demoPairs = pair.demoPairs;
        m_pairConditions << condition;
    }
    // The captions and types are read once, here, and write() uses these stored ones.
    readFormFields();
}

void GeneratedValues::readRows(Table &table)
{
    // The values come as one JSON array per row, in the order of table.columns. That needs a
    // single result column and tells a null, which becomes an empty Value, from an empty text.
    QStringList values, order;
    for (const QString &column : std::as_const(table.columns))
        values << quoted(column) + QStringLiteral("::text");
    // Ordering by the key makes the row order, and with it the order in which the maker meets the
    // values, the same from run to run.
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
        // Text that does not parse gives an empty array, so this also catches a row that could not
        // be read. A short row would put later values under the wrong columns.
        if (row.size() != table.columns.size())
            throw std::runtime_error(("the rows of " + table.name + " did not read whole").toStdString());
        table.rows << row;
    }
}

void GeneratedValues::readFormFields()
{
    // The id is cast to text because made() looks it up with the text of a Value.
    const RowSet fields = TestDatabase::instance().rows(QStringLiteral("select id::text, caption, type from emrd_t"));
    for (const QVariantList &f : fields.rows())
        m_formFields.insert(f.value(0).toString(), {f.value(1).toString(), f.value(2).toString()});
}

namespace {

// Rows as a JSON array of objects, the server's json_populate_recordset reads: the values at the
// indexes, under the names.
QString rowsJson(const QList<GeneratedValues::Row> &rows, const QStringList &names, const QList<int> &indexes)
{
    // Numbers travel as JSON strings too, and the server converts them to the column's type, so
    // their digits never pass through a double.
    QJsonArray array;
    for (const GeneratedValues::Row &row : rows) {
        QJsonObject object;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const GeneratedValues::Value &v = row[indexes[i]];
            object.insert(names[i], v.null ? QJsonValue() : QJsonValue(v.text));
        }
        array << object;
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Every column of the rows.
QString rowsJson(const QList<GeneratedValues::Row> &rows, const QStringList &columns)
{
    QList<int> all;
    for (qsizetype i = 0; i < columns.size(); ++i)
        all << int(i);
    return rowsJson(rows, columns, all);
}

} // namespace

QList<std::optional<QList<bool>>> GeneratedValues::evaluate(const Table &table, const QList<Row> &rows, QStringList *why) const
{
    // Starts as nullopt throughout; an entry is set only when the server has answered for that
    // condition.
    QList<std::optional<QList<bool>>> outcomes(table.conditions.size());
    if (table.conditions.isEmpty())
        return outcomes;
    const QString json = rowsJson(rows, table.columns);
    // Each condition over the rows as the server reads them into the table's own row type, under
    // the name the statement gave the table.
    const auto run = [&](const QString &alias, const QList<qsizetype> &which) {
        QStringList tests;
        // A condition that comes out null takes the else branch and counts as not holding, just as
        // it would in a where clause.
        for (const qsizetype i : which)
            tests << QStringLiteral("case when (%1) then 1 else 0 end").arg(table.conditions[i].text);
        // The texts go in through one arg() call with several arguments, which does not search
        // inserted text for markers again, so a % in a condition, as in a LIKE pattern, does no
        // harm.
        const RowSet result = TestDatabase::instance().rows(
            QStringLiteral("select ordinality, %1 from json_populate_recordset(null::%2, ?::json) with ordinality as %3 order by ordinality")
                .arg(tests.join(QStringLiteral(", ")), quoted(table.name), quoted(alias)),
            {json});
        QList<QList<bool>> found(which.size(), QList<bool>(rows.size(), false));
        // The ordinality counts from 1 and the lists from 0; result column 0 is the ordinality, so
        // the conditions start at column 1.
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
            // Conditions with the same alias are tried together first, which costs a single query
            // when none of them fails.
            const QList<QList<bool>> found = run(it.key(), it.value());
            for (qsizetype i = 0; i < it.value().size(); ++i)
                outcomes[it.value()[i]] = found[i];
        } catch (const std::runtime_error &) {
            // One at a time, to tell the one the server cannot evaluate.
            for (const qsizetype i : it.value()) {
                try {
                    outcomes[i] = run(it.key(), {i}).first();
                } catch (const std::runtime_error &e) {
                    // settle() passes no list, since it treats a condition without an outcome as
                    // changed for every row.
                    if (why)
                        *why << table.conditions[i].text + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()).section(u'\n', 0, 0);
                }
            }
        }
    }
    return outcomes;
}

QSet<quint64> GeneratedValues::admittedPairs(const Table &first, const QString &firstAlias, const Table &second,
                                             const QString &secondAlias, const QString &condition, const QList<Row> &firstRows,
                                             const QList<Row> &secondRows)
{
    // Both sets of rows go in under the aliases the condition uses, so its text can stand
    // unchanged in the where clause.
    const RowSet result = TestDatabase::instance().rows(
        QStringLiteral("select %2.ordinality, %4.ordinality from json_populate_recordset(null::%1, ?::json) with ordinality as %2, "
                       "json_populate_recordset(null::%3, ?::json) with ordinality as %4 where (%5)")
            .arg(quoted(first.name), quoted(firstAlias), quoted(second.name), quoted(secondAlias), condition),
        {rowsJson(firstRows, first.columns), rowsJson(secondRows, second.columns)});
    QSet<quint64> pairs;
    // The first row's index takes the high 32 bits and the second's the low ones. Ordinalities 3
    // and 5 become indexes 2 and 4, and so 2 * 2^32 + 4 = 8589934596; settle() takes them apart
    // the same way.
    for (const QVariantList &r : result.rows())
        pairs << (quint64(r.value(0).toLongLong() - 1) << 32 | quint64(r.value(1).toLongLong() - 1));
    return pairs;
}

QList<GeneratedValues::Row> GeneratedValues::made(const Table &table, ValueMaker &maker)
{
    // Works on a copy of the demo rows, so table.rows remains what restore() returns to and what
    // another write() starts from.
    QList<Row> rows = table.rows;
    // This is -1 in a table without such a column, which the check before its use allows for.
    const int formField = int(table.columns.indexOf(QLatin1String(kFormFieldColumn)));
    for (Row &row : rows) {
        for (const Fill &fill : std::as_const(table.fills)) {
            Value &value = row[fill.column];
            // A null stays null, so tests for null come out as they did over the demo values.
            if (value.null)
                continue;
            if (fill.number) {
                value.text = maker.number(fill.kind, value.text, fill.wholeDigits);
                continue;
            }
            ValueKind kind = fill.kind;
            if (fill.formField && formField >= 0) {
                // An id that is not in m_formFields gives an empty caption and type, and
                // kindOfFormField() decides from those.
                const auto field = m_formFields.value(row[formField].text);
                kind = kindOfFormField(field.first, field.second);
            }
            value.text = maker.text(kind, value.text, fill.maxLength);
        }
    }
    return rows;
}

namespace {

// Gives a row its demo values back in the columns; whether one changed.
bool restore(QList<GeneratedValues::Row> &rows, const QList<GeneratedValues::Row> &demo, qsizetype row, const QList<int> &columns)
{
    // Reports true only for a value that really differed; settle() would otherwise see a change in
    // every round and never finish.
    bool changed = false;
    for (const int column : columns) {
        if (!(rows[row][column] == demo[row][column])) {
            rows[row][column] = demo[row][column];
            changed = true;
        }
    }
    return changed;
}

} // namespace

void GeneratedValues::settle(QList<QList<Row>> &rows) const
{
    // A row a condition let in over the demo values is let in still, and one it kept out kept out; a
    // pair of rows a condition between two tables admitted is admitted still, and one it did not is
    // not: where it would not be, the columns the condition reads take their demo values back.
    for (int round = 0;; ++round) {
        // Giving values back for one condition can alter the outcome of another that reads the
        // same columns, so all of them are tested again until a round changes nothing. Values only
        // move towards the demo's, never back to made ones.
        bool changed = false;
        for (qsizetype t = 0; t < m_tables.size(); ++t) {
            const Table &table = m_tables[t];
            const QList<std::optional<QList<bool>>> outcomes = evaluate(table, rows[t], nullptr);
            for (qsizetype i = 0; i < table.conditions.size(); ++i)
                for (qsizetype r = 0; r < rows[t].size(); ++r)
                    if (!outcomes[i] || (*outcomes[i])[r] != table.conditions[i].demoOutcome[r])
                        changed = restore(rows[t], table.rows, r, table.conditions[i].columns) || changed;
        }
        for (const PairCondition &condition : m_pairConditions) {
            const Table &first = m_tables[condition.first], &second = m_tables[condition.second];
            const QSet<quint64> now = admittedPairs(first, condition.firstAlias, second, condition.secondAlias, condition.text,
                                                    rows[condition.first], rows[condition.second]);
            // The first set holds the pairs newly admitted, the second those no longer admitted.
            // Either way both rows of the pair get their demo values back.
            for (const QSet<quint64> &changedPairs : {now - condition.demoPairs, condition.demoPairs - now}) {
                for (const quint64 pair : changedPairs) {
                    changed = restore(rows[condition.first], first.rows, qsizetype(pair >> 32), condition.firstColumns) || changed;
                    changed = restore(rows[condition.second], second.rows, qsizetype(pair & 0xffffffffU), condition.secondColumns) || changed;
                }
            }
        }
        if (!changed)
            return;
        // Rounds count from 0, so the 21st round that still changes something ends in the
        // exception, before write() has updated any table.
        if (round == 20)
            throw std::runtime_error("the generated values do not settle under the statements' conditions");
    }
}

void GeneratedValues::writeRows(const Table &table, const QList<Row> &rows) const
{
    // The key columns are sent along only to find the row; the filled ones are sent and set. Other
    // columns are absent from the JSON and do not appear in the statement.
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
    // For a key id and a filled column name this reads: update "t1" as t set "name" = x."name"
    // from the sent rows as x where t."id" = x."id". Populating the table's own row type gives x
    // columns of the same types as t.
    const QString sql = QStringLiteral("update %1 as t set %2 from json_populate_recordset(null::%1, ?::json) as x where %3")
                            .arg(quoted(table.name), sets.join(QStringLiteral(", ")), match.join(QStringLiteral(" and ")));
    // 450 rows go in three statements, of 200, 200 and 50 rows; mid() stops at the end of the
    // list.
    for (qsizetype start = 0; start < rows.size(); start += kRowsPerStatement)
        TestDatabase::instance().exec(sql, {rowsJson(rows.mid(start, kRowsPerStatement), columns, indexes)});
}

void GeneratedValues::write(ValueMaker &maker)
{
    // Has one entry per table of m_tables, in the same order. settle() relies on that for the
    // indexes in its pair conditions.
    QList<QList<Row>> rows;
    for (const Table &table : std::as_const(m_tables))
        rows << made(table, maker);
    settle(rows);
    for (qsizetype t = 0; t < m_tables.size(); ++t)
        if (!m_tables[t].fills.isEmpty())
            writeRows(m_tables[t], rows[t]);
}

QStringList GeneratedValues::summary() const
{
    // The map sorts the lines by kind, so the output can be compared between runs. Form answers
    // get a line of their own because their kind varies from row to row.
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
