#include "requestsfile.h"

#include <QFile>
#include <QRegularExpression>

namespace tallyhost::samples {

namespace {

const QString kDefaultPath = QStringLiteral("\\printvb\\kasir");

bool failWith(const QString &reason, QString *error)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool readRequestsFile(const QString &fileName, QList<SampleRequest> *requests, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return failWith(QStringLiteral("%1: %2").arg(fileName, file.errorString()), error);
    static const QRegularExpression tagged(QStringLiteral("^([A-Za-z0-9_-]+):\\s*(.*)$"));
    QList<SampleRequest> found;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString text = lines[i].trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        SampleRequest request;
        request.line = int(i + 1);
        if (const QRegularExpressionMatch m = tagged.match(text); m.hasMatch()) {
            request.tag = m.captured(1);
            text = m.captured(2);
        }
        request.path = kDefaultPath;
        if (text.startsWith(u'/') || text.startsWith(u'\\')) {
            const qsizetype mark = text.indexOf(u'?');
            if (mark < 0)
                return failWith(QStringLiteral("%1:%2: a request path needs its query after \"?\"").arg(fileName).arg(request.line), error);
            // The server turns every "/" of a target into "\" before it routes it ...
            request.path = text.left(mark).replace(u'/', u'\\');
            text = text.mid(mark + 1);
        }
        if (text.isEmpty())
            return failWith(QStringLiteral("%1:%2: the request has no query").arg(fileName).arg(request.line), error);
        // ... and of the text after "?" too.
        request.params = text.replace(u'/', u'\\');
        found.append(request);
    }
    if (found.isEmpty())
        return failWith(QStringLiteral("%1: no request in the file").arg(fileName), error);
    *requests = found;
    return true;
}

} // namespace tallyhost::samples
