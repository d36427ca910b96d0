/*
 * Turns row values, amounts and dates into the texts that print code places on a page. Each reader
 * treats null its own way: textOrDash gives "-", requiredText throws, fieldNumber gives nothing
 * and toAmount counts zero. Amounts in figures, whether Decimal or double, end in the same
 * formatAmount call with two decimals. Nothing is kept between calls; the city comes from the
 * Koneksi profile, and databaseToday runs a query each time.
 */
#include "printing/documenttexts.h"

#include "buildinfo.h"
#include "core/koneksi.h"
#include "platform/decimaltext.h"
#include "platform/formats.h"
#include "platform/numberwords.h"
#include "platform/report/report.h"
#include "platform/report/textformat.h"
#include "platform/rowset.h"

#include <QDate>
#include <QStringList>
#include <cmath>

namespace tallyhost::printing::texts {

namespace {

const QString kComma = QStringLiteral(", ");

} // namespace

QString hospitalCity(bool withComma)
{
    const QString &city = Koneksi::profile().ProfileKota;
    return withComma ? city + kComma : city;
}

QString buildTag()
{
    return QStringLiteral(TALLYHOST_BUILD_TAG);
}

QString textOrDash(const RowSet &rows, const QString &column, WithoutRow withoutRow)
{
    // Must come before the read below, which would otherwise meet a row set without rows.
    if (withoutRow == WithoutRow::Dash && rows.isEmpty())
        return QStringLiteral("-");
    const QVariant value = rows.value(column);
    return value.isNull() ? QStringLiteral("-") : value.toString();
}

QString requiredText(const RowSet &rows, const QString &column, const NullError &error)
{
    const QVariant value = rows.value(column);
    // Only null is refused; an empty text that is not null is returned as it is.
    if (value.isNull())
        throw AppError(error.number, error.text.arg(column));
    return value.toString();
}

std::optional<double> fieldNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // The text "nan" or "inf" converts with ok set, so finiteness needs its own test.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

Decimal toAmount(const QVariant &value)
{
    return Decimal::fromVariant(value).value_or(Decimal());
}

QString amountInFigures(double value)
{
    return formats::formatAmount(value, 2);
}

QString amountInFigures(const Decimal &value)
{
    // Exactness ends here, so sum and compare as Decimal before calling.
    return amountInFigures(value.toDouble());
}

QString rupiahInFigures(double value)
{
    return QStringLiteral("Rp. ") + amountInFigures(value);
}

QString rupiahInFigures(const Decimal &value)
{
    return rupiahInFigures(value.toDouble());
}

QString plainNumber(double value)
{
    return decimaltext::plainNumeral(value);
}

QString roundedHalfEven(double value)
{
    return decimaltext::wholeNumeral(value, decimaltext::Rounding::HalfToEven);
}

QString today()
{
    return report::textformat::date(QDate::currentDate(), QStringLiteral("dd MMM yyyy"));
}

QDate databaseToday()
{
    return Koneksi::ReadRs(QStringLiteral("select current_date as today")).value(QStringLiteral("today")).toDate();
}

} // namespace tallyhost::printing::texts
