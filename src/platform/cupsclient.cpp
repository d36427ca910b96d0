#include "platform/cupsclient.h"
#include "platform/cupsclient_testing.h"
#include "platform/diaglog.h"
#include "platform/printer.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cups/cups.h>
#include <cups/ppd.h>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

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

// How long one print may wait on the print server in all: for the list of queues, the server's
// notices, a queue's paper, every job and its document. A print server answers in milliseconds and
// takes a document as fast as it is written; one that has kept a print waiting this long is hung, and
// the print answers its error rather than holding the service, whose one thread serves every request.
constexpr int kAnswerBoundMs = 20000;
// How often a wait on the server looks at the time the print has left.
constexpr double kWaitSliceSeconds = 0.25;
// A job left held because its answer never came is looked for this long once the server answers
// again (it makes the job when it reads the request, which it does first on waking); one not found
// by then never reached it.
constexpr qint64 kLeftJobSearchMs = 60000;

// What one print (a request, a click) may still wait on the print server: the time its calls of this
// client have waited so far, and once that has reached the bound, nothing more.
struct PrintWait {
    qint64 waitedMs = 0;  // in calls that have returned
    QElapsedTimer call;   // the call waiting now, when `calls` is not 0
    int calls = 0;
    bool silent = false;
    int jobsPrinted = 0;
};

// The prints being made on this thread, innermost last: a request served while a box of an earlier
// one waits is a print of its own.
thread_local std::vector<PrintWait> t_waits;
std::atomic<int> g_boundMs = kAnswerBoundMs;
std::function<void(testing::Moment)> g_momentHook;

void reach(testing::Moment moment)
{
    if (g_momentHook)
        g_momentHook(moment);
}

qint64 waitedMs(const PrintWait &wait)
{
    return wait.waitedMs + (wait.calls > 0 ? wait.call.elapsed() : 0);
}

// Whether the print may wait on the server still; the first look past its time makes it silent.
bool mayWait()
{
    if (t_waits.empty())
        return true;
    PrintWait &wait = t_waits.back();
    if (!wait.silent && waitedMs(wait) >= g_boundMs.load())
        wait.silent = true;
    return !wait.silent;
}

bool silentNow()
{
    return !t_waits.empty() && t_waits.back().silent;
}

