/*
 * Computes on doubles through the decimals they stand for, and falls back to the plain double
 * result whenever an operand has no decimal or the decimal operation yields none. The callers of
 * onDecimals pass that double result in ready made.
 */
#include "platform/report/exactnumbers_p.h"

namespace tallyhost::report::exact {

namespace {

using Operation = std::optional<Decimal> (*)(const Decimal &, const Decimal &);

double onDecimals(double x, double y, Operation operation, double binary)
{
    const std::optional<Decimal> a = Decimal::fromDouble(x);
    const std::optional<Decimal> b = Decimal::fromDouble(y);
    if (!a || !b)
        return binary;
    const std::optional<Decimal> result = operation(*a, *b);
    return result ? result->toDouble() : binary;
}

} // namespace

double sum(double x, double y)
{
    return onDecimals(x, y, &Decimal::sum, x + y);
}

double difference(double x, double y)
{
    return onDecimals(x, y, &Decimal::difference, x - y);
}

double product(double x, double y)
{
    return onDecimals(x, y, &Decimal::product, x * y);
}

int compare(double x, double y)
{
    const std::optional<Decimal> a = Decimal::fromDouble(x);
    const std::optional<Decimal> b = Decimal::fromDouble(y);
    if (a && b)
        return *a < *b ? -1 : (*a > *b ? 1 : 0);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The double total runs along from the first value, because the first value or total without a
// decimal ends the exact sum for good, and m_binary must then already hold everything added
// before.
void Sum::add(double value)
{
    m_binary += value;
    if (!m_exactSoFar)
        return;
    const std::optional<Decimal> d = Decimal::fromDouble(value);
    const std::optional<Decimal> total = d ? Decimal::sum(m_exact, *d) : std::nullopt;
    if (total)
        m_exact = *total;
    else
        m_exactSoFar = false;
}

double Sum::value() const
{
    return m_exactSoFar ? m_exact.toDouble() : m_binary;
}

} // namespace tallyhost::report::exact
