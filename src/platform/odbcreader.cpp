#include "platform/odbcreader.h"

#include "platform/wallclock.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace tallyhost::odbc {

namespace {

// Rows per fetch: enough that the driver manager's cost per call no longer counts, few enough that the
// buffers of a wide row set stay small.
constexpr SQLULEN kBlockRows = 256;
// How much of a text (characters) or binary value (bytes) the block's buffer holds per row. A longer
// value is read on its own, whole, when its row is taken from the block.
constexpr SQLLEN kInlineChars = 255;
constexpr SQLLEN kInlineBytes = 1024;

constexpr qsizetype kUnit = qsizetype(sizeof(SQLWCHAR));
static_assert(kUnit == 2 || kUnit == 4, "an ODBC wide character is UTF-16 or UTF-32");

// How a column's values are asked of the ODBC driver and made into QVariants: by the type Qt's driver
// gave the column, each with the C type that driver asks for it.
enum class Kind { Int, UInt, LongLong, ULongLong, Double, Date, Time, DateTime, WideText, Utf8Text, Bytes };

struct Column {
    Kind kind = Kind::Utf8Text;
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLLEN width = 0;       // bytes per row in the buffer
    int declaredLength = 0; // the length the column was described with (characters)
    std::vector<char> buffer;
    std::vector<SQLLEN> indicators;
    // The value read last and the bytes it was read from: a column that repeats itself row after row
    // (a patient's name on every line of the bill) gives the same value again, its text shared.
    QVariant last;
    std::vector<char> lastBytes;
};

QString wideText(const char *data, qsizetype units)
{
    if (units > 0 && std::all_of(data + (units - 1) * kUnit, data + units * kUnit, [](char c) { return c == 0; }))
        --units; // a terminator some drivers count in the length
    if constexpr (kUnit == 2)
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(data), units);
    else
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(data), units);
}

QString utf8Text(const char *data, qsizetype bytes)
{
    if (bytes > 0 && data[bytes - 1] == 0)
        --bytes;
    return QString::fromUtf8(data, bytes);
}

QString diagnostics(SQLHSTMT statement)
{
    QString text;
    SQLWCHAR state[SQL_SQLSTATE_SIZE + 1];
    std::vector<SQLWCHAR> message(SQL_MAX_MESSAGE_LENGTH + 1);
    SQLINTEGER native = 0;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLSMALLINT length = 0;
        const SQLRETURN r = SQLGetDiagRecW(SQL_HANDLE_STMT, statement, i, state, &native, message.data(),
                                           SQLSMALLINT(message.size()), &length);
        if (!SQL_SUCCEEDED(r))
            break;
        const qsizetype units = std::min<qsizetype>(length, qsizetype(message.size()) - 1);
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += wideText(reinterpret_cast<const char *>(message.data()), units);
    }
    return text.isEmpty() ? QStringLiteral("the rows could not be read") : text;
}

SQLHSTMT handleOf(const QSqlQuery &query)
{
    if (!query.result())
        return nullptr;
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return nullptr;
    return *static_cast<const SQLHANDLE *>(handle.constData());
}

} // namespace

QString sqlState(const QSqlQuery &query)
{
    const SQLHSTMT statement = handleOf(query);
    if (!statement)
        return QString();
    SQLWCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[1];
    SQLSMALLINT length = 0;
    const SQLRETURN r = SQLGetDiagRecW(SQL_HANDLE_STMT, statement, 1, state, &native, message, 1, &length);
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
        return QString();
    return wideText(reinterpret_cast<const char *>(state), SQL_SQLSTATE_SIZE);
}

