#pragma once

#include <QByteArray>
#include <QString>

namespace tallyhost::queue_dental {

// "\printvb\tata-rekening": answers "Error" for any selector but "cetak", which answers nothing; a
// query of fewer than two pairs answers nothing either. It reads no data. Its form of the queue ticket
// (frmTataRekening.PrintQueueTicket), which only its own code prints, is in the tickets' table.
class frmTataRekening {
public:
    // The request path: no document table names it, so the dispatcher does.
    static QString path();
    static QByteArray TataRekening(const QString &QueryText);
};

} // namespace tallyhost::queue_dental
