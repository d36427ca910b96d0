/*
 * Reads a department value by passing it unchanged to the reports' shared number reader.
 */
#include "management/departmentvalue.h"

#include "printing/reporttexts.h"

namespace tallyhost::management {

std::optional<double> departmentNumber(const QString &value)
{
    return printing::reporttexts::numberOf(value);
}

} // namespace tallyhost::management
