#pragma once

// Inside the report engine: its arithmetic on amounts. A design computes in doubles, as the rows hand
// them over; each double stands for the decimal it reads as (platform/decimal.h), and a sum, a
// difference, a product or a comparison of two numbers is made on those decimals, the result given
// back as the nearest double. So a design's total of 387,751.54 + 237,078.28 + 308,118.09 + 67,052.09
// is 1,000,000.00, and its "if ... >= 1000000" decides on that. A value that stands for no decimal
// (not finite, 10^18 or more) is computed on as a double.

#include "platform/decimal.h"

namespace tallyhost::report::exact {

double sum(double x, double y);
double difference(double x, double y);
double product(double x, double y);
// -1, 0 or 1.
int compare(double x, double y);

// The sum of many values, exact on their decimals.
class Sum {
public:
    void add(double value);
    double value() const;

private:
    Decimal m_exact;
    double m_binary = 0;
    bool m_exactSoFar = true;
};

} // namespace tallyhost::report::exact
