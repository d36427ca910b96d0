#include "core/mdterbilang.h"

#include "core/koneksi.h"
#include "platform/apperror.h"
#include "platform/formats.h"
#include "platform/numberwords.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>
#include <optional>

namespace tallyhost::mdTerbilang {

namespace {

QString age(const QString &birthDate, const QString &referenceDate, const QStringList &words)
{
    if (birthDate.isEmpty())
        return QString();
    const QDate birth = parseDate(birthDate), reference = parseDate(referenceDate);
    if (!birth.isValid() || !reference.isValid())
        throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch: a text that holds no date"));
    const RowSet rows = Koneksi::ReadRs(QStringLiteral(R"(
        select age(cast(? as timestamp), cast(? as timestamp))::text as umur)"),
                                        {reference.toString(Qt::ISODate), birth.toString(Qt::ISODate)});
    QString text = rows.isEmpty() ? QString() : rows.at(0, 0).toString();
    static const QStringList units{QStringLiteral("years"), QStringLiteral("year"), QStringLiteral("mons"),
                                   QStringLiteral("mon"), QStringLiteral("days"), QStringLiteral("day")};
    for (int i = 0; i < units.size(); ++i)
        text.replace(units.at(i), words.at(i));
    return text;
}

} // namespace

QString TerbilangRupiah(double amount)
{
    return numberwords::rupiah(amount);
}

QString TerbilangKoma(const QString &amount, const QString &currency)
{
    return numberwords::amountText(amount, currency);
}

QString TerbilangAngka(const QString &number, const QString &separator)
{
    return numberwords::numberText(number, separator);
}

QString HitungUmur(const QString &birthDate, const QString &referenceDate)
{
    return age(birthDate, referenceDate,
               {QStringLiteral("Thn"), QStringLiteral("Thn"), QStringLiteral("Bln"), QStringLiteral("Bln"),
                QStringLiteral("Hr"), QStringLiteral("Hr")});
}

QString HitungUmurHari(const QString &birthDate, const QString &referenceDate)
{
    return age(birthDate, referenceDate,
               {QStringLiteral("thn"), QStringLiteral("thn"), QStringLiteral("bln"), QStringLiteral("bln"),
                QStringLiteral("hari"), QStringLiteral("hari")});
}

QString HitungUmurTahun(const QDate &birthDate, const QDate &referenceDate)
{
    return QString::number(referenceDate.year() - birthDate.year()) + QStringLiteral(" thn");
}

QString NamaHari(const QString &dateText)
{
    const QDate date = parseDate(dateText);
    if (!date.isValid())
        throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch: a text that holds no date"));
    return formats::dayName(date);
}

QString NamaBulan(const QDate &date)
{
    return formats::monthName(date);
}

QDate parseDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (dt.isValid())
        return dt.date();
    const QString datePart = t.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('T'), 0, 0);
    static const char *const forms[] = {"yyyy-MM-dd", "yyyy-M-d", "dd/MM/yyyy", "d/M/yyyy", "dd-MM-yyyy",
                                        "yyyy/MM/dd", "yyyyMMdd"};
    for (const char *form : forms) {
        const QDate d = QDate::fromString(datePart, QLatin1String(form));
        if (d.isValid())
            return d;
    }
    return QDate();
}

} // namespace tallyhost::mdTerbilang
