#include "management/departmentvalue.h"

#include <cmath>

namespace tallyhost::management {

std::optional<double> departmentNumber(const QString &value)
{
    bool isNumber = false;
    const double number = value.trimmed().toDouble(&isNumber);
    if (!isNumber || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace tallyhost::management
