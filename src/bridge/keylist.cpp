/*
 * Turns a quoted key list into bare keys and joins them into one bindable text.
 */
#include "bridge/keylist.h"

#include "printing/dispatcher.h"

#include <QRegularExpression>

namespace tallyhost::bridge {

QStringList quotedKeys(const QString &list)
{
    static const QRegularExpression item(QStringLiteral("^\\s*'([A-Za-z0-9_-]{1,64})'\\s*$"));
    if (list.trimmed().isEmpty())
        throw dispatch::PlainError(AppError::InvalidArgument, QStringLiteral("the list of keys is empty"));
    QStringList keys;
    // Empty parts are kept by split, so a leftover comma, as in "'k1',", yields an empty second
    // part that refuses the list.
    for (const QString &part : list.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = item.match(part);
        if (!m.hasMatch())
            throw dispatch::PlainError(AppError::InvalidArgument,
                                       QStringLiteral("an item of the list of keys is not a quoted key"));
        keys << m.captured(1);
    }
    return keys;
}

QString keyParameter(const QStringList &keys)
{
    // Needs no escaping: keys from quotedKeys cannot contain a comma.
    return keys.join(QLatin1Char(','));
}

} // namespace tallyhost::bridge
