#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::cashier {

// The cashier's dispatcher behind "\printvb\kasir": 63 selectors, each with the document it prints,
// the request values it passes and the status it answers.
class frmKasir {
public:
    static QByteArray Kasir(const QString &decodedQuery);
    // The cashier's document table.
    static const doc::Module &module();
};

} // namespace tallyhost::cashier
