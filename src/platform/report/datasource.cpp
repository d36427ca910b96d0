#include "platform/report/datasource.h"

#include "platform/apperror.h"
#include "platform/report/datawalk.h"
#include "platform/report/textformat.h"
#include "platform/wallclock.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace tallyhost::report::fill {

DataSources::~DataSources() = default; // the leases go back when the fill ends

bool DataSources::run(const Command &command, const QVariantList &values, RowSet *rows, QString *error)
{
    ConnectionLease &connection = m_leases[command.connectionText];
    if (!connection) {
        QString reason;
        connection = openConnection(command.connectionText, &reason);
        if (!connection) {
            m_leases.remove(command.connectionText);
            *error = QStringLiteral("the report's connection cannot be opened: %1").arg(reason);
            return false;
        }
    }
    QSqlQuery query(*connection);
    query.setForwardOnly(true);
    if (!query.prepare(command.sql)) {
        *error = QStringLiteral("the report's command was refused: %1").arg(query.lastError().text());
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        *error = QStringLiteral("the report's command failed: %1").arg(query.lastError().text());
        return false;
    }
    try {
        *rows = RowSet::fromQuery(query);
    } catch (const AppError &e) {
        *error = QStringLiteral("the report's rows could not be read: %1").arg(e.description());
        return false;
    }
    return true;
}

bool DataSources::fetch(DataState &data, QString *error)
{
    if (data.fetched || !data.command)
        return true;
    RowSet rows;
    if (!run(*data.command, data.command->parameters, &rows, error))
        return false;
    data.rows = std::move(rows);
    data.fetched = true;
    return true;
}

bool DataSources::fetch(QString *error)
{
    if (!fetch(m_report.main, error))
        return false;
    for (auto it = m_report.subData.begin(); it != m_report.subData.end(); ++it)
        if (!(it->suppress.value_or(false)) && !it->perRecord && !fetch(*it, error))
            return false;
    return true;
}

namespace {

// Link values compare as values: numbers by number (a text that spells the same number matches it),
// dates by moment, texts exactly; a null never matches anything.
bool linkKey(const QVariant &v, QString *key)
{
    if (v.isNull())
        return false;
    double d = 0;
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        *key = QStringLiteral("d:") + QString::number(wallclock::of(v.toDateTime()).toMSecsSinceEpoch());
    } else if (v.typeId() != QMetaType::QString && textformat::toNumber(v, &d)) {
        *key = QStringLiteral("n:") + QString::number(d, 'g', 17);
    } else {
        const QString text = textformat::defaultText(v);
        if (textformat::toNumber(text, &d) && QString::number(d, 'g', 17) == text)
            *key = QStringLiteral("n:") + text;
        else
            *key = QStringLiteral("t:") + text;
    }
    return true;
}

} // namespace

RowSet DataSources::subreportRows(FillLog &log, const FormulaEnvironment &parent, const ObjectDesign &o, DataState &data)
{
    if (!data.command || o.parameters.isEmpty())
        return linkedRows(log, parent, o, data.rows.value_or(RowSet()), true);
    QVariantList values;
    QString key;
    for (const Formula &f : o.parameters) {
        values << f.evaluate(parent);
        key += keyText(values.last()) + QChar(0x1f);
    }
    auto it = data.recordRows.constFind(key);
    if (it == data.recordRows.constEnd()) {
        RowSet rows;
        QString error;
        if (!run(*data.command, values, &rows, &error)) {
            log.fail(error);
            return RowSet();
        }
        it = data.recordRows.insert(key, rows);
    }
    return linkedRows(log, parent, o, *it, false);
}

RowSet DataSources::linkedRows(FillLog &log, const FormulaEnvironment &parent, const ObjectDesign &o, const RowSet &rows,
                               bool fixedRows)
{
    if (o.links.isEmpty())
        return rows;
    QString wanted;
    for (const SubreportLink &link : o.links) {
        QString k;
        if (!linkKey(link.parent.evaluate(parent), &k))
            return RowSet(rows.columnNames(), {});
        wanted += k + QChar(0x1f);
    }
    auto build = [&](LinkIndex &index) {
        std::vector<int> columns;
        for (const SubreportLink &link : o.links) {
            const int c = rows.columnIndex(link.subColumn);
            if (c < 0) {
                log.miss(link.subColumn, QStringLiteral("the subreport's rows have no such column; the link matches nothing"));
                index.usable = false;
                return;
            }
            columns.push_back(c);
        }
        const QList<QVariantList> &all = rows.rows();
        for (int i = 0; i < all.size(); ++i) {
            QString key;
            bool ok = true;
            for (int c : columns) {
                QString k;
                ok = ok && c < all.at(i).size() && linkKey(all.at(i).at(c), &k);
                if (!ok)
                    break;
                key += k + QChar(0x1f);
            }
            if (ok)
                index.rows[key] << i;
        }
    };
    LinkIndex local;
    LinkIndex *index = &local;
    if (fixedRows) {
        auto it = m_linkIndex.find(&o);
        if (it == m_linkIndex.end()) {
            it = m_linkIndex.insert(&o, LinkIndex());
            build(*it);
        }
        index = &*it;
    } else {
        build(local);
    }
    QList<QVariantList> out;
    if (index->usable)
        for (int i : index->rows.value(wanted))
            out << rows.rows().at(i);
    return RowSet(rows.columnNames(), std::move(out));
}

} // namespace tallyhost::report::fill
