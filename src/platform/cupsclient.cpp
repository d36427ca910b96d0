#include "platform/cupsclient.h"
#include "platform/cupsclient_testing.h"
#include "platform/printer.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <atomic>
#include <cups/cups.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

namespace tallyhost::printing::detail {

namespace {

// A job's queue is taken from the kept list without asking the server for this long after the list
// was read or confirmed: a burst of prints asks once.
constexpr qint64 kTrustedMilliseconds = 1000;
// How long the server keeps the subscription when nobody asks for its events any more, so one that
// a process left behind (it ended without cancelling it) goes away on its own.
constexpr int kLeaseSeconds = 900;
// The events that change the list: a queue (or class) added or deleted, the server started again.
const char *const kListEvents[] = {"printer-added", "printer-deleted", "server-restarted", "server-started"};

// How long everything one print asks of the print server may take together: the list of queues, the
// server's notices, every job and its document. A print server answers in milliseconds and takes a
// document as fast as it is written; one that has said nothing for this long is hung, and the print
// answers its error rather than holding the service, whose one thread serves every request.
constexpr int kAnswerBoundMs = 20000;
// How often a wait on the server looks at the time the print has left.
constexpr double kWaitSliceSeconds = 0.25;

// What the print server may still be asked within the print being made on this thread: one wait for
// all of it, and once that has run out, nothing more.
struct PrintWait {
    int depth = 0;
    QDeadlineTimer deadline;
    bool silent = false;
};

thread_local PrintWait t_wait;
std::atomic<int> g_boundMs = kAnswerBoundMs;

// Whether the print may wait on the server still; the first look past its time makes it silent.
bool mayWait()
{
    if (!t_wait.silent && t_wait.deadline.hasExpired())
        t_wait.silent = true;
    return !t_wait.silent;
}

int remainingMs()
{
    return int(qBound(qint64(0), t_wait.deadline.remainingTime(), qint64(g_boundMs.load())));
}

// libcups asks this whenever one of its waits on the server has lasted a slice: go on or give up.
int keepWaiting(http_t *, void *)
{
    return mayWait() ? 1 : 0;
}

// A connection to the server whose every wait (a connect, an answer, room to write in) ends with the
// print's wait; null when none could be made in that time.
http_t *boundedConnection()
{
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, remainingMs(), nullptr);
    if (!http)
        return nullptr;
    httpSetTimeout(http, kWaitSliceSeconds, &keepWaiting, nullptr);
    // libcups reads and writes on a blocking socket: these make each read and write return after a
    // slice as well, so a server that stops reading a long document cannot hold a write.
    timeval slice{0, int(kWaitSliceSeconds * 1000000)};
    ::setsockopt(httpGetFd(http), SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice);
    ::setsockopt(httpGetFd(http), SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof slice);
    return http;
}

// A call of this client outside any print is a print of its own.
class CallWait {
public:
    CallWait() { begin(); }
    ~CallWait() { end(); }
    CallWait(const CallWait &) = delete;
    CallWait &operator=(const CallWait &) = delete;

    static void begin()
    {
        if (t_wait.depth++ == 0) {
            t_wait.deadline = QDeadlineTimer(g_boundMs.load());
            t_wait.silent = false;
        }
    }
    static void end() { --t_wait.depth; }
};

QString cupsReason()
{
    const char *text = cupsLastErrorString();
    return text && *text ? QString::fromUtf8(text) : QStringLiteral("CUPS error %1").arg(int(cupsLastError()));
}

bool failWith(const QString &queue, const QString &reason, QString *error)
{
    if (error)
        *error = QStringLiteral("printer \"%1\": %2").arg(queue, reason);
    return false;
}

// The lpoptions files libcups reads with the list (the user's instances and default, the system's):
// they change without the server knowing.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    bool operator==(const FileStamp &) const = default;
};

QList<FileStamp> optionFiles()
{
    const QByteArray root = qgetenv("CUPS_SERVERROOT");
    QList<FileStamp> stamps;
    for (const QString &path : {QString::fromLocal8Bit(root.isEmpty() ? QByteArray("/etc/cups") : root) + QStringLiteral("/lpoptions"),
                                QDir::homePath() + QStringLiteral("/.cups/lpoptions")}) {
        const QFileInfo info(path);
        stamps << FileStamp{info.exists(), info.size(), info.lastModified()};
    }
    return stamps;
}

struct IppDelete {
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// How a job went.
enum class Outcome { Sent, NotAccepting, NotFound, Failed };

// The one connection this process keeps to the print server, and what it keeps of the server's queues.
class PrintServer {
public:
    static PrintServer &instance()
    {
        static PrintServer server;
        return server;
    }