namespace {

Column describe(const QSqlField &field, bool unicode, SQLULEN rows)
{
    Column c;
    c.declaredLength = field.length();
    const auto fixed = [&](Kind kind, SQLSMALLINT cType, size_t size) {
        c.kind = kind;
        c.cType = cType;
        c.width = SQLLEN(size);
    };
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
        fixed(Kind::Int, SQL_C_SLONG, sizeof(SQLINTEGER));
        break;
    case QMetaType::UInt:
    case QMetaType::UShort:
        fixed(Kind::UInt, SQL_C_ULONG, sizeof(SQLUINTEGER));
        break;
    case QMetaType::LongLong:
        fixed(Kind::LongLong, SQL_C_SBIGINT, sizeof(SQLBIGINT));
        break;
    case QMetaType::ULongLong:
        fixed(Kind::ULongLong, SQL_C_UBIGINT, sizeof(SQLUBIGINT));
        break;
    case QMetaType::Double:
        fixed(Kind::Double, SQL_C_DOUBLE, sizeof(SQLDOUBLE));
        break;
    case QMetaType::QDate:
        fixed(Kind::Date, SQL_C_DATE, sizeof(DATE_STRUCT));
        break;
    case QMetaType::QTime:
        fixed(Kind::Time, SQL_C_TIME, sizeof(TIME_STRUCT));
        break;
    case QMetaType::QDateTime:
        fixed(Kind::DateTime, SQL_C_TIMESTAMP, sizeof(TIMESTAMP_STRUCT));
        break;
    case QMetaType::QByteArray:
        fixed(Kind::Bytes, SQL_C_BINARY, size_t(kInlineBytes));
        break;
    case QMetaType::QString: {
        const SQLLEN chars = (c.declaredLength > 0 ? std::min<SQLLEN>(c.declaredLength, kInlineChars) : kInlineChars) + 1;
        if (unicode)
            fixed(Kind::WideText, SQL_C_WCHAR, size_t(chars * kUnit));
        else
            fixed(Kind::Utf8Text, SQL_C_CHAR, size_t(chars));
        break;
    }
    default: // every other type (a real) comes as the driver's text of it
        fixed(Kind::Utf8Text, SQL_C_CHAR,
              size_t((c.declaredLength > 0 ? std::min<SQLLEN>(c.declaredLength, kInlineChars) : kInlineChars) + 1));
        break;
    }
    c.buffer.resize(size_t(c.width) * rows);
    c.indicators.resize(rows);
    return c;
}

// Whether the value in the buffer is only the start of it.
bool cutShort(const Column &c, SQLLEN indicator)
{
    if (indicator == SQL_NO_TOTAL)
        return true;
    switch (c.kind) {
    case Kind::Bytes:
        return indicator > c.width;
    case Kind::WideText:
    case Kind::Utf8Text:
        return indicator >= c.width; // the terminator needs room too
    default:
        return false;
    }
}

template <typename T>
T load(const char *data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

QVariant inlineValue(const Column &c, const char *data, SQLLEN indicator)
{
    switch (c.kind) {
    case Kind::Int:
        return int(load<SQLINTEGER>(data));
    case Kind::UInt:
        return uint(load<SQLUINTEGER>(data));
    case Kind::LongLong:
        return qint64(load<SQLBIGINT>(data));
    case Kind::ULongLong:
        return quint64(load<SQLUBIGINT>(data));
    case Kind::Double:
        return double(load<SQLDOUBLE>(data));
    case Kind::Date: {
        const auto d = load<DATE_STRUCT>(data);
        return QDate(d.year, d.month, d.day);
    }
    case Kind::Time: {
        const auto t = load<TIME_STRUCT>(data);
        return QTime(t.hour, t.minute, t.second);
    }
    case Kind::DateTime: {
        // A wall-clock moment: local time as Qt's driver gives it, or the moment itself where the
        // desk's zone skips that hour.
        const auto ts = load<TIMESTAMP_STRUCT>(data);
        return wallclock::fromDatabase(QDate(ts.year, ts.month, ts.day),
                                       QTime(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000)));
    }
    case Kind::WideText:
        return wideText(data, qsizetype(indicator) / kUnit);
    case Kind::Utf8Text:
        return utf8Text(data, qsizetype(indicator));
    case Kind::Bytes:
        return QByteArray(data, qsizetype(indicator));
    }
    return QVariant();
}

