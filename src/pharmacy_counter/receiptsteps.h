#pragma once

// What the counter's receipts share: their window and the patient's age on the day of registration
// (the return receipt's too, src/printing/pharmacyreceipts.h), and the choice between a sale and a
// prescription by the key.

#include "printing/documents.h"
#include "printing/pharmacyreceipts.h"

namespace tallyhost::pharmacy_counter {

using printing::pharmacyreceipts::ageAtRegistration;
using printing::pharmacyreceipts::receiptWindow;

// A key that names a sale (printing::pharmacyreceipts::namesSale) has every "NonLayanan" taken out of
// it, and the sale's query runs with what is left. Any other key is a prescription's, used as it
// stands by the document's own query.
doc::QueryChoice saleOrPrescription(const QString &saleSql);

} // namespace tallyhost::pharmacy_counter