    ~PrintServer()
    {
        cancelSubscription();
        close();
    }

    int listReads() const { return m_listReads; }
    int keptConnection()
    {
        std::lock_guard lock(m_mutex);
        return m_http ? httpGetFd(m_http) : -1;
    }

    QStringList queues(const QString &wanted, bool *serverReached)
    {
        std::lock_guard lock(m_mutex);
        const CallWait wait;
        const auto silence = qScopeGuard([this] { forgetIfSilent(); });
        // A job's queue found in a list read a moment ago is taken as it is: were it gone or refusing
        // jobs since, the server's answer to the job says so. Anyone else gets the list as the
        // server's events have it now.
        const bool found = !wanted.isEmpty() && m_names.contains(wanted, Qt::CaseInsensitive);
        bool reached = true;
        if (!listStillHolds(found) || (!wanted.isEmpty() && !found))
            reached = readList();
        if (serverReached)
            *serverReached = reached;
        return m_names;
    }

    // The default destination, found as Qt Print Support finds it (the user's lpoptions and
    // environment first, then the server's), on the kept connection within the print's wait.
    QString defaultQueue()
    {
        std::lock_guard lock(m_mutex);
        const CallWait wait;
        const auto silence = qScopeGuard([this] { forgetIfSilent(); });
        bool reused = false;
        http_t *http = connection(&reused);
        if (!http)
            return QString();
        cups_dest_t *dests = nullptr;
        const int count = cupsGetDests2(http, &dests);
        QString name;
        for (int i = 0; i < count && name.isEmpty(); ++i) {
            if (dests[i].is_default) {
                name = QString::fromLocal8Bit(dests[i].name);
                if (dests[i].instance)
                    name += QLatin1Char('/') + QString::fromLocal8Bit(dests[i].instance);
            }
        }
        cupsFreeDests(count, dests);
        if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
            close();
        return name;
    }

    // One Print-Job request: the job's attributes, its options and its document.
    Outcome send(const QString &queue, const QByteArray &document, const QString &jobTitle, const char *format,
                 const JobOptions &options, QString *reason)
    {
        std::lock_guard lock(m_mutex);
        const CallWait wait;
        const auto silence = qScopeGuard([this, reason] {
            if (t_wait.silent)
                *reason = noAnswer();
            forgetIfSilent();
        });
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                         queue.section(QLatin1Char('/'), 0, 0).toUtf8().constData());
        char scheme[32], user[256], host[256], resource[HTTP_MAX_URI];
        int port = 0;
        httpSeparateURI(HTTP_URI_CODING_NONE, uri, scheme, sizeof scheme, user, sizeof user, host, sizeof host, &port,
                        resource, sizeof resource);
        const QByteArray title = jobTitle.toUtf8();
        cups_option_t *cupsOptions = nullptr;
        int count = 0;
        for (const JobOption &option : options)
            count = cupsAddOption(option.name.constData(), option.value.constData(), count, &cupsOptions);
        const auto freeOptions = qScopeGuard([&] { cupsFreeOptions(count, cupsOptions); });

        for (int attempt = 0;; ++attempt) {
            bool reused = false;
            http_t *http = connection(&reused);
            if (!http) {
                *reason = unreachableServerReason();
                return Outcome::Failed;
            }
            Ipp request(ippNewRequest(IPP_OP_PRINT_JOB));
            ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
            ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
            ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
            ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.constData());
            ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, format);
            cupsEncodeOptions2(request.get(), count, cupsOptions, IPP_TAG_OPERATION);
            cupsEncodeOptions2(request.get(), count, cupsOptions, IPP_TAG_JOB);
            const http_status_t status = sendWithDocument(http, request.get(), resource, document);
            if (status == HTTP_STATUS_ERROR) {
                // The request did not get through whole, so no job was made of it. A kept connection
                // the server closed just now is made again once.
                close();
                if (reused && attempt == 0)
                    continue;
                *reason = cupsReason();
                return Outcome::Failed;
            }
            if (status != HTTP_STATUS_CONTINUE && status != HTTP_STATUS_OK) {
                // Refused before the job was made (a policy, a login it could not give).
                *reason = QString::fromUtf8(httpStatus(status));
                close();
                return Outcome::Failed;
            }
            const Ipp response(cupsGetResponse(http, resource));
            const ipp_status_t result = cupsLastError();
            if (!response)
                close(); // whatever the server sent is not known: the next job gets a fresh connection
            if (response && result <= IPP_STATUS_OK_EVENTS_COMPLETE)
                return Outcome::Sent;
            *reason = cupsReason();
            m_listRead.invalidate(); // the queue may have changed: the next print reads the list again
            if (result == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
                return Outcome::NotAccepting;
            if (result == IPP_STATUS_ERROR_NOT_FOUND)
                return Outcome::NotFound;
            return Outcome::Failed;
        }
    }