// The value of a column's cell, the one before it again when the cell holds the same bytes (texts,
// dates and times: what costs to make). Numbers are made anew: they cost nothing to make.
QVariant repeatedOrNew(Column &c, const char *data, SQLLEN indicator)
{
    switch (c.kind) {
    case Kind::WideText:
    case Kind::Utf8Text:
    case Kind::Date:
    case Kind::Time:
    case Kind::DateTime:
        break;
    default:
        return inlineValue(c, data, indicator);
    }
    const size_t size = c.kind == Kind::WideText || c.kind == Kind::Utf8Text ? size_t(indicator) : size_t(c.width);
    // An empty text has no bytes to compare (and an empty vector may have no storage to point at).
    if (c.last.isValid() && c.lastBytes.size() == size && (size == 0 || std::memcmp(c.lastBytes.data(), data, size) == 0))
        return c.last;
    c.last = inlineValue(c, data, indicator);
    c.lastBytes.assign(data, data + size);
    return c.last;
}

// A text longer than the buffer, read whole from the current row in the portions Qt's driver reads it
// in (the column's length and one more, within 256 and 65536), each decoded on its own as that driver
// decodes them, so even a text whose portion ends inside a character reads as it did.
bool longText(SQLHSTMT statement, SQLUSMALLINT number, const Column &c, QVariant *value)
{
    const qsizetype unit = c.kind == Kind::WideText ? kUnit : 1;
    const qsizetype portion = c.declaredLength <= 0 ? 256 : c.declaredLength > 65536 ? 65536 : c.declaredLength + 1;
    std::vector<char> buffer(size_t(portion * unit));
    const auto decode = [&](qsizetype units) {
        return unit == 1 ? utf8Text(buffer.data(), units) : wideText(buffer.data(), units);
    };
    QString text;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(statement, number, c.cType, buffer.data(), SQLLEN(buffer.size()), &indicator);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            return false;
        if (indicator == SQL_NULL_DATA) {
            *value = QVariant();
            return true;
        }
        if (indicator == SQL_NO_TOTAL) {
            text += decode(portion);
            continue;
        }
        text += decode(r == SQL_SUCCESS_WITH_INFO ? portion : qsizetype(indicator) / unit);
        if (indicator < SQLLEN((portion - 1) * unit))
            break;
    }
    *value = text;
    return true;
}

bool longBytes(SQLHSTMT statement, SQLUSMALLINT number, QVariant *value)
{
    QByteArray bytes;
    std::vector<char> buffer(65536);
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(statement, number, SQL_C_BINARY, buffer.data(), SQLLEN(buffer.size()), &indicator);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            return false;
        if (indicator == SQL_NULL_DATA) {
            *value = QVariant();
            return true;
        }
        const bool more = r == SQL_SUCCESS_WITH_INFO;
        const SQLLEN got = more || indicator == SQL_NO_TOTAL || indicator > SQLLEN(buffer.size()) ? SQLLEN(buffer.size()) : indicator;
        if (bytes.isEmpty() && more && indicator > got)
            bytes.reserve(qsizetype(indicator));
        bytes.append(buffer.data(), qsizetype(got));
        if (!more)
            break;
    }
    *value = bytes;
    return true;
}

// Binds the columns for the time of one read and puts the statement back as Qt's driver keeps it (one
// row per fetch, nothing bound) however the read ends.
class BlockBinding {
public:
    BlockBinding(SQLHSTMT statement, SQLULEN rows, SQLULEN *fetched, SQLUSMALLINT *status) : m_statement(statement)
    {
        m_ok = SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROW_BIND_TYPE, SQLPOINTER(SQL_BIND_BY_COLUMN), 0))
               && SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, SQLPOINTER(rows), 0))
               && SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, fetched, 0))
               && SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROW_STATUS_PTR, status, 0));
    }
    ~BlockBinding()
    {
        SQLFreeStmt(m_statement, SQL_UNBIND);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_ARRAY_SIZE, SQLPOINTER(SQLULEN(1)), 0);
    }
    BlockBinding(const BlockBinding &) = delete;
    BlockBinding &operator=(const BlockBinding &) = delete;
    bool ok() const { return m_ok; }

