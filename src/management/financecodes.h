#pragma once

// The hospital's finance codes in one place: the products, product groups and detail types the
// receivable and journal documents pick out, the departments, the transaction group of guarantor
// payments, the fixed ledger accounts, the stamp-duty bands and the remuneration cut-off. Queries
// name them as "{name}" and are expanded once, when their module's table is built, so a code changes
// here and nowhere else.

#include "platform/decimal.h"

#include <QString>

namespace tallyhost::management::codes {

// Stamp duty on a guarantor's receipt, chosen by the exact sum of the shares it bills. The bands are
// half-open, so every sum falls in exactly one.
struct StampDutyBand {
    Decimal from;  // this sum or more
    Decimal duty;
};
inline constexpr StampDutyBand kStampDutyBands[] = {{1000000, 6000}, {250000, 3000}};

Decimal stampDuty(const Decimal &sum);

// The SQL text with every "{name}" replaced by the code of that name. A name the table does not
// have stops the program: a misspelt code must never reach a query.
QString expand(const QString &sql);
QString expand(const char *sql);

// The code of a name, as it is written into SQL (numbers as numerals, texts quoted).
QString code(const QString &name);

} // namespace tallyhost::management::codes
