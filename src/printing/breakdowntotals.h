#pragma once

#include "platform/report/report.h"

#include <QString>
#include <QStringList>

namespace tallyhost::printing::breakdowntotals {

// The totals block of a cost breakdown: five amounts the design computes in field objects (the total,
// the guarantor's share and the further amounts of the design), shown as texts, and one of them in
// words. The first amount prints rounded to a whole number (a half to the even neighbour) with two
// zero decimals, the others as they are with two decimals; the words are those of the second amount,
// or of the fallback amount when the second is 0. A null amount (or one that holds no number) prints
// empty, and so do the words when the amount they would spell is null.
struct Objects {
    QStringList amountFields; // five field objects, in order
    QStringList amountTexts;  // the text object that shows each of them
    QString wordsText;
};

// `fallback` is the position (0 to 4) of the amount spelled when the second is 0.
report::FormatHandler handler(const Objects &objects, int fallback);

} // namespace tallyhost::printing::breakdowntotals
