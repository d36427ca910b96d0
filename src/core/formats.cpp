#include "core/formats.h"

#include "core/decimaltext.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace tallyhost::formats {

namespace {

const QStringList &days()
{
    // Qt's numbering: Monday first.
    static const QStringList names{QStringLiteral("Senin"), QStringLiteral("Selasa"), QStringLiteral("Rabu"),
                                   QStringLiteral("Kamis"), QStringLiteral("Jumat"), QStringLiteral("Sabtu"),
                                   QStringLiteral("Minggu")};
    return names;
}

const QStringList &months()
{
    static const QStringList names{
        QStringLiteral("Januari"), QStringLiteral("Februari"), QStringLiteral("Maret"),
        QStringLiteral("April"),   QStringLiteral("Mei"),      QStringLiteral("Juni"),
        QStringLiteral("Juli"),    QStringLiteral("Agustus"),  QStringLiteral("September"),
        QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Desember")};
    return names;
}

} // namespace

QString formatAmount(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    decimals = qBound(0, decimals, 9);
    const decimaltext::Decimal exact = decimaltext::fromDouble(value);
    const decimaltext::Decimal d =
        decimaltext::round(exact.whole, exact.fraction, decimals, decimaltext::Rounding::HalfAwayFromZero);
    QString grouped;
    for (qsizetype i = 0; i < d.whole.size(); ++i) {
        if (i > 0 && (d.whole.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += d.whole.at(i);
    }
    const bool zero = d.whole == QLatin1String("0") && !d.fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (value < 0 && !zero ? QStringLiteral("-") : QString()) + grouped
           + (decimals > 0 ? QLatin1Char('.') + d.fraction : QString());
}

QString dayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? days().at(dayOfWeek - 1) : QString();
}

QString dayName(const QDate &date)
{
    return date.isValid() ? dayName(date.dayOfWeek()) : QString();
}

QString monthName(int month)
{
    return month >= 1 && month <= 12 ? months().at(month - 1) : QString();
}

QString monthName(const QDate &date)
{
    return date.isValid() ? monthName(date.month()) : QString();
}

QString longDate(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QString::number(date.day()) + QLatin1Char(' ') + monthName(date) + QLatin1Char(' ')
           + QString::number(date.year());
}

QString dayAndLongDate(const QDate &date)
{
    return date.isValid() ? dayName(date) + QStringLiteral(", ") + longDate(date) : QString();
}

} // namespace tallyhost::formats
