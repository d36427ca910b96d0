#include "management/querytext.h"

#include "management/financecodes.h"

#include <QRegularExpression>

namespace tallyhost::management {

doc::Query queryText(const char *sql)
{
    return queryText(QString::fromUtf8(sql));
}

doc::Query queryText(const QString &text)
{
    static const QRegularExpression value(QStringLiteral(R"(\?(\w*))"));
    const QString sql = codes::expand(text);
    doc::Query query;
    qsizetype at = 0;
    for (auto it = value.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).isEmpty())
            qFatal("finance query: a \"?\" that names no request value in:\n%s", qPrintable(sql));
        query.sql += sql.mid(at, m.capturedStart() - at) + QLatin1Char('?');
        query.binds << doc::Bind(m.captured(1));
        at = m.capturedEnd();
    }
    query.sql += sql.mid(at);
    return query;
}

} // namespace tallyhost::management
