#include "queue_dental/frmcetakantrian.h"

#include "core/koneksi.h"
#include "platform/apperror.h"
#include "platform/wallclock.h"
#include "queue_dental/queueticket.h"
#include "queue_dental/ticketprinter.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::queue_dental {

namespace {

// The registration ticket's row comes with its room: a row whose room does not exist is not found.
constexpr auto kRegistrationRowSql = R"sql(
    select apr.*, coalesce(ru.namaruangan, '') as namaruangan
    from antrianpasienregistrasi_t apr
    inner join ruangan_m ru on ru.id = apr.objectruanganfk
    where apr.norec = ?
)sql";

// The forms that print no room read the row alone.
constexpr auto kRowSql = R"sql(
    select apr.* from antrianpasienregistrasi_t apr where apr.norec = ?
)sql";

// Today's rows of the group that have not been called, the whole day to its last second.
constexpr auto kWaitingTodaySql = R"sql(
    select count(noantrian) as "jmlAntri"
    from antrianpasienregistrasi_t
    where jenis = ? and statuspanggil = 0 and tanggalreservasi >= ? and tanggalreservasi < ?
)sql";

// The billing review's count: every row of the group not yet called, whatever its day.
constexpr auto kWaitingSql = R"sql(
    select count(noantrian) as "jmlAntri"
    from antrianpasienregistrasi_t
    where jenis = ? and statuspanggil = 0
)sql";

enum class Kind { Registration, Online, Review };

// A day's first moment as the table's wall-clock times write it (a zone whose clocks go forward at
// midnight has no local midnight that day).
QString dayStart(const QDate &day)
{
    return wallclock::at(day).toString(u"yyyy-MM-ddTHH:mm:ss"_s);
}

qint64 waitingCount(Kind kind, const QString &groupLetter)
{
    const QDate today = QDate::currentDate();
    const RowSet waiting =
        kind == Kind::Review
            ? Koneksi::ReadRs(QString::fromUtf8(kWaitingSql), {groupLetter})
            : Koneksi::ReadRs(QString::fromUtf8(kWaitingTodaySql),
                              {groupLetter, dayStart(today), dayStart(today.addDays(1))});
    return waiting.isEmpty() ? 0 : waiting.at(0, 0).toLongLong();
}

QueueTicket readTicket(Kind kind, const QString &norec)
{
    const RowSet row = Koneksi::ReadRs(QString::fromUtf8(kind == Kind::Registration ? kRegistrationRowSql : kRowSql),
                                       {norec});
    if (row.isEmpty())
        throw AppError(AppError::InvalidArgument, u"the queue row was not found"_s);
    QueueTicket ticket;
    ticket.groupLetter = row.text(u"jenis"_s);
    const QString number = row.text(u"noantrian"_s);
    // The billing review prints the number as stored, without the leading zeros.
    ticket.ticketNumber = kind == Kind::Review ? ticket.groupLetter + QLatin1Char('-') + number
                                               : ticketNumberText(ticket.groupLetter, number);
    if (kind == Kind::Registration)
        ticket.roomName = row.text(u"namaruangan"_s);
    ticket.waitingCount = waitingCount(kind, ticket.groupLetter);
    return ticket;
}

QList<TicketLine> ticketLines(Kind kind, const QueueTicket &ticket, const QDateTime &now)
{
    switch (kind) {
    case Kind::Registration:
        return registrationTicketLines(ticket, Koneksi::profile(), now);
    case Kind::Online:
        return onlineTicketLines(ticket, Koneksi::profile(), now);
    case Kind::Review:
        return reviewTicketLines(ticket, Koneksi::profile(), now);
    }
    return {};
}

void printTicket(Kind kind, const QString &norec, qint16 copies, const QString &reservationNumber, const QString &title)
{
    if (copies <= 0)
        return;
    QueueTicket ticket = readTicket(kind, norec);
    ticket.reservationNumber = reservationNumber;
    printOnTicketPrinter([&](const QDateTime &now) { return ticketLines(kind, ticket, now); }, copies, title);
}

// The window the ticket belongs to: never shown, it names the printer key, and a ticket without a
// printer of its own prints on the default printer.
const printing::WindowSpec kTicketWindow{.name = u"frmCetakAntrian"_s, .printerKey = kTicketPrinterKey,
                                         .caption = u"Cetak Antrian"_s, .defaultPrinterFallback = true};

// The billing review's form of the ticket, which its window's own code prints (no request reaches
// it). It holds the connection for its span, and a copy count below one is an error of its caller.
doc::Document reviewTicket()
{
    return {.function = u"frmTataRekening.PrintQueueTicket"_s,
            .args = {"norec", doc::copies("copies")},
            .window = {.name = u"frmTataRekening"_s, .printerKey = kTicketPrinterKey, .caption = u"Tata Rekening"_s,
                       .defaultPrinterFallback = true},
            .output = doc::Output::Direct,
            .kind = doc::Kind::Custom,
            .onError = doc::OnError::EndSilently,
            .custom = [](doc::PrintCall &call) {
                if (call.copies() < 1)
                    throw AppError(AppError::InvalidArgument, u"the billing review's ticket needs at least one copy"_s);
                Koneksi::ConnectionScope connection;
                printTicket(Kind::Review, call.arg(u"norec"_s), call.copies(), QString(), u"TataRekening"_s);
            }};
}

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
          .custom = [](doc::PrintCall &call) { PrintQueueTicket(call.arg(u"norec"_s), call.copies()); }},
         reviewTicket()});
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
    printTicket(Kind::Registration, norec, copies, QString(), u"CetakAntrian"_s);
}

void frmCetakAntrian::PrintQueueTicketOnline(const QString &norec, qint16 copies, const QString &reservationNumber)
{
    printTicket(Kind::Online, norec, copies, reservationNumber, u"CetakAntrianOnline"_s);
}

} // namespace tallyhost::queue_dental
