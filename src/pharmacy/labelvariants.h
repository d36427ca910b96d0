#pragma once

#include "pharmacy/prescriptionlabelquery.h"

#include <QList>
#include <QString>
#include <optional>

namespace tallyhost::pharmacy {

// The prescription label query as each label asks for it: its columns and the joins it differs by.

// The small label: every item with a stock row of the prescription's room, N in whole numbers and
// the patient's identity number; or the checklist form, without the stock condition, N in fractions
// (' Racikan (1.5)') and the patient's phone in place of the identity number.
enum class SmallLabel { Stocked, Checklist };
PrescriptionLabelOptions smallLabel(SmallLabel form);

// The blue recap label: the product name alone or 'rke-2 Racikan', N in whole numbers (null without
// a strength), constant times of taking "-".
PrescriptionLabelOptions blueRecapLabel();

// The dispensing label: the blue recap's columns after the room of the item's visit ("-" on a
// compounded row), the patient's name with the sex's display text.
PrescriptionLabelOptions dispensingLabel();

// The outpatient recap label: the queue number in place of the prescription number where there is
// one, only items with a standard unit (and a kind of compounding), usage note "-" when none.
PrescriptionLabelOptions outpatientRecapLabel();

// One time of taking of the recap label: the word the request names, the item flag it requires
// (none for "-"), its constant columns and the label's text.
struct TimeOfTaking {
    QString word;
    QString flag;  // empty: every item
    QString waktuminum;
    QString waktu;
    QString labelText;
};
// Every time of taking, and the time for the word, compared exactly; nothing for any other text
// ("pagi", empty).
const QList<TimeOfTaking> &timesOfTheDay();
std::optional<TimeOfTaking> timeOfTaking(const QString &word);

// The recap label of one time of taking; the identity number only where asked for.
enum class WithIdentity { Yes, No };
PrescriptionLabelOptions recapLabel(const TimeOfTaking &time, WithIdentity identity);

} // namespace tallyhost::pharmacy
