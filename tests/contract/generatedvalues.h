#pragma once

// Generated values over the demo hospital's rows: every text and number column of every table that
// holds a value a hospital types or a document prints gets values of its kind from a ValueMaker;
// keys, and whatever the documents' statements match rows on, keep theirs, so every document still
// finds the rows it found. A row a statement's condition let in, or kept out, over the demo's values
// is let in or kept out over the generated ones too, and a pair of rows a condition between two
// tables admitted is admitted still: where a made value would change that, the row keeps its demo
// values in the columns the condition reads. The amounts of a table that holds
// quantities have nine digits, so a quantity times its price still has 13.

#include "querycolumns.h"
#include "valuekinds.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace tallyhost::test {

class GeneratedValues {
public:
    // Reads the catalogue and the demo rows (as the database holds them now) and decides each
    // column's part from its name, its type and the plans' matches.
    explicit GeneratedValues(const QueryMatches &matches);

    // "table.column" of the text and number columns no name pattern gives a kind: each must get one.
    QStringList unnamedColumns() const { return m_unnamed; }
    // "table.column: why" of the conditions the server could not evaluate over rows it was given;
    // the columns they read keep their demo values.
    QStringList unevaluatedConditions() const { return m_unevaluated; }
    // "kind: n columns" lines, for the test's output.
    QStringList summary() const;

    // Writes the maker's values over the demo rows' values in every filled column (so a second
    // write replaces the first entirely). Throws std::runtime_error when the database refuses.
    void write(ValueMaker &maker);

    // A value as the database writes it, or none.
    struct Value {
        bool null = true;
        QString text;
        friend bool operator==(const Value &, const Value &) = default;
    };
    using Row = QList<Value>;

private:
    struct Condition {
        QString alias;
        QString text;
        QList<int> columns;      // of the table's columns
        QList<bool> demoOutcome; // per row: the condition holds over the demo values
    };
    // A condition between two tables' rows (m_tables' indexes), with the pairs it admits over the
    // demo values.
    struct PairCondition {
        int first = -1, second = -1;
        QString firstAlias, secondAlias;
        QString text;
        QList<int> firstColumns, secondColumns;
        QSet<quint64> demoPairs;
    };
    struct Fill {
        int column = -1;
        ValueKind kind = ValueKind::Note;
        int maxLength = 0;   // of a text (0: none)
        int wholeDigits = 0; // of a number before its decimal point (0: its kind's)
        bool number = false;
        bool formField = false; // a medical record's value: its kind is its field's
    };
    struct Table {
        QString name;
        QStringList columns;
        QStringList types;
        QList<int> key;
        QList<Row> rows;
        QList<Fill> fills;
        QList<Condition> conditions;
    };

    void readRows(Table &table);
    void readFormFields();
    // Per condition, per row: whether it holds over these rows; nullopt for a condition the server
    // could not evaluate (its why in *why).
    QList<std::optional<QList<bool>>> evaluate(const Table &table, const QList<Row> &rows, QStringList *why) const;
    // The pairs of rows a condition admits (first row * 2^32 + second row); throws where the server
    // cannot evaluate it.
    static QSet<quint64> admittedPairs(const Table &first, const QString &firstAlias, const Table &second,
                                       const QString &secondAlias, const QString &condition, const QList<Row> &firstRows,
                                       const QList<Row> &secondRows);
    QList<Row> made(const Table &table, ValueMaker &maker);
    // Gives rows whose admission by a condition the made values change their demo values back, in the
    // columns the condition reads, until no condition's admissions change.
    void settle(QList<QList<Row>> &rows) const;
    void writeRows(const Table &table, const QList<Row> &rows) const;

    QList<Table> m_tables;
    QList<PairCondition> m_pairConditions;
    QStringList m_unnamed;
    QStringList m_unevaluated;
    QHash<QString, std::pair<QString, QString>> m_formFields; // id: caption, type
};

} // namespace tallyhost::test
