/*
 * Takes stored form values apart as text: the label or id around "~", dates and times reformatted
 * by a pattern, and numbers. Date and time readers try fixed formats in turn, and the first valid
 * one wins. Unreadable input never throws: it comes back as nullopt or as its own text, with the
 * optional read flag set to false.
 */
#include "medical_records/formvalues.h"

#include "platform/report/textformat.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

namespace tallyhost::medical_records::values {

namespace {

QDate readDate(const QString &text)
{
    for (const char *format : {"yyyy-MM-dd", "yyyy/MM/dd", "dd-MM-yyyy", "dd/MM/yyyy"}) {
        const QDate d = QDate::fromString(text, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return QDate();
}

// Takes its text by value because it may cut it: "14:30:" becomes "14:30", which "HH:mm" then
// reads.
QTime readTime(QString text)
{
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1); // a value cut after the minutes' separator
    for (const char *format : {"HH:mm:ss", "HH:mm", "HH:mm:ss.zzz", "H:mm"}) {
        const QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    return QTime();
}

// A date alone counts as midnight, but a date followed by an unreadable time makes the whole
// result invalid.
QDateTime readDateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The date and the time are stored with a blank or a "T" between them.
    const qsizetype cut = trimmed.indexOf(QRegularExpression(QStringLiteral("[ T]")));
    if (cut < 0) {
        const QDate d = readDate(trimmed);
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    const QDate d = readDate(trimmed.left(cut));
    const QTime t = readTime(trimmed.mid(cut + 1).trimmed());
    return d.isValid() && t.isValid() ? QDateTime(d, t) : QDateTime();
}

} // namespace

// "12~Ya~x" and "12~Ya" both give "Ya"; "12~" gives an empty label, while a value without "~"
// gives nullopt.
std::optional<QString> label(const QString &value)
{
    const qsizetype first = value.indexOf(QLatin1Char('~'));
    if (first < 0)
        return std::nullopt;
    const qsizetype second = value.indexOf(QLatin1Char('~'), first + 1);
    return second < 0 ? value.mid(first + 1) : value.mid(first + 1, second - first - 1);
}

QString idPart(const QString &value)
{
    const qsizetype first = value.indexOf(QLatin1Char('~'));
    return first < 0 ? value : value.left(first);
}

QString datePart(const QString &value, int chars, const QString &pattern, bool *read)
{
    const QDate d = readDate(value.left(chars).trimmed());
    if (read)
        *read = d.isValid();
    // A value that is no date prints whole, as it was written: nothing the ward wrote is cut off.
    return d.isValid() ? report::textformat::date(d, pattern) : value;
}

// Expects a ten-character date and one separator, so "2024-03-05 14:30:00" yields "14:30:00" from
// position 11. A shorter value prints empty, with read false.
QString timePart(const QString &value, const QString &pattern, bool *read)
{
    const QString part = value.mid(11, 8);
    const QTime t = readTime(part.trimmed());
    if (read)
        *read = t.isValid();
    if (part.isEmpty())
        return QString();
    // The date only carries the time into the formatter; an unreadable time prints as the cut
    // piece, not the whole value.
    return t.isValid() ? report::textformat::dateTime(QDateTime(QDate(2000, 1, 1), t), pattern) : part;
}

// The cut decides the precision: 16 characters of "2024-03-05 14:30:45" drop the seconds.
QString dateTimePart(const QString &value, int chars, const QString &pattern, bool *read)
{
    const QDateTime dt = readDateTime(value.left(chars));
    if (read)
        *read = dt.isValid();
    return dt.isValid() ? report::textformat::dateTime(dt, pattern) : value;
}

// Reads a decimal point whatever the locale, so "3,5" gives nullopt.
std::optional<double> number(const QString &value)
{
    bool ok = false;
    const double n = value.trimmed().toDouble(&ok);
    if (!ok || value.trimmed().isEmpty())
        return std::nullopt;
    return n;
}

} // namespace tallyhost::medical_records::values
