#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::management {

// The state-asset dispatcher behind "\printvb\simakbmn": the connection check and the state-asset
// export file of a range of days ("cetak-simak-txt": p1 the first day, p2 the last, p3 a view flag the
// export does not read). The module also holds the prescription label in ZPL, which no request reaches.
class frmSimakBmn {
public:
    static QByteArray Fungsi(const QString &decodedQuery);
    static const doc::Module &module();

    // The labels of a prescription's items on the label printer of the key "CetakLabelEtiket" (else
    // the default printer, with a warning): one raw job per item and copy, in the order the items come.
    static void CetakEtiketZpl(const QString &prescription, qint16 copies);
};

} // namespace tallyhost::management
