#include "queue_dental/ticketprinter.h"

#include "core/savetofile.h"
#include "platform/apperror.h"
#include "platform/printer.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::queue_dental {

namespace {

// The printer whose device name is the key's value exactly; else the default printer, for this
// print only (a choice never outlives the print).
QString ticketPrinter()
{
    const QString configured = SavetoFile::ReadIni(u"Setting.ini"_s, u"Printer"_s, kTicketPrinterKey);
    if (printing::printsOnConfigured(configured))
        return configured;
    return printing::currentPrinter(kTicketPrinterKey);
}

// The ticket printer's own paper, a receipt roll where it has none to tell (or its print server does
// not answer within the print's wait).
QPageLayout ticketPaper(const QString &printer)
{
    QPageSize size = printing::activePrinter().paperOf(printer);
    if (!size.isValid())
        size = QPageSize(QSizeF(80, 200), QPageSize::Millimeter, u"Roll 80 mm"_s);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(4, 4, 4, 4), QPageLayout::Millimeter);
}

} // namespace

void printOnTicketPrinter(const TicketLinesAt &linesAt, int copies, const QString &title)
{
    if (copies <= 0)
        return;
    const QString printer = ticketPrinter();
    const QPageLayout paper = ticketPaper(printer);
    for (int copy = 0; copy < copies; ++copy) {
        // Each copy shows the moment it is drawn.
        QString error;
        if (!printing::activePrinter().print(ticketPages(linesAt(QDateTime::currentDateTime()), paper),
                                             {printer, 1, 0, 0, title, {}}, &error))
            throw AppError(AppError::InvalidArgument, error);
    }
}

} // namespace tallyhost::queue_dental
