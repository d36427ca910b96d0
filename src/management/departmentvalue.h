#pragma once

// The department value of the accounting requests (value 4): a departemen_m.id, 16 being the
// in-patient department. The dispatcher chooses between a journal's out-patient and in-patient form
// by it, and the guarantor journal titles itself by it.

#include <QString>
#include <optional>

namespace tallyhost::management {

inline constexpr int kInpatientDepartment = 16;
// The value that stands for every department but the in-patient one.
inline constexpr int kOutsideInpatient = 18;

// The value as a number, as the workstations read one ("16", " 16", "016", "16.0"); nothing for an
// empty text or one that is no number.
std::optional<double> departmentNumber(const QString &value);

} // namespace tallyhost::management
