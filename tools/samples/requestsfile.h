#pragma once

#include <QList>
#include <QString>

namespace tallyhost::samples {

// One line of a requests file: a GET the service would take, as a client writes it after the host.
struct SampleRequest {
    int line = 0;       // 1-based, for messages
    QString tag;        // names the request's outputs beside the design; may be empty
    QString path;       // "\printvb\kasir" unless the line names another
    QString params;     // the text after "?" as the server hands it on: URL-encoded, "/" turned into "\"
};

// Reads a requests file: one request a line, "[TAG: ][PATH?]QUERY", where PATH starts with "/" or "\"
// ("/printvb/kasir?cetak-billing=1&noreg=..."), a line without one is a query of the cashier's
// dispatcher, and TAG (letters, digits, "_", "-") tells apart several outputs of one design. Blank
// lines and lines starting with "#" are skipped. False, with the reason, when the file cannot be read
// or a line is not a request; then nothing is returned.
bool readRequestsFile(const QString &fileName, QList<SampleRequest> *requests, QString *error);

} // namespace tallyhost::samples
