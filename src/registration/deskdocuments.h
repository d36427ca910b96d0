#pragma once

#include "printing/documents.h"

#include <QList>

namespace tallyhost::registration {

// The registration print window every document of the desk prints from: the printer the user last
// chose preselected, "Cetak" refusing to print without a printer and remembering the one it printed
// on. Only the direct print's key differs from document to document.
printing::WindowSpec deskWindow(const char *printerKey);

// The selector's reply of most desk documents.
doc::Selector deskSelector(const char *selector, const char *by, const char *notation);

// The desk's documents by the pages that specify them; the dispatcher's table is their union.
QList<doc::Document> registrationSlips();   // desk and online slips, tracer, reservation slips
QList<doc::Document> insuranceLetters();    // verification sheet, eligibility and control letters, blank form
QList<doc::Document> serviceSlips();        // the six service slips
QList<doc::Document> labelsAndBands();      // card, labels, wristbands
QList<doc::Document> sheets();              // summary list, triage header, admission sheet, consent

// The sql text with every "{first address of X}" replaced by a left join of patient X's first
// address row by key as alm, and "{first address of X, inner}" by the inner form: a patient with
// several address rows never doubles a line, a label or a card.
QString withFirstAddress(const QString &sql);

// A first-row value as text, "-" for a null or for no row.
QString firstOrDash(const doc::PrintCall &call, const QString &column);

} // namespace tallyhost::registration
