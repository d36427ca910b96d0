#include "printing/feesummary.h"

#include "platform/rowset.h"
#include "printing/documenttexts.h"
#include "printing/workinghours.h"

namespace tallyhost::printing::feesummary {

namespace {

double amountAt(const RowSet &rows, int row, int column)
{
    return column < 0 ? 0 : texts::toAmount(rows.at(row, column));
}

} // namespace

FeeSums sumFees(const RowSet &rows, const QString &feeColumn, const QString &timeColumn)
{
    FeeSums sums;
    const int fee = rows.columnIndex(feeColumn);
    const int time = rows.columnIndex(timeColumn);
    for (int row = 0; row < rows.rowCount(); ++row) {
        const double amount = amountAt(rows, row, fee);
        sums.total += amount;
        if (time >= 0 && workinghours::inWindow(rows.at(row, time).toDateTime()))
            sums.workingHours += amount;
    }
    return sums;
}

double sumColumn(const RowSet &rows, const QString &column)
{
    double sum = 0;
    const int index = rows.columnIndex(column);
    for (int row = 0; row < rows.rowCount(); ++row)
        sum += amountAt(rows, row, index);
    return sum;
}

FeeFigures figures(const FeeSums &sums)
{
    FeeFigures f;
    f.total = sums.total;
    f.workingHoursShare = sums.workingHours * 10 / 100;
    f.deduction = sums.total * 7.5 / 100;
    f.net = sums.total - f.deduction;
    return f;
}

double cardCharge(double nonCash)
{
    return nonCash * 3 / 100;
}

QVariantMap summaryTexts(const QList<double> &amounts)
{
    QVariantMap parameters;
    for (qsizetype i = 0; i < amounts.size(); ++i)
        parameters.insert(QStringLiteral("Summary%1").arg(i + 1), texts::amountInFigures(amounts[i]));
    return parameters;
}

} // namespace tallyhost::printing::feesummary
