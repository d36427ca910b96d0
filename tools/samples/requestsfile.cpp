/*
 * Turns the text of a requests file into SampleRequest values, line by line. readRequestsFile
 * strips the tag, looks at the first word and hands the rest to one of three readers. Each fills
 * the request and returns the reason it is not one, empty on success. The first such reason ends
 * the reading and goes out with the file name and line number. The caller's list is assigned only
 * after the whole file has passed, so a failure leaves it untouched.
 */
#include "requestsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tallyhost::samples {

namespace {

const QString kDefaultPath = QStringLiteral("\\printvb\\kasir");

// The words that open a line of another form than a query.
const QString kCallWord = QStringLiteral("call");
const QString kDesignWord = QStringLiteral("design");

// Why a line is not a request; empty when it is one.
QString readQuery(QString text, SampleRequest *request)
{
    request->kind = SampleRequest::Kind::Query;
    request->path = kDefaultPath;
    // Only a leading slash of either kind marks a path: "/a/b?x=1/2" gives path "\a\b" and params
    // "x=1\2". The first "?" divides, so later ones stay in the query.
    if (text.startsWith(u'/') || text.startsWith(u'\\')) {
        const qsizetype mark = text.indexOf(u'?');
        if (mark < 0)
            return QStringLiteral("a request path needs its query after \"?\"");
        // The server turns every "/" of a target into "\" before it routes it ...
        request->path = text.left(mark).replace(u'/', u'\\');
        text = text.mid(mark + 1);
    }
    // Reached by a path that ends in "?" and by a line with nothing after its tag.
    if (text.isEmpty())
        return QStringLiteral("the request has no query");
    // ... and of the text after "?" too.
    request->params = text.replace(u'/', u'\\');
    return {};
}

// "NAME=VALUE&..." into the request's named values, each name once.
QString readPairs(const QString &text, const char *what, SampleRequest *request)
{
    if (text.isEmpty())
        return {};
    // Empty parts are kept by the split, so a doubled or trailing "&" is refused below for want of
    // "=".
    for (const QString &pair : text.split(u'&')) {
        const qsizetype eq = pair.indexOf(u'=');
        // The first "=" divides: "A=b=c" gives A the value "b=c", and "A=" an empty one. Position
        // 0 would mean an empty name.
        if (eq <= 0)
            return QStringLiteral("%1 is NAME=VALUE, not \"%2\"").arg(QLatin1String(what), pair);
        const QString name = pair.left(eq);
        for (const auto &given : std::as_const(request->args))
            if (given.first == name)
                return QStringLiteral("\"%1\" is given twice").arg(name);
        request->args.append({name, pair.mid(eq + 1)});
    }
    return {};
}

QString readCall(const QString &text, SampleRequest *request)
{
    static const QRegularExpression function(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*$"));
    request->kind = SampleRequest::Kind::Call;
    request->function = text.section(u' ', 0, 0);
    if (!function.match(request->function).hasMatch())
        return QStringLiteral("\"call\" wants a print function, WINDOW.FUNCTION, then its arguments");
    return readPairs(text.section(u' ', 1).trimmed(), "an argument of a call", request);
}

QString readDesign(const QString &text, const QDir &folder, SampleRequest *request)
{
    static const QRegularExpression design(QStringLiteral("^[A-Za-z0-9_]+$"));
    static const QRegularExpression rows(QStringLiteral("^[^=&]+\\.(sql|json)$"));
    request->kind = SampleRequest::Kind::Design;
    request->design = text.section(u' ', 0, 0);
    if (!design.match(request->design).hasMatch())
        return QStringLiteral("\"design\" wants a design name, then its rows file and parameters");
    QString rest = text.section(u' ', 1).trimmed();
    // The file is known by its form alone, so "A=x.sql" stays a parameter, while "rows.txt" falls
    // through to readPairs and is refused there.
    if (const QString file = rest.section(u' ', 0, 0); rows.match(file).hasMatch()) {
        // An absolute name is kept; a relative one counts from the requests file, so "../r.sql"
        // beside "/a/b/list" becomes "/a/r.sql".
        request->rowsFile = QDir::cleanPath(folder.filePath(file));
        rest = rest.section(u' ', 1).trimmed();
    }
    return readPairs(rest, "a parameter of a design", request);
}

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
    const QDir folder = QFileInfo(fileName).absoluteDir();
    // A colon inside a query makes no tag: in "t=10:30" the "=" comes before it, which a tag
    // cannot contain.
    static const QRegularExpression tagged(QStringLiteral("^([A-Za-z0-9_-]+):\\s*(.*)$"));
    static const QRegularExpression worded(QStringLiteral("^([a-z]+)\\s+(.*)$"));
    QList<SampleRequest> found;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString text = lines[i].trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        SampleRequest request;
        // Counts skipped lines too, so the number matches what an editor shows.
        request.line = int(i + 1);
        if (const QRegularExpressionMatch m = tagged.match(text); m.hasMatch()) {
            request.tag = m.captured(1);
            text = m.captured(2);
        }
        QString fault;
        const QRegularExpressionMatch word = worded.match(text);
        if (word.hasMatch() && word.captured(1) == kCallWord)
            fault = readCall(word.captured(2).trimmed(), &request);
        else if (word.hasMatch() && word.captured(1) == kDesignWord)
            fault = readDesign(word.captured(2).trimmed(), folder, &request);
        else if (text == kCallWord || text == kDesignWord)
            fault = QStringLiteral("\"%1\" wants what it names after it").arg(text);
        else
            fault = readQuery(text, &request);
        if (!fault.isEmpty())
            return failWith(QStringLiteral("%1:%2: %3").arg(fileName).arg(request.line).arg(fault), error);
        found.append(request);
    }
    if (found.isEmpty())
        return failWith(QStringLiteral("%1: no request in the file").arg(fileName), error);
    *requests = found;
    return true;
}

} // namespace tallyhost::samples
