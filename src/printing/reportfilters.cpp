#include "printing/reportfilters.h"

#include "platform/apperror.h"
#include "printing/reporttexts.h"

#include <QRegularExpression>
#include <cmath>

namespace tallyhost::printing::reportfilters {

namespace {

AppError refused(const QString &what, const QString &kind)
{
    return AppError(AppError::TypeMismatch, QStringLiteral("the %1 is not %2").arg(what, kind));
}

QString intArray(const QList<int> &ids)
{
    QStringList items;
    for (int id : ids)
        items << QString::number(id);
    return QStringLiteral("{%1}").arg(items.join(u','));
}

doc::Fragment idFragment(const QString &column, const IdSet &ids)
{
    switch (ids.kind) {
    case IdSet::Kind::Any:
        break;
    case IdSet::Kind::In:
        return {QStringLiteral(" and %1 = any(cast(? as integer[]))").arg(column), {intArray(ids.ids)}};
    case IdSet::Kind::NotIn:
        return {QStringLiteral(" and not (%1 = any(cast(? as integer[])))").arg(column), {intArray(ids.ids)}};
    }
    return {};
}

} // namespace

IdSet mapValue(const QString &value, const ValueMap &map, const QString &what)
{
    if (value.isEmpty())
        return map.empty;
    const std::optional<double> number = reporttexts::numberOf(value);
    if (!number) {
        if (map.notANumber)
            return *map.notANumber;
        throw refused(what, QStringLiteral("a number"));
    }
    for (const auto &[key, ids] : map.byNumber)
        if (*number == key)
            return ids;
    if (map.otherNumber)
        return *map.otherNumber;
    if (*number != std::trunc(*number) || std::abs(*number) > 2147483647.0)
        throw refused(what, QStringLiteral("a whole number"));
    return IdSet::in({int(*number)});
}

namespace maps {

ValueMap inpatientDepartments()
{
    return {IdSet::any(), {{16, IdSet::in({16, 17, 26})}}};
}

ValueMap patientGroup153()
{
    return {IdSet::any(), {{153, IdSet::in({1, 3, 5})}}};
}

ValueMap patientGroupZero()
{
    return {IdSet::any(), {{0, IdSet::in({1, 3, 5})}}, std::nullopt, IdSet::in({1, 3, 5})};
}

} // namespace maps

PaymentKinds PaymentKinds::fromRequest(const QString &value)
{
    PaymentKinds kinds;
    if (value.isEmpty())
        return kinds;
    if (value == QLatin1String("99")) {
        kinds.m_which = Which::NonCash;
        return kinds;
    }
    kinds.m_which = Which::One;
    kinds.m_kind = reporttexts::requireWholeNumber(value, QStringLiteral("payment kind"));
    return kinds;
}

doc::Fragment PaymentKinds::keeps(const QString &kindColumn) const
{
    switch (m_which) {
    case Which::Every:
        return {QStringLiteral("true")};
    case Which::NonCash:
        return {QStringLiteral("%1 <> 1").arg(kindColumn)};
    case Which::One:
        break;
    }
    return {QStringLiteral("%1 = cast(? as integer)").arg(kindColumn), {m_kind}};
}

doc::Fragment PaymentKinds::precedes(const QString &kindColumn) const
{
    switch (m_which) {
    case Which::Every:
        return {QStringLiteral("false")};
    case Which::NonCash:
        return {QStringLiteral("%1 = 1").arg(kindColumn)};
    case Which::One:
        break;
    }
    return {QStringLiteral("(%1 <> 1, %1) < (cast(? as integer) <> 1, cast(? as integer))").arg(kindColumn), {m_kind, m_kind}};
}

QString containsPattern(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

QList<qint64> idList(const QString &text, QChar separator, const QString &what)
{
    QList<qint64> ids;
    if (text.isEmpty())
        return ids;
    for (const QString &item : text.split(separator)) {
        bool ok = false;
        const qint64 id = item.trimmed().toLongLong(&ok);
        if (!ok)
            throw AppError(AppError::TypeMismatch, QStringLiteral("an item of the %1 is not an id").arg(what));
        ids << id;
    }
    return ids;
}

QStringList keyList(const QString &text, QChar separator, const QString &what)
{
    static const QRegularExpression key(QStringLiteral("^[A-Za-z0-9./-]+$"));
    QStringList keys;
    if (text.isEmpty())
        return keys;
    for (const QString &item : text.split(separator)) {
        if (!key.match(item).hasMatch())
            throw AppError(AppError::TypeMismatch, QStringLiteral("an item of the %1 is not a key").arg(what));
        keys << item;
    }
    return keys;
}

QString arrayParameter(const QList<qint64> &ids)
{
    QStringList items;
    for (qint64 id : ids)
        items << QString::number(id);
    return QStringLiteral("{%1}").arg(items.join(u','));
}

QString arrayParameter(const QStringList &keys)
{
    // Every key is letters, digits and "-./" only (keyList), so quoting each is enough.
    QStringList items;
    for (const QString &k : keys)
        items << u'"' + k + u'"';
    return QStringLiteral("{%1}").arg(items.join(u','));
}

doc::Bind wholeNumber(const QString &argument, const QString &what)
{
    return doc::Bind::made({argument}, [argument, what](const doc::PrintCall &call) -> QVariantList {
        return {reporttexts::requireWholeNumber(call.arg(argument), what)};
    });
}

doc::Clause equalsIfGiven(const QString &column, const QString &argument, const QString &what)
{
    return doc::Clause::ifGiven(argument, QStringLiteral(" and %1 = ?").arg(column), {wholeNumber(argument, what)});
}

doc::Clause equalsRequired(const QString &column, const QString &argument, const QString &what, const QString &missing)
{
    const doc::Clause given = equalsIfGiven(column, argument, what);
    return doc::Clause::made({argument}, [given, argument, missing](const doc::PrintCall &call) {
        if (call.arg(argument).isEmpty())
            throw AppError(AppError::InvalidArgument, missing);
        return call.clause(given);
    });
}

doc::Clause textIfGiven(const QString &column, const QString &argument)
{
    return doc::Clause::ifGiven(argument, QStringLiteral(" and %1 = ?").arg(column), {doc::Bind(argument)});
}

doc::Clause idCondition(const QString &column, const IdSet &ids)
{
    const doc::Fragment f = idFragment(column, ids);
    QList<doc::Bind> binds;
    for (const QVariant &value : f.values)
        binds << doc::Bind::value(value);
    return doc::Clause(f.sql, binds);
}

doc::Clause idsByMap(const QString &column, const QString &argument, const ValueMap &map, const QString &what)
{
    return doc::Clause::made({argument}, [column, argument, map, what](const doc::PrintCall &call) {
        return idFragment(column, mapValue(call.arg(argument), map, what));
    });
}

doc::Clause containsIfGiven(const QString &column, const QString &argument)
{
    return doc::Clause::ifGiven(argument, QStringLiteral(" and %1 ilike ? escape '\\'").arg(column),
                                {doc::Bind::made({argument}, [argument](const doc::PrintCall &call) -> QVariantList {
                                    return {containsPattern(call.arg(argument))};
                                })});
}

doc::Bind idArray(const QString &argument, QChar separator, const QString &what)
{
    return doc::Bind::made({argument}, [argument, separator, what](const doc::PrintCall &call) -> QVariantList {
        return {arrayParameter(idList(call.arg(argument), separator, what))};
    });
}

doc::Bind keyArray(const QString &argument, QChar separator, const QString &what)
{
    return doc::Bind::made({argument}, [argument, separator, what](const doc::PrintCall &call) -> QVariantList {
        return {arrayParameter(keyList(call.arg(argument), separator, what))};
    });
}

doc::Clause idsIfGiven(const QString &column, const QString &argument, QChar separator, const QString &what)
{
    return doc::Clause::ifGiven(argument, QStringLiteral(" and %1 = any(cast(? as bigint[]))").arg(column),
                                {idArray(argument, separator, what)});
}

doc::Clause keysIfGiven(const QString &column, const QString &argument, QChar separator, const QString &what)
{
    return doc::Clause::ifGiven(argument, QStringLiteral(" and %1 = any(cast(? as text[]))").arg(column),
                                {keyArray(argument, separator, what)});
}

} // namespace tallyhost::printing::reportfilters
