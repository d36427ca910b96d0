// A bare CUPS client: libcups alone, no Qt, sending one PDF file to one queue as a job each time it is
// asked, so bench_bill can set the service's direct print beside what printing the same document costs
// any program. It reads one word a line on standard input and answers each with the job's time in
// microseconds (or "failed REASON"):
//   print-job   one IPP Print-Job request carrying the document, on a connection kept from job to job
//               (the least a client can do);
//   create-job  libcups's usual calls, cupsCreateJob + cupsStartDocument + cupsWriteRequestData +
//               cupsFinishDocument, on libcups's default connection.
// Usage: bench_bill_cups_client QUEUE FILE.pdf   (CUPS_SERVER names the server, as for any client)
#include <cups/cups.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Job {
    std::string queue;
    std::vector<char> pdf;
};

bool printJob(http_t *http, const Job &job, std::string *reason)
{
    const std::string resource = "/printers/" + job.queue;
    char uri[1024];
    httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), resource.c_str());
    ipp_t *request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, "bench");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    ipp_t *response = nullptr;
    if (cupsSendRequest(http, request, resource.c_str(), ippLength(request) + job.pdf.size()) == HTTP_STATUS_CONTINUE
        && cupsWriteRequestData(http, job.pdf.data(), job.pdf.size()) == HTTP_STATUS_CONTINUE)
        response = cupsGetResponse(http, resource.c_str());
    ippDelete(request);
    const bool ok = response && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    ippDelete(response);
    if (!ok)
        *reason = cupsLastErrorString();
    return ok;
}

bool createJob(const Job &job, std::string *reason)
{
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, job.queue.c_str(), "bench", 0, nullptr);
    bool ok = id > 0
              && cupsStartDocument(CUPS_HTTP_DEFAULT, job.queue.c_str(), id, "bench", CUPS_FORMAT_PDF, 1)
                     == HTTP_STATUS_CONTINUE
              && cupsWriteRequestData(CUPS_HTTP_DEFAULT, job.pdf.data(), job.pdf.size()) == HTTP_STATUS_CONTINUE;
    if (id > 0)
        ok = cupsFinishDocument(CUPS_HTTP_DEFAULT, job.queue.c_str()) <= IPP_STATUS_OK_EVENTS_COMPLETE && ok;
    if (!ok)
        *reason = cupsLastErrorString();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_bill_cups_client QUEUE FILE.pdf\n");
        return 2;
    }
    Job job;
    job.queue = argv[1];
    std::ifstream file(argv[2], std::ios::binary);
    job.pdf.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (job.pdf.empty()) {
        std::fprintf(stderr, "bench_bill_cups_client: cannot read %s\n", argv[2]);
        return 2;
    }
    http_t *kept = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (!kept) {
        std::fprintf(stderr, "bench_bill_cups_client: cannot reach the print server: %s\n", cupsLastErrorString());
        return 1;
    }
    std::string word;
    while (std::getline(std::cin, word)) {
        std::string reason;
        const Clock::time_point start = Clock::now();
        const bool ok = word == "print-job" ? printJob(kept, job, &reason) : word == "create-job" && createJob(job, &reason);
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        if (ok)
            std::printf("%lld\n", static_cast<long long>(us));
        else
            std::printf("failed %s\n", reason.empty() ? word.c_str() : reason.c_str());
        std::fflush(stdout);
    }
    httpClose(kept);
    return 0;
}
