#pragma once

#include <QString>

namespace tallyhost {
class RowSet;
namespace report {
class Report;
}
} // namespace tallyhost

namespace tallyhost::cashier::letters {

// What the cashier's letters and cards print alike: the hospital's heading under its name, and the
// patient's particulars read from a query's first row.

// "Jl. Merdeka 17, 40123, Tlpn. 022-1, Fax. 022-2": the address, postcode, phone and fax.
QString hospitalAddressLine();
// "Email. info@..., Website www...".
QString hospitalContactLine();

// Sets the heading every cashier letter carries in its design's objects "txtNamaRS" (the hospital's
// full name), "txtAlamatRS" (the address line) and "txtKontakRS" (the contact line).
void setHospitalHeading(report::Report &report);

// The column of the current row as text, "-" when it is null.
QString textOrDash(const RowSet &rows, const QString &column);

// The column of the current row as text. A null has no text to print: it throws AppError, naming the
// column only, so the print ends.
QString requiredText(const RowSet &rows, const QString &column);

} // namespace tallyhost::cashier::letters