int remainingMs()
{
    const qint64 waited = t_waits.empty() ? 0 : waitedMs(t_waits.back());
    return int(qBound(qint64(0), g_boundMs.load() - waited, qint64(g_boundMs.load())));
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

// One call of this client: its time counts as waiting on the server, within the print being made
// (or as a print of its own outside one).
class CallWait {
public:
    CallWait() : m_own(t_waits.empty())
    {
        if (m_own)
            t_waits.emplace_back();
        PrintWait &wait = t_waits.back();
        if (wait.calls++ == 0)
            wait.call.start();
    }
    ~CallWait()
    {
        PrintWait &wait = t_waits.back();
        if (--wait.calls == 0)
            wait.waitedMs += wait.call.elapsed();
        if (m_own)
            t_waits.pop_back();
    }
    CallWait(const CallWait &) = delete;
    CallWait &operator=(const CallWait &) = delete;

private:
    bool m_own;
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

struct DestsDelete {
    void operator()(cups_dest_t *dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestsDelete>;

// How a job went.
enum class Outcome { Sent, NotAccepting, NotFound, Failed };

// How the release of a job made held went: released, refused by the server (the job still held), or
// without an answer, when the server may release it yet.
enum class Release { Done, Refused, Unanswered };

QString mayStillPrint(const QString &reason)
{
    return reason + QStringLiteral(" (the job may still print)");
}

// The job a request is about, as the server names it.
void addJob(ipp_t *request, int job)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
}

QString queueUri(const QString &queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.section(QLatin1Char('/'), 0, 0).toUtf8().constData());
    return QString::fromUtf8(uri);
}

// The standard size a driver's size name stands for, as Qt Print Support reads a driver's sizes (a
// rotated or transverse one is the size itself); Custom for a name of the driver's own.
QPageSize::PageSizeId standardSizeOf(QString key)
{
    if (key.endsWith(QLatin1String("Rotated")))
        key.chop(7);
    else if (key.endsWith(QLatin1String(".Transverse")))
        key.chop(11);
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id)
        if (QPageSize::key(QPageSize::PageSizeId(id)) == key)
            return QPageSize::PageSizeId(id);
    return QPageSize::Custom;
}

QPageSize pageSizeOf(const ppd_size_t &size, const char *text)
{
    const QSize points(qRound(size.width), qRound(size.length));
    if (points.isEmpty())
        return QPageSize();
    const QString name = QString::fromUtf8(text);
    const QPageSize::PageSizeId id = standardSizeOf(QString::fromUtf8(size.name));
    if (id == QPageSize::Custom)
        return QPageSize(points, name, QPageSize::ExactMatch);
    const QPageSize::Unit units = QPageSize::definitionUnits(id);
    return QPageSize(QPageSize::size(id, units), units, name, QPageSize::ExactMatch);
}

// A queue's driver's paper sizes and the one its defaults mark, read as Qt Print Support reads them
// (the queue's PPD, marked with its own and the user's defaults), on the given connection.
struct DriverPapers {
    QList<QPageSize> sizes;
    QPageSize marked;
};

// The PPD interface is what CUPS keeps for drivers; it is marked as going, but it is how a driver's
// sizes are named.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
DriverPapers driverPapers(http_t *http, const cups_dest_t &dest)
{
    DriverPapers papers;
    char file[1024] = "";
    time_t modified = 0;
    if (cupsGetPPD3(http, dest.name, &modified, file, sizeof file) != HTTP_STATUS_OK)
        return papers;
    ppd_file_t *ppd = ppdOpenFile(file);
    ::unlink(file);
    if (!ppd)
        return papers;
    ppdMarkDefaults(ppd);
    cupsMarkOptions(ppd, dest.num_options, dest.options);
    ppdLocalize(ppd);
    if (ppd_option_t *sizes = ppdFindOption(ppd, "PageSize")) {
        for (int i = 0; i < sizes->num_choices; ++i)
            if (const ppd_size_t *size = ppdPageSize(ppd, sizes->choices[i].choice))
                if (const QPageSize page = pageSizeOf(*size, sizes->choices[i].text); page.isValid())
                    papers.sizes << page;
    }
    if (const ppd_choice_t *marked = ppdFindMarkedChoice(ppd, "PageSize"))
        if (const ppd_size_t *size = ppdPageSize(ppd, marked->choice))
            papers.marked = pageSizeOf(*size, marked->text);
    ppdClose(ppd);
    return papers;
}
QT_WARNING_POP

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
    int leftJobs()
    {
        std::lock_guard lock(m_mutex);
        return int(m_left.size());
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

    // What a queue offers the printer set-up, on the kept connection within the print's wait.
    PrinterFeeds feeds(const QString &queue)
    {
        std::lock_guard lock(m_mutex);
        const CallWait wait;
        const auto silence = qScopeGuard([this] { forgetIfSilent(); });
        PrinterFeeds feeds;
        bool reused = false;
        http_t *http = connection(&reused);
        const Dest dest = http ? namedDest(http, queue) : Dest();
        if (!dest)
            return feeds;
        if (cups_dinfo_t *info = cupsCopyDestInfo(http, dest.get())) {
            if (ipp_attribute_t *sources = cupsFindDestSupported(http, dest.get(), info, "media-source")) {
                for (int i = 0; i < ippGetCount(sources); ++i)
                    if (const char *source = ippGetString(sources, i, nullptr); source && qstrcmp(source, "auto") != 0)
                        feeds.sources.append(QString::fromUtf8(source));
            }
            feeds.twoSided = cupsCheckDestSupported(http, dest.get(), info, "sides", "two-sided-long-edge");
            cupsFreeDestInfo(info);
        }
        if (mayWait())
            feeds.papers = driverPapers(http, *dest).sizes;
        return feeds;
    }

    QPageSize paper(const QString &queue)
    {
        std::lock_guard lock(m_mutex);
        const CallWait wait;
        const auto silence = qScopeGuard([this] { forgetIfSilent(); });
        bool reused = false;
        http_t *http = connection(&reused);
        const Dest dest = http ? namedDest(http, queue) : Dest();
        return dest && mayWait() ? driverPapers(http, *dest).marked : QPageSize();
    }

    // One Print-Job request: the job's attributes, its options and its document. The job is made held
    // and released once the server has answered that it made it.
    Outcome send(const QString &queue, const QByteArray &document, const QString &jobTitle, const char *format,
                 const JobOptions &options, QString *reason)
    {
        std::lock_guard lock(m_mutex);
        const CallWait wait;
        const auto silence = qScopeGuard([this, reason] {
            if (silentNow() && !reason->contains(noAnswer()))
                *reason = noAnswer();
            forgetIfSilent();
        });
        const QByteArray uri = queueUri(queue).toUtf8();
        char scheme[32], user[256], host[256], resource[HTTP_MAX_URI];
        int port = 0;
        httpSeparateURI(HTTP_URI_CODING_NONE, uri.constData(), scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource);
        const QByteArray title = jobTitle.toUtf8();
        cups_option_t *cupsOptions = nullptr;
        int count = 0;
        for (const JobOption &option : options)
            count = cupsAddOption(option.name.constData(), option.value.constData(), count, &cupsOptions);
        const auto freeOptions = qScopeGuard([&] { cupsFreeOptions(count, cupsOptions); });

        bool retried = false;
        for (;;) {
            bool reused = false;
            http_t *http = connection(&reused);
            if (!http) {
                *reason = unreachableServerReason();
                return Outcome::Failed;
            }
            const bool hold = holdsForRelease(queue);
            Ipp request(ippNewRequest(IPP_OP_PRINT_JOB));
            ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
            ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
            ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
            ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.constData());
            ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, format);
            cupsEncodeOptions2(request.get(), count, cupsOptions, IPP_TAG_OPERATION);
            cupsEncodeOptions2(request.get(), count, cupsOptions, IPP_TAG_JOB);
            if (hold)
                ippAddString(request.get(), IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-hold-until", nullptr, "indefinite");
            bool taken = false;
            const http_status_t status = sendRequest(http, request.get(), resource, document, testing::Moment::JobTaken, &taken);
            if (status == HTTP_STATUS_ERROR && !taken) {
                // The server had not taken the request, so no job was made of it. A kept connection
                // the server closed just now is made again once.
                close();
                if (reused && !retried && !silentNow()) {
                    retried = true;
                    continue;
                }
                *reason = cupsReason();
                return Outcome::Failed;
            }
            if (status != HTTP_STATUS_CONTINUE && status != HTTP_STATUS_OK && status != HTTP_STATUS_ERROR) {
                // Refused before the job was made (a policy, a login it could not give).
                *reason = QString::fromUtf8(httpStatus(status));
                close();
                return Outcome::Failed;
            }
            const Ipp response(status == HTTP_STATUS_ERROR ? nullptr : cupsGetResponse(http, resource));
            const ipp_status_t result = cupsLastError();
            if (!response) {
                // The server took the request and may have it whole, so it may make the job when it
                // reads it: one made held is cancelled once it answers again; any other may print.
                *reason = silentNow() ? noAnswer() : cupsReason();
                close(); // whatever the server sends later is not known: the next job gets a fresh connection
                if (hold)
                    leaveHeld(queue, title, 0);
                else
                    *reason = mayStillPrint(*reason);
                return Outcome::Failed;
            }
            if (result <= IPP_STATUS_OK_EVENTS_COMPLETE) {
                if (!hold)
                    return Outcome::Sent;
                const int job = ippGetInteger(ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER), 0);
                if (job <= 0) {
                    // Made, and held, but not said which: it is looked for once the server answers again.
                    *reason = QStringLiteral("the printing service did not give the job's number");
                    leaveHeld(queue, title, 0);
                    return Outcome::Failed;
                }
                switch (release(http, queue, title, job, reason)) {
                case Release::Done:
                    return Outcome::Sent;
                case Release::Unanswered:
                    close(); // whatever the server sends later is not known
                    return Outcome::Failed;
                case Release::Refused:
                    // This server keeps its owners from releasing their jobs: the held one is
                    // cancelled and the job sent as it is, from now on every job.
                    cancelJob(http, job);
                    m_releaseRefused = true;
                    if (retried)
                        return Outcome::Failed;
                    retried = true;
                    continue;
                }
            }
            *reason = cupsReason();
            m_listRead.invalidate(); // the queue may have changed: the next print reads the list again
            if (result == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
                return Outcome::NotAccepting;
            if (result == IPP_STATUS_ERROR_NOT_FOUND)
                return Outcome::NotFound;
            return Outcome::Failed;
        }
    }

    // libcups's own way with a job: it looks the destination up and, for a printer it found on the
    // network rather than on the server, makes the server's queue for it first. Used for a queue the
    // list names but the server does not have.
    bool sendThroughDestination(const QString &queue, const QByteArray &bytes, const QString &jobTitle,
                                const char *format, const JobOptions &options, QString *error)
    {
        struct HttpClose {
            void operator()(http_t *http) const { httpClose(http); }
        };
        std::lock_guard lock(m_mutex);
        const CallWait wait;
        if (!mayWait())
            return failWith(queue, noAnswer(), error);
        const std::unique_ptr<http_t, HttpClose> http(boundedConnection());
        if (!http)
            return failWith(queue, unreachableServerReason(), error);
        // A job made before the server went silent has no document, so it never prints.
        const auto failWithReason = [&](const QString &reason) { return failWith(queue, silentNow() ? noAnswer() : reason, error); };
        const QByteArray name = queue.toUtf8();
        const QByteArray title = jobTitle.toUtf8();
        const bool hold = holdsForRelease(queue);
        cups_option_t *cupsOptions = nullptr;
        int count = 0;
        for (const JobOption &option : options)
            count = cupsAddOption(option.name.constData(), option.value.constData(), count, &cupsOptions);
        if (hold)
            count = cupsAddOption("job-hold-until", "indefinite", count, &cupsOptions);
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
        reach(testing::Moment::JobTaken);
        if (cupsWriteRequestData(http.get(), bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE) {
            const QString reason = cupsReason();
            if (mayWait())
                cupsFinishDocument(http.get(), name.constData());
            cancel();
            return failWithReason(reason);
        }
        if (cupsFinishDocument(http.get(), name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
            // The document may have gone whole: a held job is cancelled once the server answers
            // again, any other may print.
            const QString reason = silentNow() ? noAnswer() : cupsReason();
            if (hold)
                leaveHeld(queue, title, job);
            return failWith(queue, hold ? reason : mayStillPrint(reason), error);
        }
        if (!hold)
            return true;
        QString reason;
        switch (release(http.get(), queue, title, job, &reason)) {
        case Release::Done:
            return true;
        case Release::Refused:
            cancel();
            m_releaseRefused = true;
            break;
        case Release::Unanswered:
            break;
        }
        return failWith(queue, reason, error);
    }

private:
    PrintServer() = default;

    // The request's head first, its attributes and document only once the server has said it takes it
    // ("100 Continue"): a server that hangs before then never gets a whole request, so nothing of it
    // is done when the server wakes. The answer is read afterwards (cupsGetResponse).
    // HTTP_STATUS_CONTINUE when all of it went; the server's status when it refused the request first;
    // HTTP_STATUS_ERROR when the connection failed or the server did not answer in time. *taken says
    // whether the server had said it takes it: from then on, a failure may have left it whole there.
    static http_status_t sendRequest(http_t *http, ipp_t *request, const char *resource, const QByteArray &document,
                                     testing::Moment moment, bool *taken)
    {
        *taken = false;
        for (int attempt = 0;; ++attempt) {
            httpClearFields(http);
            httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
            httpSetField(http, HTTP_FIELD_AUTHORIZATION, httpGetAuthString(http));
            httpSetExpect(http, HTTP_STATUS_CONTINUE);
            httpSetLength(http, ippLength(request) + size_t(document.size()));
            if (httpPost(http, resource) != 0)
                return HTTP_STATUS_ERROR;
            const http_status_t status = httpUpdate(http);
            if (status == HTTP_STATUS_CONTINUE) {
                *taken = true;
                reach(moment);
                ippSetState(request, IPP_STATE_IDLE);
                for (ipp_state_t state = IPP_STATE_IDLE; state != IPP_STATE_DATA;)
                    if ((state = ippWrite(http, request)) == IPP_STATE_ERROR)
                        return HTTP_STATUS_ERROR;
                if (document.isEmpty())
                    return httpFlushWrite(http) < 0 ? HTTP_STATUS_ERROR : HTTP_STATUS_CONTINUE;
                return cupsWriteRequestData(http, document.constData(), size_t(document.size()));
            }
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

    // Whether a job for the queue is made held, to be released once the server has made it: unless
    // this server does not let a job's owner release it, or the queue holds every job itself (its
    // default: someone at the queue releases them).
    bool holdsForRelease(const QString &queue) const
    {
        return !m_releaseRefused && !m_holding.contains(queue);
    }

    // Releases a job made held. A release the server took and did not answer may still reach it: the
    // job may print, and is cancelled once the server answers again should it still be held then. One
    // it did not take leaves the job held, to be cancelled then.
    Release release(http_t *http, const QString &queue, const QByteArray &title, int job, QString *reason)
    {
        Ipp request(ippNewRequest(IPP_OP_RELEASE_JOB));
        addJob(request.get(), job);
        bool taken = false;
        const http_status_t status = sendRequest(http, request.get(), "/jobs/", QByteArray(), testing::Moment::Release, &taken);
        if (status != HTTP_STATUS_CONTINUE && status != HTTP_STATUS_ERROR) {
            *reason = QString::fromUtf8(httpStatus(status));
            return Release::Refused;
        }
        const Ipp response(status == HTTP_STATUS_CONTINUE ? cupsGetResponse(http, "/jobs/") : nullptr);
        if (response && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
            return Release::Done;
        if (response) {
            *reason = cupsReason();
            return Release::Refused;
        }
        *reason = silentNow() ? noAnswer() : cupsReason();
        if (taken)
            *reason = mayStillPrint(*reason);
        leaveHeld(queue, title, job, taken);
        return Release::Unanswered;
    }

    // Whether a job is held still; none when the server did not answer.
    std::optional<bool> isHeld(http_t *http, int job)
    {
        static const char *const attributes[] = {"job-state"};
        Ipp request(ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES));
        addJob(request.get(), job);
        ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(attributes)),
                      nullptr, attributes);
        const Ipp response(cupsDoRequest(http, request.release(), "/jobs/"));
        if (!response)
            return std::nullopt;
        ipp_attribute_t *state = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
        return state && ippGetInteger(state, 0) == IPP_JSTATE_HELD;
    }

    // Cancels a job of this process's; false when the server did not answer.
    bool cancelJob(http_t *http, int job)
    {
        Ipp request(ippNewRequest(IPP_OP_CANCEL_JOB));
        addJob(request.get(), job);
        const Ipp response(cupsDoRequest(http, request.release(), "/jobs/"));
        return response != nullptr;
    }

    // A job the server may make (or has made) held after its print answered that it failed: it is
    // cancelled once the server answers again. Without its number, it is the newest held job of this
    // user on the queue with the print's title.
    void leaveHeld(const QString &queue, const QByteArray &title, int job, bool released = false)
    {
        m_left.push_back(LeftJob{queue, title, job, released, {}});
    }

    // Cancels the jobs left held, on a connection the server has just been reached on. Those it
    // cannot find yet are looked for again at the next calls, for a while once the server answers. A
    // server that does not answer here has the connection closed, and the rest wait for the next call.
    void cancelLeftJobs(http_t *http)
    {
        if (m_left.empty() || m_cancellingLeftJobs)
            return;
        m_cancellingLeftJobs = true;
        const auto done = qScopeGuard([this] { m_cancellingLeftJobs = false; });
        std::vector<LeftJob> still;
        // The held jobs found on a queue under a title and not yet taken, newest first.
        QHash<QPair<QString, QByteArray>, QList<int>> found;
        bool answering = true;
        for (LeftJob &left : m_left) {
            if (!answering || !mayWait()) {
                still.push_back(left);
                continue;
            }
            if (left.job == 0) {
                const QPair<QString, QByteArray> key(left.queue, left.title);
                if (!found.contains(key)) {
                    const std::optional<QList<int>> held = heldJobs(http, left.queue, left.title);
                    if (!held) {
                        answering = false;
                        still.push_back(left);
                        continue;
                    }
                    found.insert(key, *held);
                }
                QList<int> &held = found[key];
                if (held.isEmpty()) {
                    if (!left.searched.isValid())
                        left.searched.start();
                    if (left.searched.elapsed() < kLeftJobSearchMs)
                        still.push_back(left);
                    continue;
                }
                left.job = held.takeFirst();
            }
            // A job the server released or printed meanwhile (its release reached it after all) is
            // left to print: cancelling it could cut it off half printed.
            const std::optional<bool> held = left.released ? isHeld(http, left.job) : std::optional<bool>(true);
            if (!held || (*held && !cancelJob(http, left.job))) {
                answering = false;
                still.push_back(left);
                continue;
            }
            diaglog::note(*held ? QStringLiteral("printer \"%1\": job %2, made when the printing service did not "
                                                 "answer, was cancelled before it printed")
                                      .arg(left.queue)
                                      .arg(left.job)
                                : QStringLiteral("printer \"%1\": job %2, whose release the printing service did "
                                                 "not answer, was released after all")
                                      .arg(left.queue)
                                      .arg(left.job));
        }
        m_left = std::move(still);
        if (!answering)
            close();
    }

    // This user's jobs on the queue held as this client holds them, with this title, newest first;
    // none when the server did not answer.
    std::optional<QList<int>> heldJobs(http_t *http, const QString &queue, const QByteArray &title)
    {
        static const char *const attributes[] = {"job-id", "job-name", "job-state", "job-hold-until"};
        Ipp request(ippNewRequest(IPP_OP_GET_JOBS));
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, queueUri(queue).toUtf8().constData());
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddBoolean(request.get(), IPP_TAG_OPERATION, "my-jobs", 1);
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
        ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(attributes)),
                      nullptr, attributes);
        const Ipp response(cupsDoRequest(http, request.release(), "/"));
        if (!response)
            return std::nullopt;
        QList<int> held;
        if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
            return held;
        // The jobs come one after another, each its attributes and then a separator.
        int id = 0;
        bool matches = true;
        const auto endJob = [&] {
            if (id != 0 && matches)
                held.append(id);
            id = 0;
            matches = true;
        };
        for (ipp_attribute_t *a = ippFirstAttribute(response.get()); a; a = ippNextAttribute(response.get())) {
            const char *name = ippGetName(a);
            if (!name) {
                endJob();
                continue;
            }
            if (qstrcmp(name, "job-id") == 0)
                id = ippGetInteger(a, 0);
            else if (qstrcmp(name, "job-name") == 0)
                matches = matches && title == ippGetString(a, 0, nullptr);
            else if (qstrcmp(name, "job-state") == 0)
                matches = matches && ippGetInteger(a, 0) == IPP_JSTATE_HELD;
            else if (qstrcmp(name, "job-hold-until") == 0)
                matches = matches && qstrcmp(ippGetString(a, 0, nullptr), "indefinite") == 0;
        }
        endJob();
        std::sort(held.begin(), held.end(), std::greater<int>());
        return held;
    }

    // A queue by name ("name" or "name/instance") with its defaults, asked on the connection. From the
    // server's list: libcups's lookup of one name, failing, looks on further on a connection of its own.
    static Dest namedDest(http_t *http, const QString &queue)
    {
        const QByteArray name = queue.section(QLatin1Char('/'), 0, 0).toUtf8();
        const QByteArray instance = queue.section(QLatin1Char('/'), 1).toUtf8();
        cups_dest_t *dests = nullptr;
        const int count = cupsGetDests2(http, &dests);
        cups_dest_t *copy = nullptr;
        if (const cups_dest_t *found = cupsGetDest(name.constData(), instance.isEmpty() ? nullptr : instance.constData(),
                                                   count, dests))
            cupsCopyDest(const_cast<cups_dest_t *>(found), 0, &copy);
        cupsFreeDests(count, dests);
        return Dest(copy);
    }

    // The server did not answer within the print's wait: whatever it sends later must not be read as
    // the answer to a request of the next print.
    void forgetIfSilent()
    {
        if (silentNow())
            close();
    }

    // The kept connection, made when there is none or the server has closed it (it ends idle ones
    // after a few seconds). *reused says it was kept from before. None once the print's wait on the
    // server has run out: it is asked nothing more. A server reached again first has the jobs left
    // held cancelled.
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
            m_releaseRefused = false;
            m_left.clear();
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
        if (m_http) {
            cancelLeftJobs(m_http);
            if (!m_http && mayWait())
                m_http = boundedConnection(); // the others wait for the next call
        }
        if (!mayWait())
            close();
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
            m_holding.clear();
            for (int i = 0; i < count; ++i) {
                QString id = QString::fromLocal8Bit(dests[i].name);
                if (dests[i].instance)
                    id += QLatin1Char('/') + QString::fromLocal8Bit(dests[i].instance);
                m_names << id;
                const char *hold = cupsGetOption("job-hold-until", dests[i].num_options, dests[i].options);
                if (hold && qstrcmp(hold, "no-hold") != 0)
                    m_holding.insert(id);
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
    QSet<QString> m_holding;       // the queues that hold every job until someone releases it
    bool m_releaseRefused = false; // this server does not let a job's owner release it
    // The jobs made held whose print failed, to be cancelled when the server answers again.
    struct LeftJob {
        QString queue;
        QByteArray title;
        int job = 0;            // 0 while the server has not said its number
        bool released = false;  // its release was sent, and may have reached the server
        QElapsedTimer searched; // since it was first looked for and not found
    };
    std::vector<LeftJob> m_left;
    bool m_cancellingLeftJobs = false;
};

