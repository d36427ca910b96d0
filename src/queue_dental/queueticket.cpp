#include "queue_dental/queueticket.h"

#include "core/profile.h"

#include <QFontMetricsF>
#include <algorithm>

namespace tallyhost::queue_dental {

namespace {

const QString kRule = QString(35, QLatin1Char('_'));
// A row measured for its width alone stands in a box no line is as tall as (millimetres).
constexpr double kMeasuringHeight = 1000;

// A profile text the database left empty reads "-": such a line stays empty on a ticket.
QString filled(const QString &profileText)
{
    return profileText == QLatin1String("-") ? QString() : profileText;
}

QString postalLine(const HospitalProfile &p)
{
    const QString code = filled(p.ProfileKodePos);
    return code.isEmpty() ? QString() : QStringLiteral("Kode Pos ") + code;
}

QString dateLine(const QDateTime &now)
{
    return QStringLiteral("Tanggal :") + now.toString(QStringLiteral("yyyy MM dd HH:mm"));
}

QString waitingLine(qint64 count)
{
    return QStringLiteral("    Antrian yang belum dipanggil ") + QString::number(count) + QStringLiteral(" orang");
}

// Leading blanks place a line; a line with nothing after them stays empty.
QString indented(int blanks, const QString &text)
{
    return text.isEmpty() ? QString() : QString(blanks, QLatin1Char(' ')) + text;
}

// Under the hospital's lines: the rule, an empty line and the date line.
QList<TicketLine> datedUnder(QList<TicketLine> header, const QDateTime &now)
{
    header.append({{kRule, 10, false}, {QString(), 10, false}, {dateLine(now), 10, false}});
    return header;
}

QList<TicketLine> numberLines(const QueueTicket &t)
{
    return {{QStringLiteral("Nomor Antrian Anda : "), 14, true}, {QStringLiteral("       ") + t.ticketNumber, 30, true}};
}

QList<TicketLine> waitingLines(const QueueTicket &t)
{
    return {{QStringLiteral(" Silahkan menunggu nomor Anda dipanggil"), 10, false}, {waitingLine(t.waitingCount), 10, false}};
}

} // namespace

QString ticketNumberText(const QString &groupLetter, const QString &number)
{
    QString n = number;
    if (n.size() == 1)
        n = QStringLiteral("00") + n;
    else if (n.size() == 2)
        n = QStringLiteral("0") + n;
    return groupLetter + QLatin1Char('-') + n;
}

QString groupText(const QString &groupLetter)
{
    if (groupLetter == QLatin1String("A"))
        return QStringLiteral("UMUM");
    if (groupLetter == QLatin1String("B"))
        return QStringLiteral("BPJS");
    return QString();
}

QString ticketFontFamily()
{
    return QStringLiteral("Arial");
}

QList<TicketLine> registrationTicketLines(const QueueTicket &t, const HospitalProfile &p, const QDateTime &now)
{
    const QList<TicketLine> header = {
        {p.ProfileNamaExternal, 10, true},
        {filled(p.ProfileAlamat), 10, false},
        {filled(p.ProfileKota), 10, false},
        {postalLine(p), 10, false},
        {p.ProfileTelp + QLatin1Char(' ') + p.ProfileFax, 10, false},
    };
    return datedUnder(header, now) + QList<TicketLine>{{QStringLiteral("Ruangan : ") + t.roomName, 10, false}}
           + numberLines(t)
           + QList<TicketLine>{{QString(), 12, false}, {groupText(t.groupLetter), 12, false}, {QString(), 10, false}}
           + waitingLines(t);
}

QList<TicketLine> onlineTicketLines(const QueueTicket &t, const HospitalProfile &p, const QDateTime &now)
{
    return QList<TicketLine>{
               {QString(), 10, false},
               {indented(6, filled(p.ProfileKota)), 18, true},
               {filled(p.ProfileAlamat), 10, false},
               {indented(17, postalLine(p)), 10, false},
               {indented(5, p.ProfileTelp + QLatin1Char(' ') + p.ProfileFax), 10, false},
               {kRule, 10, false},
               {QString(), 10, false},
               {QStringLiteral("Antrian Pendaftaran"), 10, false},
               {dateLine(now), 10, false},
               {QString(), 10, false},
           }
           + numberLines(t)
           + QList<TicketLine>{{QString(), 10, false},
                               {QStringLiteral(" No Reservasi : ") + t.reservationNumber, 10, false}}
           + waitingLines(t);
}

QList<TicketLine> siteHeaderLines(const HospitalProfile &p)
{
    return {
        {p.ProfileNamaLengkap, 10, false},
        {p.ProfileNamaExternal, 18, true},
        {filled(p.ProfileAlamat), 10, false},
        {p.ProfileTelp, 10, false},
        {p.ProfileFax, 10, false},
    };
}

QList<TicketLine> reviewTicketLines(const QueueTicket &t, const HospitalProfile &p, const QDateTime &now)
{
    return datedUnder(siteHeaderLines(p), now) + numberLines(t)
           + QList<TicketLine>{{QString(), 12, false}, {QString(), 10, false}} + waitingLines(t);
}

QList<TicketLine> serviceListLines(const QStringList &services, const HospitalProfile &p, const QDateTime &now)
{
    QList<TicketLine> lines = datedUnder(siteHeaderLines(p), now);
    lines.append({QString(), 10, false});
    for (const QString &service : services)
        lines.append({service, 12, false, true});
    return lines;
}

report::PageModel ticketPages(const QList<TicketLine> &lines, const QPageLayout &paper)
{
    const QRectF printable = paper.paintRect(QPageLayout::Millimeter);
    const QSizeF size = paper.fullRect(QPageLayout::Millimeter).size();
    QList<report::Page> pages(1);
    double y = printable.top();
    int index = 0;
    for (const TicketLine &line : lines) {
        ++index;
        report::FontSpec font;
        font.family = ticketFontFamily();
        font.size = line.pointSize;
        font.bold = line.bold;
        const QFontMetricsF metrics(report::painting::fontFor(font));
        double height = metrics.height();
        // A wrapping line keeps inside the printable width; a single row runs on to the paper's edge,
        // and one too long for it (a long room's name) wraps, so no word is cut at the edge. The row is
        // measured as it is drawn: words in a script the ticket's face lacks take the faces that have
        // them, which can be wider.
        const double rowWidth = size.width() - printable.left();
        report::TextRun row;
        row.rect = QRectF(printable.left(), 0, rowWidth, kMeasuringHeight);
        row.text = line.text;
        row.font = font;
        const bool wraps = line.wraps || !report::painting::printsWhole(row);
        const double width = wraps ? printable.width() : rowWidth;
        if (wraps) {
            const QRectF bounds(0, 0, width * report::painting::kUnitsPerMm, 1e7);
            height = std::max(height, metrics.boundingRect(bounds, Qt::TextWordWrap, line.text).height());
        }
        height /= report::painting::kUnitsPerMm;
        report::TextRun run;
        run.rect = QRectF(printable.left(), 0, width, height);
        run.text = line.text;
        run.font = font;
        run.wordWrap = wraps;
        run.objectName = QStringLiteral("Line%1").arg(index);
        // A line in a script the ticket's face lacks is drawn in a taller face, and its words in the
        // faces that have them can take more lines than the ticket face's measure: its row is as tall
        // as the lines laid out as drawn, or the letters' feet or the last line would be cut.
        bool tallerFace = false;
        const double laidOut = report::painting::laidOutHeight(run, &tallerFace);
        const double oneUnit = 1 / report::painting::kUnitsPerMm;
        if ((tallerFace && laidOut > height) || laidOut > height + oneUnit) {
            height = laidOut;
            run.rect.setHeight(height);
        }
        // Marks stacked over a capital (Ǘ, K̄) reach above the face's line: the row makes room for
        // them over the letters, which stand at its foot.
        if (!report::painting::printsWhole(run)) {
            run.align = (run.align & Qt::AlignHorizontal_Mask) | Qt::AlignBottom;
            for (int step = 0; step < 20 && !report::painting::printsWhole(run); ++step) {
                height += 0.2;
                run.rect.setHeight(height);
            }
        }
        if (y + height > printable.bottom() && !pages.last().items.isEmpty()) {
            pages.append(report::Page());
            y = printable.top();
        }
        run.rect.moveTop(y);
        pages.last().items.append(run);
        y += height;
    }
    return report::PageModel(paper, pages);
}

} // namespace tallyhost::queue_dental
