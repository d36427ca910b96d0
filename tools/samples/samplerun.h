#pragma once

#include "requestsfile.h"

#include <QByteArray>
#include <QStringList>

namespace tallyhost {
class RequestRouter;
}

namespace tallyhost::samples {

// What one line of a requests file did.
struct LineResult {
    QByteArray reply;     // a query's reply body (its failures are in its "Error")
    QStringList failures; // a call's or a design's failures; empty when it printed or previewed
};

// Runs one line as the service takes it: a query through the router's dispatchers (an editor it
// opens is followed as its user would: its print button is pressed), a call through the document
// table's own print of the entry, a design filled with its rows file and printed on the active
// printer's default printer. The windows it leaves open stay for the caller, who prints or closes them.
LineResult runLine(RequestRouter &router, const SampleRequest &request);

} // namespace tallyhost::samples
