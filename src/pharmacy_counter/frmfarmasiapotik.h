#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::pharmacy_counter {

// The pharmacy counter's dispatcher behind "\printvb\farmasiApotik": the connection check, the
// counter receipts, the return receipt and the prescription labels. Only the first four pairs of a
// query are read.
class frmFarmasiApotik {
public:
    static QByteArray farmasiApotik(const QString &decodedQuery);
    // The counter's document table.
    static const doc::Module &module();
};

} // namespace tallyhost::pharmacy_counter
