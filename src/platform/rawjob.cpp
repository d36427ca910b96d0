#include "platform/rawjob.h"

#include <cups/cups.h>
#include <memory>

namespace tallyhost::printing::detail {

namespace {

struct HttpClose {
    void operator()(http_t *http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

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

bool sendJob(const QString &queue, const QByteArray &bytes, const QString &jobTitle, const char *format,
             const JobOptions &options, QString *error)
{
    // A connection of the job's own, so a failure leaves no half-sent request on the shared one.
    Connection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000,
                                 nullptr));
    if (!http)
        return failWith(queue, QStringLiteral("cannot reach the print server: %1").arg(cupsReason()), error);
    const QByteArray name = queue.toUtf8();
    const QByteArray title = jobTitle.toUtf8();
    cups_option_t *cupsOptions = nullptr;
    int count = 0;
    for (const JobOption &option : options)
        count = cupsAddOption(option.name.constData(), option.value.constData(), count, &cupsOptions);
    const int job = cupsCreateJob(http.get(), name.constData(), title.constData(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (job == 0)
        return failWith(queue, cupsReason(), error);
    const auto cancel = [&] { cupsCancelJob2(http.get(), name.constData(), job, 0); };
    if (cupsStartDocument(http.get(), name.constData(), job, title.constData(), format, 1)
        != HTTP_STATUS_CONTINUE) {
        const QString reason = cupsReason();
        cancel();
        return failWith(queue, reason, error);
    }
    if (cupsWriteRequestData(http.get(), bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE) {
        const QString reason = cupsReason();
        cupsFinishDocument(http.get(), name.constData());
        cancel();
        return failWith(queue, reason, error);
    }
    if (cupsFinishDocument(http.get(), name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return failWith(queue, cupsReason(), error);
    return true;
}

} // namespace

bool sendRawJob(const QString &queue, const QByteArray &bytes, const QString &jobTitle, QString *error)
{
    return sendJob(queue, bytes, jobTitle, CUPS_FORMAT_RAW, {}, error);
}

bool sendPdfJob(const QString &queue, const QByteArray &pdf, const QString &jobTitle, const JobOptions &options,
                QString *error)
{
    return sendJob(queue, pdf, jobTitle, CUPS_FORMAT_PDF, options, error);
}

bool queueAcceptsJobs(const QString &queue, QString *reason)
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), nullptr);
    if (!dest) {
        if (reason)
            *reason = QStringLiteral("printer \"%1\" is not installed").arg(queue);
        return false;
    }
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool accepts = !accepting || QByteArray(accepting) != "false";
    cupsFreeDests(1, dest);
    if (!accepts && reason)
        *reason = QStringLiteral("printer \"%1\" is not accepting jobs").arg(queue);
    return accepts;
}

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
