// What the mortuary's letters and the medical-records office's documents share.
#include "mortuary_records/documents.h"

#include "core/mdterbilang.h"
#include "printing/documenttexts.h"

#include <QDate>
#include <QDateTime>

namespace tallyhost::mortuary_records {

// Any other member of the window spec keeps its default.
printing::WindowSpec letterWindow(const QString &name, const QString &printerKey, const QString &preselectionKey)
{
    return {.name = name, .printerKey = printerKey, .preselectionKey = preselectionKey};
}

// Null alone becomes the dash; an empty text stays empty.
QString textOrDash(const doc::PrintCall &call, const QString &column)
{
    const QVariant value = call.first(column);
    return value.isNull() ? QStringLiteral("-") : value.toString();
}

// Without rows, withoutRow goes into every listed parameter.
void setRowTexts(doc::PrintCall &call, const RowTexts &texts, const QString &withoutRow)
{
    const bool hasRow = !call.rows().isEmpty();
    // The test is for null, not empty: a null withoutRow leaves the parameters untouched, while an
    // empty non-null text is still written to each.
    if (!hasRow && withoutRow.isNull())
        return;
    for (const auto &[param, column] : texts)
        call.setParam(param, hasRow ? textOrDash(call, column) : withoutRow);
}

// The value goes to NamaHari as ISO text, such as 2024-03-10T08:00:00.
QString weekdayOf(const doc::PrintCall &call, const QString &column)
{
    const QVariant value = call.first(column);
    return value.isNull() ? QStringLiteral("-") : mdTerbilang::NamaHari(value.toDateTime().toString(Qt::ISODate));
}

// A missing birth date gives a null text, not the dash of the other helpers.
QString ageAtRegistration(const doc::PrintCall &call, const QString &birthColumn, const QString &registrationColumn)
{
    const QVariant birth = call.first(birthColumn);
    if (birth.isNull())
        return QString();
    const QVariant registered = call.first(registrationColumn);
    // Without a registration date, to today: the database's date, as every age counted to today.
    const QDate reference = registered.isNull() ? printing::texts::databaseToday() : registered.toDate();
    // Reducing both to dates drops the time of day, so the hour of registration cannot shift the
    // age.
    return mdTerbilang::HitungUmur(birth.toDate().toString(Qt::ISODate), reference.toString(Qt::ISODate));
}

} // namespace tallyhost::mortuary_records
