#pragma once

// The pharmacy's document table, by the groups of labels it is written in. FormFarmasi puts them
// together into the module behind "\printvb\farmasi".

#include "printing/documents.h"

namespace tallyhost::pharmacy {

QList<doc::Document> drugLabelDocuments();       // the drug label, all items or the ticked ones
QList<doc::Document> wardLabelDocuments();       // admin, chemotherapy and parenteral-nutrition labels
QList<doc::Document> saleLabelDocuments();       // the labels of over-the-counter sales
QList<doc::Document> identityLabelDocuments();   // eligibility letter and patient identity labels
QList<doc::Document> labOrderLabelDocuments();   // the laboratory order label
QList<doc::Document> smallLabelDocuments();      // the small drug label
QList<doc::Document> recapLabelDocuments();      // blue recap, dispensing and outpatient recap labels
QList<doc::Document> timeRecapLabelDocuments();  // recap labels by time of taking
QList<doc::Document> queueTicketDocuments();     // the pharmacy queue ticket

} // namespace tallyhost::pharmacy
