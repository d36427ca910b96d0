#pragma once

// What the counter's receipts share: their window, the choice between a sale and a prescription by
// the key, and the patient's age on the day of registration.

#include "printing/documents.h"

namespace tallyhost::pharmacy_counter {

// The receipt windows: nothing preselected, "Cetak" refuses an empty printer choice, the direct print
// on the counter's receipt printer ("CetakResep").
printing::WindowSpec receiptWindow(const QString &name);

// A key beginning with "NonLayanan" (exactly so) names a sale: every "NonLayanan" is taken out of it
// and the sale's query runs with what is left. Any other key is a prescription's, used as it stands
// by the document's own query.
doc::QueryChoice saleOrPrescription(const QString &saleSql);

// The age of the first row's birth date (tgllahir) on its registration date (tglregistrasi), in
// years, months and days; "-" when either date is missing or both fall on one day.
doc::Value ageAtRegistration();

} // namespace tallyhost::pharmacy_counter
