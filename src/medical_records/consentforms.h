#pragma once

#include <QString>
#include <QStringList>

namespace tallyhost::medical_records {

// The consent and procedure forms that print the hospital's letterhead and the patient's identity
// onto a fixed design: the mechanical-restraint, injection, ECT, general-anaesthesia, infusion and
// catheter forms, the statement of refusal, the information-giving form, the belongings letter and
// the discharge-plan needs form. They are one print function over a table of members, each naming
// its window, design, patient query, printer key and the texts it adds.
namespace consentforms {

// True when the window is one of the ten members.
bool isMember(const QString &window);
QStringList windows();

// Prints (view exactly "false") or previews the member's form for the patient. A medical-record
// number without an enabled patient prints nothing and reports why. Throws AppError when the form
// cannot be made (its design, the printer).
void Cetak(const QString &window, const QString &nocm, const QString &view);

} // namespace consentforms

} // namespace tallyhost::medical_records