private:
    PrintServer() = default;

    // The request's head and attributes first, its document only once the server has said it takes
    // it ("100 Continue"): a server that hangs before then never gets a whole job, so nothing prints
    // when it wakes. The answer is read afterwards (cupsGetResponse). HTTP_STATUS_CONTINUE when the
    // document went; the server's status when it refused the request first; HTTP_STATUS_ERROR when
    // the connection failed or the server did not answer in time.
    static http_status_t sendWithDocument(http_t *http, ipp_t *request, const char *resource, const QByteArray &document)
    {
        for (int attempt = 0;; ++attempt) {
            httpClearFields(http);
            httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
            httpSetField(http, HTTP_FIELD_AUTHORIZATION, httpGetAuthString(http));
            httpSetExpect(http, HTTP_STATUS_CONTINUE);
            httpSetLength(http, ippLength(request) + size_t(document.size()));
            if (httpPost(http, resource) != 0)
                return HTTP_STATUS_ERROR;
            ippSetState(request, IPP_STATE_IDLE);
            for (ipp_state_t state = IPP_STATE_IDLE; state != IPP_STATE_DATA;)
                if ((state = ippWrite(http, request)) == IPP_STATE_ERROR)
                    return HTTP_STATUS_ERROR;
            if (httpFlushWrite(http) < 0)
                return HTTP_STATUS_ERROR;
            const http_status_t status = httpUpdate(http);
            if (status == HTTP_STATUS_CONTINUE)
                return cupsWriteRequestData(http, document.constData(), size_t(document.size()));
            if (status == HTTP_STATUS_UNAUTHORIZED && attempt == 0) {
                // As libcups's own requests do: the login it can give (the local peer's), then again.
                httpFlush(http);
                if (cupsDoAuthentication(http, "POST", resource) == 0 && httpReconnect2(http, remainingMs(), nullptr) == 0)
                    continue;
            }
            if (status != HTTP_STATUS_ERROR)
                httpFlush(http);
            return status;
        }
    }

    // The server did not answer within the print's wait: whatever it sends later must not be read as
    // the answer to a request of the next print.
    void forgetIfSilent()
    {
        if (t_wait.silent)
            close();
    }

    // The kept connection, made when there is none or the server has closed it (it ends idle ones
    // after a few seconds). *reused says it was kept from before. None once the print's wait on the
    // server has run out: it is asked nothing more.
    http_t *connection(bool *reused)
    {
        *reused = false;
        if (!mayWait())
            return nullptr;
        const QByteArray server = cupsServer();
        if (m_http && server != m_server) {
            // Another server from now on (tests point the process at theirs): nothing kept holds.
            close();
            m_subscription = 0;
            m_listRead.invalidate();
        }
        if (m_http) {
            // Nothing is due from the server between requests: a connection with something to read
            // is one it has ended.
            pollfd ready{httpGetFd(m_http), POLLIN, 0};
            if (::poll(&ready, 1, 0) != 0)
                close();
        }
        *reused = m_http != nullptr;
        if (!m_http) {
            m_http = boundedConnection();
            m_server = server;
        }
        return m_http;
    }

    void close()
    {
        if (m_http)
            httpClose(m_http);
        m_http = nullptr;
    }

    // Whether the kept list is the server's still: the server's events since it was read say nothing
    // was added or deleted (and the lpoptions files are as they were), or, for a job's queue found in
    // it, it was read or confirmed a moment ago.
    bool listStillHolds(bool jobQueueFound)
    {
        if (!m_listRead.isValid() || cupsServer() != m_server)
            return false;
        if (jobQueueFound && m_listRead.elapsed() < kTrustedMilliseconds)
            return true;
        if (m_subscription == 0 || optionFiles() != m_optionFiles || !noEventsSince())
            return false;
        m_listRead.start();
        return true;
    }

    // False when no server could be reached to ask.
    bool readList()
    {
        m_listRead.invalidate();
        m_names.clear();
        for (int attempt = 0; attempt < 2; ++attempt) {
            bool reused = false;
            http_t *http = connection(&reused);
            if (!http)
                return false;
            if (m_subscription == 0)
                subscribe(http);
            const QList<FileStamp> files = optionFiles();
            cups_dest_t *dests = nullptr;
            ++m_listReads;
            const int count = cupsGetDests2(http, &dests);
            const bool failed = count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
            for (int i = 0; i < count; ++i) {
                QString id = QString::fromLocal8Bit(dests[i].name);
                if (dests[i].instance)
                    id += QLatin1Char('/') + QString::fromLocal8Bit(dests[i].instance);
                m_names << id;
            }
            cupsFreeDests(count, dests);
            if (!failed) {
                m_optionFiles = files;
                m_listRead.start();
                return true;
            }
            close(); // a server that ended the kept connection, or none: asked again on a fresh one
            m_subscription = 0;
            if (!reused)
                return true; // not kept: the list stays unknown and is asked for again next time
        }
        return true;
    }

    // A subscription to the events that change the list, their notices fetched when asked (ippget).
    // Without one (a server that refuses it) the list is read again once it is a second old.
    void subscribe(http_t *http)
    {
        Ipp request(ippNewRequest(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS));
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddStrings(request.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events",
                      int(std::size(kListEvents)), nullptr, kListEvents);
        ippAddString(request.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr, "ippget");
        ippAddInteger(request.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration", kLeaseSeconds);
        const Ipp response(cupsDoRequest(http, request.release(), "/"));
        ipp_attribute_t *id = response ? ippFindAttribute(response.get(), "notify-subscription-id", IPP_TAG_INTEGER) : nullptr;
        m_subscription = id && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE ? ippGetInteger(id, 0) : 0;
        m_sequence = 1;
    }

    // Asks for the subscription's notices since the last ones seen: none means the list holds. A
    // subscription the server no longer has (its lease ran out, the server started again) is made anew
    // with the next reading of the list.
    bool noEventsSince()
    {
        bool reused = false;
        http_t *http = connection(&reused);
        if (!http)
            return false;
        Ipp request(ippNewRequest(IPP_OP_GET_NOTIFICATIONS));
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids", m_subscription);
        ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers", m_sequence);
        ippAddBoolean(request.get(), IPP_TAG_OPERATION, "notify-wait", 0);
        const Ipp response(cupsDoRequest(http, request.release(), "/"));
        if (!response || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
            m_subscription = 0;
            return false;
        }
        bool events = false;
        for (ipp_attribute_t *a = ippFirstAttribute(response.get()); a; a = ippNextAttribute(response.get())) {
            if (ippGetGroupTag(a) != IPP_TAG_EVENT_NOTIFICATION || !ippGetName(a))
                continue;
            if (qstrcmp(ippGetName(a), "notify-sequence-number") == 0) {
                events = true;
                m_sequence = qMax(m_sequence, ippGetInteger(a, 0) + 1);
            }
        }
        return !events;
    }

    // Best effort as the process ends: a subscription that is not cancelled ends with its lease.
    void cancelSubscription()
    {
        if (m_subscription == 0 || !m_http)
            return;
        pollfd ready{httpGetFd(m_http), POLLIN, 0};
        if (::poll(&ready, 1, 0) != 0)
            return; // the server ended the connection: no waiting for a new one now
        httpSetTimeout(m_http, 2.0, nullptr, nullptr);
        Ipp request(ippNewRequest(IPP_OP_CANCEL_SUBSCRIPTION));
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", m_subscription);
        ippDelete(cupsDoRequest(m_http, request.release(), "/"));
        m_subscription = 0;
    }

    std::mutex m_mutex;
    http_t *m_http = nullptr;
    QByteArray m_server;
    QStringList m_names;
    QElapsedTimer m_listRead; // invalid while the list is not known
    QList<FileStamp> m_optionFiles;
    int m_subscription = 0;
    int m_sequence = 1;
    std::atomic<int> m_listReads = 0;
};

