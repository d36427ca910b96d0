#include "registration/copies.h"

#include "platform/apperror.h"
#include "printing/dispatchquery.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace tallyhost::registration::copies {

namespace {

constexpr int kTypeMismatch = AppError::TypeMismatch;
constexpr int kOverflow = 6;

[[noreturn]] void overflow()
{
    throw AppError(kOverflow, QStringLiteral("Overflow"));
}

bool inSixteenBits(double value)
{
    return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
}

// The whole text as the workstation reads a number; blanks around it are allowed.
void checkNumeric(const QString &text)
{
    static const QLocale workstation(QLocale::English, QLocale::UnitedStates);
    bool isNumber = false;
    const double value = workstation.toDouble(text.trimmed(), &isNumber);
    if (!isNumber || !std::isfinite(value))
        throw AppError(kTypeMismatch, QStringLiteral("Type mismatch"));
    if (!inSixteenBits(dispatch::roundHalfEven(value - 1)))
        overflow();
}

} // namespace

int count(const QString &text, Check check)
{
    if (check == Check::Numeric)
        checkNumeric(text);
    const double extra = dispatch::leadingNumber(text) - 1;
    if (extra == 0)
        return 1;
    const double n = dispatch::roundHalfEven(extra);
    if (!inSixteenBits(n))
        overflow();
    if (n <= 0)
        return 1;
    // The copies beyond the first are counted in 16 bits as well: the last one a count can reach is
    // 32766 more, so 32767 copies in all.
    if (n >= MaxCopies)
        overflow();
    return int(n) + 1;
}

} // namespace tallyhost::registration::copies
