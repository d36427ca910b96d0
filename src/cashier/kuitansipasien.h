#pragma once

#include <QString>
#include <optional>

namespace tallyhost {
class RowSet;
namespace report {
class Report;
}
} // namespace tallyhost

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

// A column of the first row that the receipt prints alone: a null there ends the print (AppError),
// since a receipt with a hole where its number or name belongs must not go out.
QString required(const RowSet &rows, const QString &column);

// The sum of a column over every row, each row counted once. A null amount ends the print.
double sum(const RowSet &rows, const QString &column);

// "Rp. 1,500,000.00".
QString amountInFigures(double total);
// The amount spelled from its plain decimal text ("150000.25"), upper case, ending in "RUPIAH";
// a zero amount reads "NOL".
QString amountInWords(double total);
// The plain decimal text of an amount, without grouping: "-1500", "150000.25".
QString plainDecimal(double amount);
// Today as "19 Des 2026".
QString today();
// The SQL text with its "{first address}" mark replaced by a join of the patient's (alias ps) first
// address row by key as alm: a patient with several address rows never multiplies the lines.
QString withFirstAddress(const QString &sql);

// Words framed the way every receipt prints them: "# " words " #".
QString framed(const QString &words);

} // namespace tallyhost::cashier::kuitansi
