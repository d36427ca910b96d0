#pragma once

#include "platform/report/pagemodel.h"

#include <QDateTime>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

namespace tallyhost {
struct HospitalProfile;
}

namespace tallyhost::queue_dental {

// A queue ticket is not a report design: it is lines of text, each at its own size and weight, drawn
// one under the other from the left edge of the paper's printable area. A line that wraps breaks at
// the paper's right edge into as many rows as it needs; any other line keeps one row where the row
// holds it, and wraps as well where it would be cut.
struct TicketLine {
    QString text;
    double pointSize = 10;
    bool bold = false;
    bool wraps = false;
};

// What one ticket prints of its queue row.
struct QueueTicket {
    QString ticketNumber; // "A-007"
    QString groupLetter;  // "A"
    QString roomName;     // the registration ticket's room
    qint64 waitingCount = 0;
    QString reservationNumber; // the online ticket's, as the request gave it
};

// "A" and 7 give "A-007": the number padded with zeros to three characters, never cut.
QString ticketNumberText(const QString &groupLetter, const QString &number);
// "UMUM" for group "A", "BPJS" for group "B", nothing for any other.
QString groupText(const QString &groupLetter);

// The lines of the registration ticket and of the online reservation's ticket, at the moment given
// (the date line). The hospital's lines come from its profile; a line it cannot fill stays empty.
QList<TicketLine> registrationTicketLines(const QueueTicket &ticket, const HospitalProfile &profile,
                                          const QDateTime &now);
QList<TicketLine> onlineTicketLines(const QueueTicket &ticket, const HospitalProfile &profile, const QDateTime &now);

// The hospital's five header lines of the billing review's ticket and the outpatient service list:
// its full name, its external name (large), its address, telephone and fax, from its profile.
QList<TicketLine> siteHeaderLines(const HospitalProfile &profile);
// The billing review's form of the registration ticket: the site header, no room and no group lines.
QList<TicketLine> reviewTicketLines(const QueueTicket &ticket, const HospitalProfile &profile, const QDateTime &now);
// The outpatient service list: the site header, the date line, then one wrapping line per service.
QList<TicketLine> serviceListLines(const QStringList &services, const HospitalProfile &profile, const QDateTime &now);

// The lines on the paper given, each advanced by its own font's height (a wrapping line by its rows');
// a line that no longer fits the page's printable area begins the next page.
report::PageModel ticketPages(const QList<TicketLine> &lines, const QPageLayout &paper);

// The face the tickets are drawn in (the printer's usual face for text).
QString ticketFontFamily();

} // namespace tallyhost::queue_dental
