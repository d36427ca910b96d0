/*
 * Turns database values and request texts into the strings the desk's documents print or bind. The
 * date functions answer a null with the dash at once; dayMonthYear and longDateOrDash then go
 * through dateOf and fall back to the dash when it yields no valid date. serviceRowKeys throws on
 * bad input instead of substituting a text.
 */
#include "registration/desktexts.h"

#include "core/mdterbilang.h"
#include "platform/apperror.h"
#include "platform/report/textformat.h"

#include <QDateTime>
#include <QRegularExpression>

namespace tallyhost::registration::texts {

namespace {

const QString kDash = QStringLiteral("-");

QDate dateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    // Tried before the general parser so that 03-04-2026 is 3 April. An impossible day such as
    // 31-02-2026 gives an invalid date here and is not parsed a second way.
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{2})-(\\d{2})-(\\d{4})$"));
    if (const auto m = dayFirst.match(text); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return mdTerbilang::parseDate(text);
}

} // namespace

QString dateTimeOrDash(const QVariant &value)
{
    return value.isNull() ? kDash : report::textformat::defaultText(value);
}

QString dayMonthYear(const QVariant &value)
{
    if (value.isNull())
        return kDash;
    const QDate date = dateOf(value);
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : kDash;
}

QString longDateOrDash(const QVariant &value)
{
    if (value.isNull())
        return kDash;
    const QDate date = dateOf(value);
    return date.isValid() ? report::textformat::date(date, QStringLiteral("dd MMMM yyyy")) : kDash;
}

QString hourMinuteOrDash(const QVariant &value)
{
    if (value.isNull())
        return kDash;
    // A text has to be in ISO form, since dateOf's day-first reading is not applied; anything else
    // ends as the dash. A plain date counts as midnight, "0:00".
    const QDateTime moment = value.toDateTime();
    return moment.isValid() ? moment.time().toString(QStringLiteral("H:mm")) : kDash;
}

bool isZebraLabelPrinter(const QString &printerName)
{
    return printerName.toUpper().indexOf(QLatin1String("ZT410")) > 0;
}

QStringList recordNumberBoxes(const QString &recordNumber)
{
    // Nine characters already switch to pairs: "123456789" fills 12, 34, 56, 78 and 9, then three
    // empty boxes, because mid returns an empty text past the end.
    const int width = recordNumber.size() <= 8 ? 1 : 2;
    QStringList boxes;
    for (int i = 0; i < 8; ++i)
        boxes << recordNumber.mid(i * width, width);
    return boxes;
}

QString serviceRowKeys(const QString &list)
{
    if (list.isEmpty())
        throw AppError(AppError::InvalidArgument, QStringLiteral("the list of service rows is empty"));
    static const QRegularExpression key(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    // Empty pieces are kept by the split, so "a||b" fails at item 2 and a trailing "|" fails too.
    const QStringList keys = list.split(QLatin1Char('|'));
    for (int i = 0; i < keys.size(); ++i)
        if (!key.match(keys.at(i)).hasMatch())
            throw AppError(AppError::InvalidArgument,
                           QStringLiteral("item %1 of the list of service rows is no row key").arg(i + 1));
    return keys.join(QLatin1Char(','));
}

} // namespace tallyhost::registration::texts
