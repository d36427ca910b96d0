#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::bridge {

// The nutrition dispatcher behind "\printvb\gizi": the diet labels of ordered meals.
class frmGizi {
public:
    static QByteArray gizi(const QString &decodedQuery);
    static const doc::Module &module();
};

} // namespace tallyhost::bridge