private:
    SQLHSTMT m_statement;
    bool m_ok = false;
};

} // namespace

bool readsInBlocks(const QSqlQuery &query)
{
    const QSqlDriver *driver = query.driver();
    return driver && query.isSelect() && query.numericalPrecisionPolicy() == QSql::LowPrecisionDouble
           && QLatin1String(driver->metaObject()->className()) == QLatin1String("QODBCDriver") && handleOf(query);
}

bool readRows(QSqlQuery &query, QList<QVariantList> *rows, QString *error)
{
    const SQLHSTMT statement = handleOf(query);
    if (!statement) {
        *error = QStringLiteral("the statement has no ODBC handle");
        return false;
    }
    const QSqlRecord record = query.record();
    const bool unicode = query.driver()->hasFeature(QSqlDriver::Unicode);
    // The driver knows how many rows it holds; a small result gets buffers for its rows alone.
    SQLLEN count = -1;
    if (!SQL_SUCCEEDED(SQLRowCount(statement, &count)))
        count = -1;
    const SQLULEN blockRows = count > 0 ? std::min<SQLULEN>(kBlockRows, SQLULEN(count)) : kBlockRows;
    if (count > 0)
        rows->reserve(rows->size() + qsizetype(count));

    std::vector<Column> columns;
    columns.reserve(size_t(record.count()));
    for (int i = 0; i < record.count(); ++i)
        columns.push_back(describe(record.field(i), unicode, blockRows));
    SQLULEN fetched = 0;
    std::vector<SQLUSMALLINT> status(blockRows);
    const BlockBinding binding(statement, blockRows, &fetched, status.data());
    if (!binding.ok()) {
        *error = diagnostics(statement);
        return false;
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        Column &c = columns[i];
        if (!SQL_SUCCEEDED(SQLBindCol(statement, SQLUSMALLINT(i + 1), c.cType, c.buffer.data(), c.width, c.indicators.data()))) {
            *error = diagnostics(statement);
            return false;
        }
    }

    for (;;) {
        const SQLRETURN r = SQLFetchScroll(statement, SQL_FETCH_NEXT, 0);
        if (r == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(r)) {
            *error = diagnostics(statement);
            return false;
        }
        for (SQLULEN k = 0; k < fetched; ++k) {
            if (status[k] == SQL_ROW_ERROR) {
                *error = diagnostics(statement);
                return false;
            }
            QVariantList row;
            row.reserve(qsizetype(columns.size()));
            bool positioned = false;
            for (size_t i = 0; i < columns.size(); ++i) {
                const Column &c = columns[i];
                const SQLLEN indicator = c.indicators[k];
                if (indicator == SQL_NULL_DATA) {
                    row.append(QVariant());
                    continue;
                }
                if (!cutShort(c, indicator)) {
                    row.append(repeatedOrNew(columns[i], c.buffer.data() + c.width * SQLLEN(k), indicator));
                    continue;
                }
                // The whole value comes from the row itself: the block's cursor is set on it first.
                if (!positioned && !SQL_SUCCEEDED(SQLSetPos(statement, SQLSETPOSIROW(k + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE))) {
                    *error = diagnostics(statement);
                    return false;
                }
                positioned = true;
                QVariant value;
                const bool read = c.kind == Kind::Bytes ? longBytes(statement, SQLUSMALLINT(i + 1), &value)
                                                        : longText(statement, SQLUSMALLINT(i + 1), c, &value);
                if (!read) {
                    *error = diagnostics(statement);
                    return false;
                }
                row.append(std::move(value));
            }
            rows->append(std::move(row));
        }
    }
}

} // namespace tallyhost::odbc
