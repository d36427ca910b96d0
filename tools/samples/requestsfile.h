#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace tallyhost::samples {

// One line of a requests file: a GET the service would take, a print function called as its window's
// own code calls it, or a design filled with rows of a file.
struct SampleRequest {
    enum class Kind { Query, Call, Design };

    int line = 0;       // 1-based, for messages
    Kind kind = Kind::Query;
    QString tag;        // names the line's outputs beside the design; may be empty

    // A query, as a client writes it after the host.
    QString path;       // "\printvb\kasir" unless the line names another
    QString params;     // the text after "?" as the server hands it on: URL-encoded, "/" turned into "\"

    // A call: the print function of a document table and its arguments by name; a design: the values
    // of its parameters ({?NAME}) by name. As written, in the line's order.
    QString function;
    QList<std::pair<QString, QString>> args;

    // A design: its name and the file its rows come from (a query or rows; empty: no rows), which the
    // line names from the requests file's folder.
    QString design;
    QString rowsFile;
};

// Reads a requests file, one line a request:
//   [TAG: ][PATH?]QUERY                    a GET: PATH starts with "/" or "\" ("/printvb/kasir?cetak-billing=1
//                                          &noreg=..."); a line without one is a query of the cashier's dispatcher
//   [TAG: ]call FUNCTION [NAME=VALUE&...]  the print function of a table entry (frmCrResumeRawatInap.Cetak),
//                                          every argument of the entry by its name, in any order
//   [TAG: ]design DESIGN [ROWS] [NAME=VALUE&...]  the design with its registered section handlers, filled
//                                          with the rows of ROWS (a query, FILE.sql, or rows, FILE.json) and
//                                          the parameters named
// A query never starts with a word and a blank (its selector runs to "=" or "&"), so "call " and
// "design " lines stand apart. Values are taken as written. TAG (letters, digits, "_", "-") tells apart
// several outputs of one design. Blank lines and lines starting with "#" are skipped. False, with the
// reason, when the file cannot be read or a line is not a request; then nothing is returned.
bool readRequestsFile(const QString &fileName, QList<SampleRequest> *requests, QString *error);

} // namespace tallyhost::samples