// libcups's own way with a job: it looks the destination up and, for a printer it found on the
// network rather than on the server, makes the server's queue for it first. Used for a queue the list
// names but the server does not have.
bool sendThroughDestination(const QString &queue, const QByteArray &bytes, const QString &jobTitle, const char *format,
                            const JobOptions &options, QString *error)
{
    struct HttpClose {
        void operator()(http_t *http) const { httpClose(http); }
    };
    const CallWait wait;
    if (!mayWait())
        return failWith(queue, noAnswer(), error);
    const std::unique_ptr<http_t, HttpClose> http(boundedConnection());
    if (!http)
        return failWith(queue, unreachableServerReason(), error);
    // A job made before the server went silent has no document, so it never prints.
    const auto failWithReason = [&](const QString &reason) { return failWith(queue, t_wait.silent ? noAnswer() : reason, error); };
    const QByteArray name = queue.toUtf8();
    const QByteArray title = jobTitle.toUtf8();
    cups_option_t *cupsOptions = nullptr;
    int count = 0;
    for (const JobOption &option : options)
        count = cupsAddOption(option.name.constData(), option.value.constData(), count, &cupsOptions);
    const int job = cupsCreateJob(http.get(), name.constData(), title.constData(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (job == 0)
        return failWithReason(cupsReason());
    const auto cancel = [&] {
        if (mayWait())
            cupsCancelJob2(http.get(), name.constData(), job, 0);
    };
    if (cupsStartDocument(http.get(), name.constData(), job, title.constData(), format, 1) != HTTP_STATUS_CONTINUE) {
        const QString reason = cupsReason();
        cancel();
        return failWithReason(reason);
    }
    if (cupsWriteRequestData(http.get(), bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE) {
        const QString reason = cupsReason();
        if (mayWait())
            cupsFinishDocument(http.get(), name.constData());
        cancel();
        return failWithReason(reason);
    }
    if (cupsFinishDocument(http.get(), name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return failWithReason(cupsReason());
    return true;
}

bool sendJob(const QString &queue, const QByteArray &bytes, const QString &jobTitle, const char *format,
             const JobOptions &options, bool sayNotAccepting, QString *error)
{
    QString reason;
    switch (PrintServer::instance().send(queue, bytes, jobTitle, format, options, &reason)) {
    case Outcome::Sent:
        return true;
    case Outcome::NotAccepting:
        if (!sayNotAccepting)
            break;
        if (error)
            *error = QStringLiteral("printer \"%1\" is not accepting jobs").arg(queue);
        return false;
    case Outcome::NotFound:
        if (installedQueues(queue).contains(queue, Qt::CaseInsensitive))
            return sendThroughDestination(queue, bytes, jobTitle, format, options, error);
        if (error)
            *error = QStringLiteral("printer \"%1\" is not installed").arg(queue);
        return false;
    case Outcome::Failed:
        break;
    }
    return failWith(queue, reason, error);
}

} // namespace

QStringList installedQueues(const QString &wanted, bool *serverReached)
{
    return PrintServer::instance().queues(wanted, serverReached);
}

QString unreachableServerReason()
{
    return QStringLiteral("the printing service cannot be reached");
}

QString defaultQueue()
{
    return PrintServer::instance().defaultQueue();
}

QString noAnswer()
{
    return QStringLiteral("the printing service does not answer");
}

bool printServerSilent()
{
    return t_wait.depth > 0 && t_wait.silent;
}

bool sendRawJob(const QString &queue, const QByteArray &bytes, const QString &jobTitle, QString *error)
{
    return sendJob(queue, bytes, jobTitle, CUPS_FORMAT_RAW, {}, false, error);
}

bool sendPdfJob(const QString &queue, const QByteArray &pdf, const QString &jobTitle, const JobOptions &options,
                QString *error)
{
    return sendJob(queue, pdf, jobTitle, CUPS_FORMAT_PDF, options, true, error);
}

namespace testing {

int queueListReads()
{
    return PrintServer::instance().listReads();
}

int keptConnection()
{
    return PrintServer::instance().keptConnection();
}

void setAnswerBound(int milliseconds)
{
    g_boundMs = milliseconds > 0 ? milliseconds : kAnswerBoundMs;
}

int answerBound()
{
    return g_boundMs.load();
}

} // namespace testing

PrinterFeeds queueFeeds(const QString &queue)
{
    PrinterFeeds feeds;
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), nullptr);
    if (!dest)
        return feeds;
    if (cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t *sources = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source")) {
            for (int i = 0; i < ippGetCount(sources); ++i)
                if (const char *source = ippGetString(sources, i, nullptr); source && qstrcmp(source, "auto") != 0)
                    feeds.sources.append(QString::fromUtf8(source));
        }
        feeds.twoSided = cupsCheckDestSupported(CUPS_HTTP_DEFAULT, dest, info, "sides", "two-sided-long-edge");
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return feeds;
}

} // namespace tallyhost::printing::detail

namespace tallyhost::printing {

PrintServerWait::PrintServerWait()
{
    detail::CallWait::begin();
}

PrintServerWait::~PrintServerWait()
{
    detail::CallWait::end();
}

} // namespace tallyhost::printing
