#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::pharmacy {

// The pharmacy's dispatcher behind "\printvb\farmasi": 38 selectors, the labels and the queue ticket
// of this desk and the reports of the pharmacy counter, each with the request values it passes and
// the status it answers. Only the first eight pairs of a query are read.
class FormFarmasi {
public:
    static QByteArray Farmasi(const QString &decodedQuery);
    // The pharmacy's document table.
    static const doc::Module &module();
};

} // namespace tallyhost::pharmacy
