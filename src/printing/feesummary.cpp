/*
 * Adds up fee rows and derives a summary's figures from the sums. One pass in sumFees gathers the
 * overall and the working-hours totals, which figures then turns into share, deduction and net.
 * Arithmetic stays in Decimal until summaryTexts formats the amounts.
 */
#include "printing/feesummary.h"

#include "platform/rowset.h"
#include "printing/documenttexts.h"
#include "printing/workinghours.h"

namespace tallyhost::printing::feesummary {

namespace {

Decimal amountAt(const RowSet &rows, int row, int column)
{
    // A negative column index counts as zero, so a sum over it is zero instead of an error.
    return column < 0 ? Decimal() : texts::toAmount(rows.at(row, column));
}

// A percentage as the decimal it is.
Decimal percent(const char *rate)
{
    // The rate must parse as a numeral, since the result is dereferenced unchecked; "7.5" gives
    // 0.075.
    return *Decimal::fromText(QString::fromLatin1(rate)) * *Decimal::fromText(u"0.01");
}

} // namespace

FeeSums sumFees(const RowSet &rows, const QString &feeColumn, const QString &timeColumn)
{
    FeeSums sums;
    const int fee = rows.columnIndex(feeColumn);
    const int time = rows.columnIndex(timeColumn);
    for (int row = 0; row < rows.rowCount(); ++row) {
        const Decimal amount = amountAt(rows, row, fee);
        sums.total += amount;
        if (time >= 0 && workinghours::inWindow(rows.at(row, time).toDateTime()))
            sums.workingHours += amount;
    }
    return sums;
}

Decimal sumColumn(const RowSet &rows, const QString &column)
{
    Decimal sum;
    const int index = rows.columnIndex(column);
    for (int row = 0; row < rows.rowCount(); ++row)
        sum += amountAt(rows, row, index);
    return sum;
}

// A total of 1000 with 400 in working hours gives share 40, deduction 75 and net 925; the share
// leaves the net untouched.
FeeFigures figures(const FeeSums &sums)
{
    FeeFigures f;
    f.total = sums.total;
    f.workingHoursShare = sums.workingHours * percent("10");
    f.deduction = sums.total * percent("7.5");
    f.net = sums.total - f.deduction;
    return f;
}

Decimal cardCharge(const Decimal &nonCash)
{
    return nonCash * percent("3");
}

QVariantMap summaryTexts(const QList<Decimal> &amounts)
{
    QVariantMap parameters;
    for (qsizetype i = 0; i < amounts.size(); ++i)
        parameters.insert(QStringLiteral("Summary%1").arg(i + 1), texts::amountInFigures(amounts[i]));
    return parameters;
}

} // namespace tallyhost::printing::feesummary
