#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::logistics {

// The logistics dispatcher behind "\printvb\logistik": the connection check, 22 document selectors
// (goods orders, receipts and issues, stock reports and recaps, procurement letters and proposals,
// the drug label and the pharmacy's return receipt), and the file-reading action "upload-file-so".
// Only the first ten pairs of a query are read.
class frmLogistik {
public:
    static QByteArray Logistik(const QString &decodedQuery);
    static const doc::Module &module();
};

} // namespace tallyhost::logistics
