#include "platform/rowset.h"

#include "platform/apperror.h"
#include "platform/odbcreader.h"
#include "platform/wallclock.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tallyhost {

namespace {
constexpr int kItemNotFound = 3265;
constexpr int kNoCurrentRecord = 3021;
constexpr int kReadFailed = -2147217900; // what a data-access layer gives for a command that failed

// A moment Qt's driver read as a local time the desk's zone skips (invalid, so it would print empty)
// is the wall-clock moment it holds, as the block reader gives it.
QVariant wallClockOf(const QVariant &value)
{
    if (value.typeId() != QMetaType::QDateTime)
        return value;
    const QDateTime moment = value.toDateTime();
    return moment.isValid() ? value : QVariant(wallclock::fromDatabase(moment.date(), moment.time()));
}
} // namespace

RowSet::RowSet(QStringList columns, QList<QVariantList> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{
}

RowSet RowSet::fromQuery(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList columns;
    columns.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    QList<QVariantList> rows;
    if (odbc::readsInBlocks(query)) {
        QString error;
        if (!odbc::readRows(query, &rows, &error))
            throw AppError(kReadFailed, error);
    } else if (query.isSelect()) {
        while (query.next()) {
            QVariantList row;
            row.reserve(columns.size());
            for (int i = 0; i < columns.size(); ++i)
                row << (query.isNull(i) ? QVariant() : wallClockOf(query.value(i)));
            rows << std::move(row);
        }
    }
    return RowSet(std::move(columns), std::move(rows));
}

int RowSet::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RowSet::moveNext()
{
    if (m_position < rowCount())
        ++m_position;
}

void RowSet::movePrevious()
{
    if (m_position >= 0)
        --m_position;
}

void RowSet::moveTo(int row)
{
    m_position = qBound(-1, row, rowCount());
}

QVariant RowSet::value(const QString &column) const
{
    const int index = columnIndex(column);
    if (index < 0)
        throw AppError(kItemNotFound, QStringLiteral("Item cannot be found in the collection: %1").arg(column));
    return value(index);
}

QVariant RowSet::value(int column) const
{
    if (column < 0 || column >= columnCount())
        throw AppError(kItemNotFound, QStringLiteral("Item cannot be found in the collection: %1").arg(column));
    if (m_position < 0 || m_position >= rowCount())
        throw AppError(kNoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    return m_rows.at(m_position).at(column);
}

QVariant RowSet::at(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QVariant();
    return m_rows.at(row).at(column);
}

} // namespace tallyhost
