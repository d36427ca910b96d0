#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::management {

// The receivables dispatcher behind "\printvb\Piutang": the guarantor receipts and billing letters,
// the company receivable transactions, cards, balance recap and payment lists.
class frmPiutang {
public:
    static QByteArray Piutang(const QString &decodedQuery);
    static const doc::Module &module();
};

} // namespace tallyhost::management
