#include "queue_dental/frmcetakantrian.h"

#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/apperror.h"
#include "platform/printer.h"
#include "queue_dental/queueticket.h"

#include <QPrinterInfo>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::queue_dental {

namespace {

const QString kPrinterKey = u"CetakAntrian"_s;

// The registration ticket's row comes with its room: a row whose room does not exist is not found.
constexpr auto kRegistrationRowSql = R"sql(
    select apr.*, coalesce(ru.namaruangan, '') as namaruangan
    from antrianpasienregistrasi_t apr
    inner join ruangan_m ru on ru.id = apr.objectruanganfk
    where apr.norec = ?
)sql";

constexpr auto kOnlineRowSql = R"sql(
    select apr.* from antrianpasienregistrasi_t apr where apr.norec = ?
)sql";

// Today's rows of the group that have not been called, the whole day to its last second.
constexpr auto kWaitingSql = R"sql(
    select count(noantrian) as "jmlAntri"
    from antrianpasienregistrasi_t
    where jenis = ? and statuspanggil = 0 and tanggalreservasi >= ? and tanggalreservasi < ?
)sql";

enum class Kind { Registration, Online };

QueueTicket readTicket(Kind kind, const QString &norec)
{
    const RowSet row = Koneksi::ReadRs(QString::fromUtf8(kind == Kind::Registration ? kRegistrationRowSql : kOnlineRowSql),
                                       {norec});
    if (row.isEmpty())
        throw AppError(AppError::InvalidArgument, u"the queue row was not found"_s);
    QueueTicket ticket;
    ticket.groupLetter = row.text(u"jenis"_s);
    ticket.ticketNumber = ticketNumberText(ticket.groupLetter, row.text(u"noantrian"_s));
    if (kind == Kind::Registration)
        ticket.roomName = row.text(u"namaruangan"_s);
    const QDate today = QDate::currentDate();
    const RowSet waiting = Koneksi::ReadRs(QString::fromUtf8(kWaitingSql),
                                           {ticket.groupLetter, QDateTime(today, QTime(0, 0)).toString(Qt::ISODate),
                                            QDateTime(today.addDays(1), QTime(0, 0)).toString(Qt::ISODate)});
    ticket.waitingCount = waiting.isEmpty() ? 0 : waiting.at(0, 0).toLongLong();
    return ticket;
}

// The printer whose device name is the key's value exactly; else the default printer, for this
// ticket only (a choice never outlives the print).
QString ticketPrinter()
{
    const QString configured = SavetoFile::ReadIni(u"Setting.ini"_s, u"Printer"_s, kPrinterKey);
    if (!configured.isEmpty()) {
        for (const QString &name : printing::installedPrinters())
            if (name == configured)
                return name;
    }
    return printing::currentPrinter(kPrinterKey);
}

// The ticket printer's own paper, a receipt roll where it has none to tell.
QPageLayout ticketPaper(const QString &printer)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    QPageSize size = info.isNull() ? QPageSize() : info.defaultPageSize();
    if (!size.isValid())
        size = QPageSize(QSizeF(80, 200), QPageSize::Millimeter, u"Roll 80 mm"_s);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(4, 4, 4, 4), QPageLayout::Millimeter);
}

void printTicket(Kind kind, const QString &norec, qint16 copies, const QString &reservationNumber)
{
    if (copies <= 0)
        return;
    QueueTicket ticket = readTicket(kind, norec);
    ticket.reservationNumber = reservationNumber;
    const QString printer = ticketPrinter();
    const QPageLayout paper = ticketPaper(printer);
    const QString title = kind == Kind::Registration ? u"CetakAntrian"_s : u"CetakAntrianOnline"_s;
    for (int copy = 0; copy < copies; ++copy) {
        // Each copy shows the moment it is drawn.
        const QDateTime now = QDateTime::currentDateTime();
        const QList<TicketLine> lines = kind == Kind::Registration
                                            ? registrationTicketLines(ticket, Koneksi::profile(), now)
                                            : onlineTicketLines(ticket, Koneksi::profile(), now);
        QString error;
        if (!printing::activePrinter().print(ticketPages(lines, paper), {printer, 1, 0, 0, title}, &error))
            throw AppError(AppError::InvalidArgument, error);
    }
}

// The window the ticket belongs to: never shown, it names the printer key, and a ticket without a
// printer of its own prints on the default printer.
const printing::WindowSpec kTicketWindow{.name = u"frmCetakAntrian"_s, .printerKey = kPrinterKey,
                                         .caption = u"Cetak Antrian"_s, .defaultPrinterFallback = true};

} // namespace

const doc::Module &frmCetakAntrian::module()
{
    static const doc::Module table(
        {.name = u"cetak-antrian"_s, .dispatcher = {.path = u"\\printvb\\cetak-antrian"_s, .pairLimit = 2}},
        {{.function = u"frmCetakAntrian.PrintQueueTicket"_s,
          .args = {"norec", doc::copies("copies")},
          .selectors = {{.text = u"cetak"_s, .status = u"Sedang Dicetak!!"_s, .calls = {u"p1, copy"_s}}},
          .window = kTicketWindow,
          .output = doc::Output::Direct,
          .kind = doc::Kind::Custom,
          .custom = [](doc::PrintCall &call) { PrintQueueTicket(call.arg(u"norec"_s), call.copies()); }}});
    return table;
}

const doc::Module &frmCetakAntrian::onlineModule()
{
    static const doc::Module table(
        {.name = u"cetak-antrian-online"_s, .dispatcher = {.path = u"\\printvb\\cetak-antrian-online"_s, .pairLimit = 3}},
        {{.function = u"frmCetakAntrian.PrintQueueTicketOnline"_s,
          .args = {"norec", doc::copies("copies"), "noreservasi"},
          .selectors = {{.text = u"cetak"_s, .status = u"Sedang Dicetak!!"_s, .calls = {u"p1, copy, p2"_s}}},
          .window = kTicketWindow,
          .output = doc::Output::Direct,
          .kind = doc::Kind::Custom,
          .custom = [](doc::PrintCall &call) {
              PrintQueueTicketOnline(call.arg(u"norec"_s), call.copies(), call.arg(u"noreservasi"_s));
          }}});
    return table;
}

QByteArray frmCetakAntrian::CetakAntrian(const QString &QueryText)
{
    return module().dispatch(QueryText);
}

QByteArray frmCetakAntrian::CetakAntrianOnline(const QString &QueryText)
{
    return onlineModule().dispatch(QueryText);
}

void frmCetakAntrian::PrintQueueTicket(const QString &norec, qint16 copies)
{
    printTicket(Kind::Registration, norec, copies, QString());
}

void frmCetakAntrian::PrintQueueTicketOnline(const QString &norec, qint16 copies, const QString &reservationNumber)
{
    printTicket(Kind::Online, norec, copies, reservationNumber);
}

} // namespace tallyhost::queue_dental
