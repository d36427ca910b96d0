#pragma once

namespace tallyhost::dbpool::testing {

// Reads of at least `manyRows` rows are read in portions of `portionRows` the next time (20000 and
// 10000 unless a test says otherwise); forgets which texts read many rows.
void setPortions(int manyRows, int portionRows);

} // namespace tallyhost::dbpool::testing
