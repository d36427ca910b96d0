#pragma once

#include "medical_records/formdescription.h"
#include "medical_records/formqueries.h"
#include "printing/printwindow.h"

#include <QString>

namespace tallyhost::report {
class Report;
}

namespace tallyhost::medical_records {

// The form's window: its name, caption and printer key, as its entry in the module's table gives it.
printing::WindowSpec windowSpec(const FormDescription &form);

// Prints one filled medical-record form by its description: a new window of the form's name with a
// report of its design, the header rows, every value row written into its object (a value whose
// object the design lacks goes to its section's overflow list), the signers' pictures and licence
// texts, then the direct print (view exactly "false") or the preview.
//
// A value that cannot be printed as its rule says (a combobox value without "~", a signer id that is
// no number, ...) never ends the print: its row writes what it can, and the print reports it once per
// kind to the request's reply and the diagnostic log. Without an enabled patient (or with a visit of
// another patient) nothing is printed and the reason is reported. Throws AppError when the print
// cannot be made at all (a design that cannot be read, a signature folder that cannot be deleted,
// a printer that refuses the job).
void printForm(const FormDescription &form, const FormRequest &request, const QString &view);

// The hospital texts a header sets: "template" (government, name, address, phone and fax, e-mail),
// "letterhead" (the same with postcode and website, and the city), or the description's own list.
void setHeaderTexts(report::Report &report, const HeaderSpec &header);

// The letterhead of the consent forms and the admission request letter: government, name, address
// with postcode, phone and fax, e-mail and website, and (withCity) the city followed by ", ".
void setLetterhead(report::Report &report, bool withCity);

// The overflow text of a section: every design names it alike.
QString overflowObject(const QString &section);

} // namespace tallyhost::medical_records
