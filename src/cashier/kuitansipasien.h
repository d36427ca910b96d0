#pragma once

#include "printing/documenttexts.h" // also declares RowSet and report::Report

#include <QString>
#include <optional>

namespace tallyhost::cashier::kuitansi {

// What the receipts of the design crKuitansiPasien print. The disbursement receipt and the receipt by
// payment kind share the design and these steps; each fills only what it prints, and the patient block
// stays blank on a receipt that has none.
struct Texts {
    QString receiptNumber;
    QString payer;                         // "received from"
    QString purpose;                       // "for the payment of"
    QString hospitalFullName;
    QString hospitalExternalName;
    double total = 0;                      // printed in figures and in words
    QString date;
    QString receiver;                      // who signs
    QString printingUser;
    std::optional<QString> paymentNumber;  // the patient block: a receipt without a patient leaves it out
    std::optional<QString> patientName;
    std::optional<QString> room;
    std::optional<QString> registrationAndRecord;
    std::optional<QString> recordNumber;
    std::optional<QString> patientLine;
};

// Writes the texts into a report of crKuitansiPasien, with the hospital's address line and city.
void write(report::Report &report, const Texts &texts);

// What a receipt raises for a null in a column it prints alone (printing::texts::requiredText) or
// sums: a receipt with a hole where its number, name or amount belongs must not go out.
printing::texts::NullError missingValue();

// The sum of a column over every row, each row counted once. A null amount ends the print.
double sum(const RowSet &rows, const QString &column);

// The SQL text with its "{first address}" mark replaced by a join of the patient's (alias ps) first
// address row by key as alm: a patient with several address rows never multiplies the lines.
QString withFirstAddress(const QString &sql);

} // namespace tallyhost::cashier::kuitansi
