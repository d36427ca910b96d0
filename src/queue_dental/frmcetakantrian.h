#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QString>

namespace tallyhost::queue_dental {

// The registration queue tickets, drawn line by line on the ticket printer (key "CetakAntrian"),
// one print job per copy, with no preview: "\printvb\cetak-antrian" for a registration queue row,
// "\printvb\cetak-antrian-online" for one an online reservation made.
class frmCetakAntrian {
public:
    // The request's URL-decoded query: "cetak=<copies>&<any>=<queue row>" (the online one adds
    // "&<any>=<reservation number>"). Answers "Sedang Dicetak!!"; a ticket that could not be printed
    // adds "Error" with the reason.
    static QByteArray CetakAntrian(const QString &QueryText);
    static QByteArray CetakAntrianOnline(const QString &QueryText);

    // The two paths' document tables: one ticket each, on the key "CetakAntrian". The first also holds
    // the billing review's form of the ticket, which no request reaches.
    static const doc::Module &module();
    static const doc::Module &onlineModule();

    // Draws the ticket of a queue row, each copy its own job; throws AppError when the row cannot be
    // read or the ticket cannot be printed (then nothing more is printed).
    static void PrintQueueTicket(const QString &norec, qint16 copies);
    static void PrintQueueTicketOnline(const QString &norec, qint16 copies, const QString &reservationNumber);
};

} // namespace tallyhost::queue_dental