bool sendJob(const QString &queue, const QByteArray &bytes, const QString &jobTitle, const char *format,
             const JobOptions &options, bool sayNotAccepting, QString *error)
{
    QString reason;
    switch (PrintServer::instance().send(queue, bytes, jobTitle, format, options, &reason)) {
    case Outcome::Sent:
        notePrintedJob();
        return true;
    case Outcome::NotAccepting:
        if (!sayNotAccepting)
            break;
        if (error)
            *error = QStringLiteral("printer \"%1\" is not accepting jobs").arg(queue);
        return false;
    case Outcome::NotFound:
        if (installedQueues(queue).contains(queue, Qt::CaseInsensitive)) {
            if (!PrintServer::instance().sendThroughDestination(queue, bytes, jobTitle, format, options, error))
                return false;
            notePrintedJob();
            return true;
        }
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
    return silentNow();
}

void notePrintedJob()
{
    if (!t_waits.empty())
        ++t_waits.back().jobsPrinted;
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

void setMomentHook(std::function<void(Moment)> hook)
{
    g_momentHook = std::move(hook);
}

int leftJobs()
{
    return PrintServer::instance().leftJobs();
}

} // namespace testing

PrinterFeeds queueFeeds(const QString &queue)
{
    return PrintServer::instance().feeds(queue);
}

QPageSize queuePaper(const QString &queue)
{
    return PrintServer::instance().paper(queue);
}

SharedPrintWait::SharedPrintWait() : m_own(t_waits.empty())
{
    if (m_own)
        t_waits.emplace_back();
}

SharedPrintWait::~SharedPrintWait()
{
    if (m_own)
        t_waits.pop_back();
}

} // namespace tallyhost::printing::detail

namespace tallyhost::printing {

PrintServerWait::PrintServerWait() : m_index(int(detail::t_waits.size()))
{
    detail::t_waits.emplace_back();
}

PrintServerWait::~PrintServerWait()
{
    detail::t_waits.pop_back();
}

int PrintServerWait::jobsPrinted() const
{
    return m_index < int(detail::t_waits.size()) ? detail::t_waits[size_t(m_index)].jobsPrinted : 0;
}

} // namespace tallyhost::printing
