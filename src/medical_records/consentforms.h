#pragma once

#include "printing/documents.h"

#include <QList>
#include <QString>
#include <optional>

namespace tallyhost::medical_records::consentforms {

// The consent and procedure forms print the hospital's letterhead and the patient's identity onto a
// fixed design: the mechanical-restraint, injection, ECT, general-anaesthesia, infusion and catheter
// forms, the statement of refusal, the information-giving form, the belongings letter and the
// discharge-plan needs form. They are one print over a table of members: each names its window,
// design, patient query, printer key and the texts it adds, which are shared steps.

// The table entry of a member window, reached by the selectors given; nothing when the window is no
// member. Without an enabled patient of the number the form is not printed and the reply says why.
std::optional<doc::Document> document(const QString &window, QList<doc::Selector> selectors);

} // namespace tallyhost::medical_records::consentforms
