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

// The hospital texts a header sets, in its order: the sets "template" and "five" (government, name,
// address, phone and fax, e-mail), "three" (government, name, address), "threeWithFullAddress" (the
// address with postcode, phone and fax), "letterhead" (the five with postcode and website, and the
// city); an object's text with the profile texts in it; today's date by a pattern.
void setHeaderTexts(report::Report &report, const HeaderSpec &header);

// The objects the header's hospital texts write.
QStringList headerTextObjects(const HeaderSpec &header);

// The letterhead of the consent forms and the admission request letter: government, name, address
// with postcode, phone and fax, e-mail and website, and (withCity) the city followed by ", ".
void setLetterhead(report::Report &report, bool withCity);

// The overflow text of a section: every design names it alike.
QString overflowObject(const QString &section);

} // namespace tallyhost::medical_records
