#include "rowsfile.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace tallyhost::render {

namespace {

QVariant valueOf(const QJsonValue &v)
{
    static const QRegularExpression isoDate(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}([T ]\d{2}:\d{2}(:\d{2}(\.\d+)?)?)?$)"));
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QVariant();
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double:
        return v.toDouble();
    case QJsonValue::String: {
        const QString s = v.toString();
        if (isoDate.match(s).hasMatch()) {
            QString t = s;
            t.replace(QLatin1Char(' '), QLatin1Char('T'));
            const QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
            if (dt.isValid())
                return dt;
            const QDate d = QDate::fromString(s, Qt::ISODate);
            if (d.isValid())
                return QDateTime(d, QTime(0, 0));
        }
        return s;
    }
    default:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    }
}

} // namespace

bool readRowsFile(const QString &fileName, RowSet *rows, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1: %2").arg(fileName, parse.errorString());
        return false;
    }
    QStringList columns;
    QList<QVariantList> out;
    if (doc.isObject()) {
        const QJsonObject o = doc.object();
        for (const QJsonValue &c : o.value(QStringLiteral("columns")).toArray())
            columns << c.toString();
        for (const QJsonValue &r : o.value(QStringLiteral("rows")).toArray()) {
            const QJsonArray cells = r.toArray();
            QVariantList row;
            for (int i = 0; i < columns.size(); ++i)
                row << valueOf(cells.at(i));
            out << row;
        }
        if (columns.isEmpty()) {
            *error = QStringLiteral("%1: no \"columns\"").arg(fileName);
            return false;
        }
    } else {
        const QJsonArray array = doc.array();
        for (const QJsonValue &r : array)
            for (const QString &key : r.toObject().keys())
                if (!columns.contains(key))
                    columns << key;
        for (const QJsonValue &r : array) {
            const QJsonObject o = r.toObject();
            QVariantList row;
            for (const QString &c : columns)
                row << valueOf(o.value(c));
            out << row;
        }
    }
    *rows = RowSet(columns, out);
    return true;
}

} // namespace tallyhost::render
