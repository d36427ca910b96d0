#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

namespace tallyhost {

// The rows of one query, held in memory like a static cursor: the row count is known at once, the
// rows can be walked forward and back, columns are read by name (without regard to case) or position.
// A null stays a null QVariant; a bytea column arrives as QByteArray. Copies share the rows cheaply.
class RowSet {
public:
    RowSet() = default;
    RowSet(QStringList columns, QList<QVariantList> rows);

    // Reads every row a query that has just run returned (a QODBC statement in blocks of rows, see
    // odbcreader.h). Throws AppError with the driver's reason when the rows cannot be read.
    static RowSet fromQuery(QSqlQuery &query);

    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int columnCount() const { return int(m_columns.size()); }
    QStringList columnNames() const { return m_columns; }
    // -1 when no column has that name.
    int columnIndex(const QString &name) const;
    bool hasColumn(const QString &name) const { return columnIndex(name) >= 0; }

    // The cursor: before the first row is BOF, after the last EOF. A new set stands on its first row.
    int position() const { return m_position; }
    bool atEnd() const { return m_position >= rowCount(); }
    bool atStart() const { return m_position < 0 || rowCount() == 0; }
    void moveFirst() { m_position = 0; }
    void moveLast() { m_position = rowCount() - 1; }
    void moveNext();
    void movePrevious();
    void moveTo(int row);

    // Values of the current row. A column name that does not exist, or reading at BOF/EOF, throws
    // AppError (3265 and 3021, the numbers callers of a data-access layer know).
    QVariant value(const QString &column) const;
    QVariant value(int column) const;
    bool isNull(const QString &column) const { return value(column).isNull(); }
    // The value as text; a null reads as the empty text.
    QString text(const QString &column) const { return value(column).toString(); }

    // Direct access for code that walks every row itself (the report engine).
    const QList<QVariantList> &rows() const { return m_rows; }
    QVariant at(int row, int column) const;

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
    int m_position = 0;
};

} // namespace tallyhost
