#pragma once

#include "platform/decimal.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace tallyhost {
class RowSet;
}

namespace tallyhost::printing::feesummary {

// The fee summary of the income and receipt reports: the doctors' (and paramedics') fees of a period
// with their share for the registrations made in the working-hours window and a deduction, computed
// in code from the rows of a fee query, and the card charge on the non-cash receipts. Each report
// calls these with its own rows and lists its summary texts in its own order (summaryTexts). The
// amounts are exact decimals, and so are their shares and deductions.

// A fee total and the part of it whose registration lies in the working-hours window.
struct FeeSums {
    Decimal total;
    Decimal workingHours;
};

// Sums the fee column over every row, a null adding 0; a row whose time column lies in the
// working-hours window adds to workingHours too. Rows of any number (no 16-bit counter).
FeeSums sumFees(const RowSet &rows, const QString &feeColumn, const QString &timeColumn);

// The sum of a column over every row, a null adding 0.
Decimal sumColumn(const RowSet &rows, const QString &column);

// The figures a fee total prints: the total, the working-hours share (10 % of the working-hours part),
// the deduction (7.5 % of the total) and the net (total less the deduction).
struct FeeFigures {
    Decimal total;
    Decimal workingHoursShare;
    Decimal deduction;
    Decimal net;
};
FeeFigures figures(const FeeSums &sums);

// The charge on the non-cash receipts: 3 %.
Decimal cardCharge(const Decimal &nonCash);

// The summary texts as design parameters: Summary1, Summary2, ... each amount written with two
// decimals and thousands grouped ("1,234.50").
QVariantMap summaryTexts(const QList<Decimal> &amounts);

} // namespace tallyhost::printing::feesummary
