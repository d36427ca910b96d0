#include "core/requestrouter.h"

#include "core/httputil.h"
#include "core/jnode.h"
#include "core/serverlog.h"
#include "platform/apperror.h"
#include "platform/diaglog.h"
#include "platform/paths.h"

#include <QHash>

namespace tallyhost {

namespace {

// The selector of a query for the diagnostic log: its first key, never a value.
QString selectorOf(const QString &decodedQuery)
{
    QString key = decodedQuery.section(QLatin1Char('&'), 0, 0).section(QLatin1Char('='), 0, 0);
    return key.left(64);
}

} // namespace

struct RequestRouter::Private {
    QHash<QString, Dispatcher> dispatchers;
    QStringList paths; // in the order they were given
    QString urlLengkap;
    ServerLog log;
    // The path asked for last and its entry: a browser asks for the same path again and again.
    // Forgotten whenever the table changes, as a change can move every entry.
    QString lastPath;
    QHash<QString, Dispatcher>::const_iterator lastEntry;

    QHash<QString, Dispatcher>::const_iterator entryOf(const QString &path)
    {
        const bool same = (path.constData() == lastPath.constData() && path.size() == lastPath.size()) || path == lastPath;
        if (!same || lastPath.isNull()) {
            lastEntry = dispatchers.constFind(path);
            lastPath = path;
        }
        return lastEntry;
    }
};

QString RequestRouter::queryPath()
{
    return QStringLiteral("\\printvb\\query");
}

RequestRouter::RequestRouter(QObject *parent) : QObject(parent), d(std::make_unique<Private>())
{
    setDispatcher(queryPath(), &RequestRouter::QueryStatus);
}

RequestRouter::~RequestRouter() = default;

QStringList RequestRouter::paths() const
{
    QStringList served;
    for (const QString &path : std::as_const(d->paths))
        if (hasDispatcher(path))
            served << path;
    return served;
}

void RequestRouter::setDispatcher(const QString &path, Dispatcher dispatcher)
{
    if (path.isEmpty())
        throw AppError(AppError::InvalidArgument, QStringLiteral("a request path cannot be empty"));
    if (!d->dispatchers.contains(path))
        d->paths << path;
    d->lastPath.clear();
    d->dispatchers[path] = std::move(dispatcher);
}

bool RequestRouter::hasDispatcher(const QString &path) const
{
    const auto it = d->dispatchers.constFind(path);
    return it != d->dispatchers.constEnd() && bool(*it);
}

void RequestRouter::attach(Dedezeve &server)
{
    connect(&server, &Dedezeve::DynamicRequest, this, &RequestRouter::DynamicRequest, Qt::DirectConnection);
    connect(&server, &Dedezeve::LogEvent, this, &RequestRouter::LogEvent, Qt::DirectConnection);
}

bool RequestRouter::openLog(const QString &fileName)
{
    return d->log.open(fileName.isEmpty() ? paths::driveFile(QStringLiteral("log.txt")) : fileName);
}

void RequestRouter::closeLog() { d->log.close(); }
QString RequestRouter::logFileName() const { return d->log.fileName(); }
QString RequestRouter::urlLengkap() const { return d->urlLengkap; }

QByteArray RequestRouter::QueryStatus(const QString &decodedQuery)
{
    // Two replies that never change, made once.
    static const auto reply = [](const QString &status) {
        JNode node;
        node.setValue(QStringLiteral("Status"), status);
        return replyBytes(&node);
    };
    static const QByteArray printed = reply(QStringLiteral("Sukses Dicetak"));
    static const QByteArray error = reply(QStringLiteral("Error"));
    if (decodedQuery.isEmpty())
        return replyBytes(nullptr);
    return decodedQuery == QLatin1String("cetak") ? printed : error;
}

void RequestRouter::DynamicRequest(DynamicRequestArgs &request)
{
    if (request.Method != QLatin1String("GET")) {
        request.RespStatus = 405;
        request.RespStatusText = QStringLiteral("Method Not Allowed");
    } else {
        d->urlLengkap = request.URI;
        const auto it = d->entryOf(request.URI);
        if (it != d->dispatchers.constEnd() && *it) {
            const Dispatcher dispatcher = *it; // a copy: a modal wait inside may refill the table
            QString query;
            try {
                query = httputil::URLDecode(request.Params);
                request.RespBody = dispatcher(query);
            } catch (const AppError &e) {
                request.RespBody.clear();
                diaglog::failure(request.URI, selectorOf(query), e.description());
            } catch (const std::exception &e) {
                request.RespBody.clear();
                diaglog::failure(request.URI, selectorOf(query), QString::fromLocal8Bit(e.what()));
            } catch (...) {
                request.RespBody.clear();
                diaglog::failure(request.URI, selectorOf(query), QStringLiteral("unknown failure"));
            }
        }
        request.RespStatus = 200;
        request.RespStatusText = QStringLiteral("ok");
        request.RespMIME = QStringLiteral("application/json");
    }
    request.RespExtraHeaders = QStringLiteral("Allow: GET\r\n");
}

void RequestRouter::LogEvent(const DiziEvent &event, int clientIndex)
{
    d->log.writeEvent(event, clientIndex, d->urlLengkap);
}

} // namespace tallyhost
