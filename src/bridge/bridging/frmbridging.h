#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::bridge {

// The bridging dispatcher behind "\printvb\bridging": it hands radiology orders and results to the
// radiology archive as files and prints the radiology and pathology results. It reads four pairs
// before it looks at the selector, and any failure ends the request with an empty body, which the web
// side reads as a hand-over or print that did not happen.
class frmBridging {
public:
    static QByteArray Fungsi(const QString &decodedQuery);
    static const doc::Module &module();
};

} // namespace tallyhost::bridge
