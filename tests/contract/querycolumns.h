#pragma once

// What the documents' queries read, told by the database itself: its catalogue names every column of
// the hospital's tables, and the plans the server makes for the statements the documents run name
// the columns those statements match rows on (joins, filters, keys looked up). A generator of values
// keeps those columns as they are, so every document still finds its rows, and changes the others.

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tallyhost::test {

// A column of the hospital's tables as the catalogue describes it.
struct CatalogueColumn {
    QString table;
    QString name;
    QString type;      // the catalogue's type name: text, varchar, numeric, int4, timestamp ...
    int maxLength = 0; // varchar(n): n; 0 where the type sets no length
    bool key = false;  // part of the table's primary key, of a foreign key or of a unique constraint
};

// Every column of the test database's own tables (schema public), table by table, in the catalogue's
// order of columns.
QList<CatalogueColumn> readCatalogue();

// The primary key's columns of each table, in order.
QHash<QString, QStringList> primaryKeys();

// While it lives, every session opened on the test database has the server log the plan of each
// statement it runs, with the rows each step gave (new sessions only: the pool's idle connections are
// closed on the way in and out). The plans are read from the test server's log.
class PlanLog {
public:
    // Verbose: with what each step gives (its output columns), which a reader of matches needs.
    enum class Detail { Rows, Verbose };
    explicit PlanLog(Detail detail = Detail::Rows);
    ~PlanLog();
    PlanLog(const PlanLog &) = delete;
    PlanLog &operator=(const PlanLog &) = delete;

    // False, with the reason, when the server cannot log plans here.
    bool ready(QString *reason) const;
    // Where the log stands now.
    qint64 position() const;
    // The plans logged between two positions (from where this began to now by default), each as the
    // server wrote it ({"Query Text": ..., "Plan": ...}).
    QList<QJsonObject> plans(qint64 from = -1, qint64 to = -1) const;

private:
    qint64 m_offset = 0;
    QString m_error;
};

// "rows: statement" of each statement of the plans that reads a table, sorted: what a run of statements
// gave, to compare with another run of the same statements.
QStringList rowsOfStatements(const QList<QJsonObject> &plans);

// How the plans match rows on the columns of the hospital's tables ("table.column" each).
struct QueryMatches {
    // A condition on the rows of one table alone (a scan's filter, or the part of a join's condition
    // that names one table), in the server's words: the rows it admits are found by asking the
    // server, so a changed value that would let a row in or keep it out can be put back.
    struct RowCondition {
        QString table;
        QString alias; // the name the condition gives the table's row (its words may be qualified with it)
        QString text;
        QStringList columns;
    };

    // A condition between the rows of two tables, which is no equality of two columns (a journal's
    // line against its service's amount): the pairs of rows it admits are found by asking the server.
    // Each side names its table, the name the condition gives its row and the columns it reads there.
    struct PairCondition {
        RowCondition first;
        RowCondition second;
    };

    // Matched against a value the statement is given (a request's key, a login's name), against
    // what a subquery gives, or by a condition over more than two tables: their values stay.
    QSet<QString> kept;
    // Pairs a join equates, or a union puts in one column: their values stay equal to each other.
    QList<std::pair<QString, QString>> joined;
    QList<RowCondition> rowConditions;
    QList<PairCondition> pairConditions;
};

// What the plans match rows on (verbose plans). A test of a column for being null or empty is no match: a value that
// is there stays there, and one that is not stays absent. A name a plan qualifies with a subquery's
// alias, or leaves unqualified above the scans, is taken for every table of the statement that has it.
QueryMatches readMatches(const QList<QJsonObject> &plans, const QList<CatalogueColumn> &catalogue);

} // namespace tallyhost::test
