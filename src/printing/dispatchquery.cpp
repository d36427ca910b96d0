#include "printing/dispatchquery.h"

#include "platform/apperror.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tallyhost::dispatch {

namespace {

constexpr int kOverflow = 6;

// Whether a well-formed number that a double cannot hold is too small rather than too large: the
// place of its first significant digit, moved by its exponent, lies right of the decimal point.
bool belowSmallestDouble(const char *start, const char *end)
{
    const char *p = start;
    if (*p == '+' || *p == '-')
        ++p;
    long long place = 0; // digits before the point, from the first significant one; negative: zeros after it
    bool significant = false;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        significant = significant || *p != '0';
        if (significant)
            ++place;
    }
    if (p < end && *p == '.') {
        for (++p; !significant && p < end && *p >= '0' && *p <= '9'; ++p) {
            if (*p != '0')
                significant = true;
            else
                --place;
        }
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
    }
    long long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        for (; p < end && *p >= '0' && *p <= '9'; ++p)
            exponent = std::min<long long>(exponent * 10 + (*p - '0'), 1000000);
        if (negative)
            exponent = -exponent;
    }
    return place + exponent <= 0;
}

} // namespace

DispatchQuery::DispatchQuery(const QString &decodedQuery, int pairLimit)
{
    m_empty = decodedQuery.isEmpty();
    if (m_empty)
        return;
    const QStringList pairs = decodedQuery.split(QLatin1Char('&'));
    const int count = std::min<int>(int(pairs.size()), pairLimit);
    for (int i = 0; i < count; ++i) {
        const QStringList parts = pairs.at(i).split(QLatin1Char('='));
        if (i == 0)
            m_selector = parts.at(0);
        m_values << (parts.size() >= 2 ? std::optional<QString>(parts.at(1)) : std::nullopt);
    }
}

bool DispatchQuery::hasValue(int i) const
{
    return i >= 0 && i < m_values.size() && m_values.at(i).has_value();
}

std::optional<QString> DispatchQuery::valueIfAny(int i) const
{
    return hasValue(i) ? m_values.at(i) : std::nullopt;
}

QString DispatchQuery::value(int i) const
{
    if (!hasValue(i))
        // Counted from 1, the selector's own pair first, as the tables count a request's items.
        throw AppError(AppError::InvalidArgument, QStringLiteral("the request has no value at position %1").arg(i + 1));
    return *m_values.at(i);
}

qint16 DispatchQuery::copyCount() const
{
    const double rounded = roundHalfEven(leadingNumber(value(0)));
    if (!(rounded >= std::numeric_limits<qint16>::min() && rounded <= std::numeric_limits<qint16>::max()))
        throw AppError(kOverflow, QStringLiteral("the copy count is out of range"));
    return qint16(rounded);
}

double leadingNumber(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    const char *p = bytes.constData();
    while (*p == ' ' || *p == '\t')
        ++p;
    // Walk the longest prefix of the form [sign] digits [. digits] [e [sign] digits] by hand, so the
    // reading does not depend on the C locale and never takes "inf" or hexadecimal forms.
    const char *start = p, *q = p;
    if (*q == '+' || *q == '-')
        ++q;
    const char *digits = q;
    while (*q >= '0' && *q <= '9')
        ++q;
    bool any = q > digits;
    if (*q == '.') {
        const char *frac = ++q;
        while (*q >= '0' && *q <= '9')
            ++q;
        any = any || q > frac;
    }
    if (!any)
        return 0.0;
    const char *end = q;
    if (*q == 'e' || *q == 'E') {
        const char *e = q + 1;
        if (*e == '+' || *e == '-')
            ++e;
        const char *expDigits = e;
        while (*e >= '0' && *e <= '9')
            ++e;
        if (e > expDigits)
            end = e;
    }
    bool ok = false;
    const double value = QByteArray(start, int(end - start)).toDouble(&ok);
    if (!ok) { // a well-formed number that does not fit a double: too small reads as 0, too large as infinite
        const double magnitude = belowSmallestDouble(start, end) ? 0.0 : std::numeric_limits<double>::infinity();
        return *start == '-' ? -magnitude : magnitude;
    }
    return value;
}

double roundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode sends halves to the even neighbour
}

} // namespace tallyhost::dispatch
