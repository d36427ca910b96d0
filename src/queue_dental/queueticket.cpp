#include "queue_dental/queueticket.h"

#include "core/profile.h"

#include <QFontMetricsF>

namespace tallyhost::queue_dental {

namespace {

const QString kRule = QString(35, QLatin1Char('_'));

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
    return {
        {p.ProfileNamaExternal, 10, true},
        {filled(p.ProfileAlamat), 10, false},
        {filled(p.ProfileKota), 10, false},
        {postalLine(p), 10, false},
        {p.ProfileTelp + QLatin1Char(' ') + p.ProfileFax, 10, false},
        {kRule, 10, false},
        {QString(), 10, false},
        {dateLine(now), 10, false},
        {QStringLiteral("Ruangan : ") + t.roomName, 10, false},
        {QStringLiteral("Nomor Antrian Anda : "), 14, true},
        {QStringLiteral("       ") + t.ticketNumber, 30, true},
        {QString(), 12, false},
        {groupText(t.groupLetter), 12, false},
        {QString(), 10, false},
        {QStringLiteral(" Silahkan menunggu nomor Anda dipanggil"), 10, false},
        {waitingLine(t.waitingCount), 10, false},
    };
}

QList<TicketLine> onlineTicketLines(const QueueTicket &t, const HospitalProfile &p, const QDateTime &now)
{
    return {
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
        {QStringLiteral("Nomor Antrian Anda : "), 14, true},
        {QStringLiteral("       ") + t.ticketNumber, 30, true},
        {QString(), 10, false},
        {QStringLiteral(" No Reservasi : ") + t.reservationNumber, 10, false},
        {QStringLiteral(" Silahkan menunggu nomor Anda dipanggil"), 10, false},
        {waitingLine(t.waitingCount), 10, false},
    };
}

report::PageModel ticketPages(const QList<TicketLine> &lines, const QPageLayout &paper)
{
    const QRectF printable = paper.paintRect(QPageLayout::Millimeter);
    const QSizeF size = paper.fullRect(QPageLayout::Millimeter).size();
    report::Page page;
    double y = printable.top();
    int index = 0;
    for (const TicketLine &line : lines) {
        ++index;
        report::FontSpec font;
        font.family = ticketFontFamily();
        font.size = line.pointSize;
        font.bold = line.bold;
        const double height = QFontMetricsF(report::painting::fontFor(font)).height() / report::painting::kUnitsPerMm;
        report::TextRun run;
        run.rect = QRectF(printable.left(), y, size.width() - printable.left(), height);
        run.text = line.text;
        run.font = font;
        run.objectName = QStringLiteral("Line%1").arg(index);
        page.items.append(run);
        y += height;
    }
    return report::PageModel(paper, {page});
}

} // namespace tallyhost::queue_dental
